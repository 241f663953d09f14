#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. Lines go to the console (stderr) and to every added sink. The debug switch only
// quiets the console; sinks always see every line, so tests and tools can check what was said.
// Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Only calls with arguments format, so braces in a plain string are never read as a format.
    template <class First, class... Rest>
    static void Debug(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Formatted(LogLevel::Debug, format, fmt::make_format_args(first, rest...));
    }
    template <class First, class... Rest>
    static void Info(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Formatted(LogLevel::Info, format, fmt::make_format_args(first, rest...));
    }
    template <class First, class... Rest>
    static void Warning(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Formatted(LogLevel::Warning, format, fmt::make_format_args(first, rest...));
    }
    template <class First, class... Rest>
    static void Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
        Formatted(LogLevel::Error, format, fmt::make_format_args(first, rest...));
    }

    static void Write(LogLevel level, std::string_view message);

    // When off, Debug and Info lines stay off the console. On by default.
    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();

    // Returns an id for RemoveSink. A sink runs on the thread that logged, under the log's lock: it must
    // not add or remove sinks; lines it logs itself reach the console only.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

private:
    static void Formatted(LogLevel level, fmt::string_view format, fmt::format_args args);
};

const char* ToString(LogLevel level);

// Collects every log line while it lives.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view text) const;
    // Lines containing the text.
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int sinkId_ = 0;
};

}  // namespace engine
