/*
 * Keeps a short trail of text lines in memory and, while a file is open, writes each new line
 * there as well. All public calls share one state object guarded by its mutex, and both ways of
 * adding an entry end in Add, which tries the file first and then stores the line in memory.
 * Warnings are logged only after the mutex is released.
 */
#include "engine/crash_log.h"

#include <deque>
#include <fstream>
#include <mutex>
#include <optional>

#include "engine/log.h"

namespace engine {
namespace {

struct CrashLogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::filesystem::path file;
    std::ofstream out;
};

CrashLogState& State() {
    // Never destroyed: a breadcrumb may be left while statics are being torn down.
    static CrashLogState* state = new CrashLogState;
    return *state;
}

// One entry is one line of the file, so line breaks inside an entry are flattened.
std::string OneLine(std::string_view text) {
    std::string line(text);
    // Each break character turns into its own space, so "\r\n" becomes two spaces.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

void Add(std::string line) {
    CrashLogState& state = State();
    std::optional<std::string> warning;
    {
        std::lock_guard lock(state.mutex);
        if (state.out.is_open()) {
            state.out << line << '\n';
            // Flushed for each entry, so the line has left this process's buffer before the caller
            // goes on and possibly crashes.
            state.out.flush();
            if (!state.out) {
                warning = "Could not write the crash log file " + state.file.string() +
                          "; keeping breadcrumbs in memory only";
                // Closing makes the is_open test fail for the entries that follow, so one failure
                // gives one warning until SetFile opens a file again.
                state.out.close();
            }
        }
        state.lines.push_back(std::move(line));
        while (state.lines.size() > CrashLog::MAX_BREADCRUMBS) state.lines.pop_front();
    }
    // Logged outside the lock so a log sink may leave breadcrumbs itself.
    if (warning) Log::Warning(*warning);
}

}  // namespace

void CrashLog::Breadcrumb(std::string_view line) {
    Add(OneLine(line));
}

void CrashLog::RecordError(std::string_view text) {
    Add("error: " + OneLine(text));
}

void CrashLog::SetFile(const std::filesystem::path& file) {
    CrashLogState& state = State();
    bool failed = false;
    {
        std::lock_guard lock(state.mutex);
        state.out.close();
        // close() sets failbit when no file was open, and a failed write leaves error bits too.
        state.out.clear();
        state.file = file;
        if (file.empty()) return;
        state.out.open(file, std::ios::out | std::ios::app | std::ios::binary);
        failed = !state.out.is_open();
    }
    if (failed) {
        Log::Warning("Could not open the crash log file " + file.string() +
                     "; keeping breadcrumbs in memory only");
    }
}

std::filesystem::path CrashLog::File() {
    CrashLogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.file;
}

std::vector<std::string> CrashLog::Breadcrumbs() {
    CrashLogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.lines.begin(), state.lines.end()};
}

void CrashLog::Clear() {
    CrashLogState& state = State();
    std::lock_guard lock(state.mutex);
    // Entries already written to the file stay there.
    state.lines.clear();
}

}  // namespace engine
