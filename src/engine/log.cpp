/*
 * Sends each line to a stderr logger and then to the registered sinks. Formatted builds the text
 * and passes it to Write, which applies the debug switch to the console only and runs the sinks
 * under the state's mutex. AddSink and RemoveSink change the sink map under that same mutex.
 * LogCapture builds on them, with a sink that copies lines into a list guarded by its own mutex.
 */
#include "engine/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <cassert>
#include <exception>
#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Keyed by a rising id, so sinks run in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        // Our own logger, not spdlog's registry, so other code configuring spdlog cannot silence us.
        console = std::make_shared<spdlog::logger>("game", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        console->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // A spdlog logger starts at info, which would swallow Debug lines; the choice belongs to
        // Write.
        console->set_level(spdlog::level::trace);
        console->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    // Never destroyed: worker threads and static destructors may still log during exit.
    static LogState* state = new LogState;
    return *state;
}

std::atomic<bool> debugEnabled{true};

// Set while this thread runs the sinks, so a sink that logs cannot recurse or deadlock.
thread_local bool inSink = false;

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    bool quiet = (level == LogLevel::Debug || level == LogLevel::Info) && !DebugEnabled();
    if (!quiet) {
        try {
            state.console->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
        } catch (...) {
            // The console is best effort; a failing stderr must not take the game down.
        }
    }
    // Must come before the lock: while a sink runs, this thread already holds the non-recursive
    // mutex. Other threads have their own flag and wait at the lock.
    if (inSink) return;
    std::lock_guard lock(state.mutex);
    inSink = true;
    for (auto& [id, sink] : state.sinks) {
        try {
            sink(level, message);
        } catch (...) {
            // One broken sink must not stop the others or the caller.
        }
    }
    // Reached even when a sink throws, since each call is caught; a flag left set would cut this
    // thread's later lines off from the sinks.
    inSink = false;
}

void Log::Formatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    std::string text;
    try {
        text = fmt::vformat(format, args);
    } catch (const std::exception& e) {
        // The raw format string is passed as an argument, so its braces are not parsed a second
        // time.
        text = fmt::format("(log line could not be formatted: {}) {}", e.what(),
                           std::string_view(format.data(), format.size()));
    }
    Write(level, text);
}

void Log::SetDebugEnabled(bool enabled) {
    // Relaxed order is enough because the flag guards no other data.
    debugEnabled.store(enabled, std::memory_order_relaxed);
}

bool Log::DebugEnabled() {
    return debugEnabled.load(std::memory_order_relaxed);
}

int Log::AddSink(Sink sink) {
    assert(sink && "AddSink needs a callable");
    assert(!inSink && "a sink must not add sinks");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove someone
    // else's sink.
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    assert(!inSink && "a sink must not remove sinks");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // An unknown id is a no-op. Since Write holds the lock while sinks run, the removed sink is no
    // longer running once this returns.
    state.sinks.erase(id);
}

LogCapture::LogCapture() {
    // Lines may arrive from other threads before the constructor ends; the members the sink uses
    // are already built. The text is copied because the view need not outlive the call.
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for a running sink call to finish, before mutex_ and entries_ are destroyed.
    Log::RemoveSink(sinkId_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const Entry& e : entries_) lines.push_back(e.text);
    return lines;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(std::string_view text) const {
    // Takes no lock here, because Count locks the same non-recursive mutex.
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Entry& e : entries_) {
        // Counts lines, not occurrences: a line holding the text twice adds 1, and an empty text
        // matches every line.
        if (e.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Entry& e : entries_) {
        if (e.level == level) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
