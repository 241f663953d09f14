/*
 * Carries out the save commands that show, delete or put back the player record in a preferences
 * store. The command line is checked first; a change then takes the data directory lock, opens the
 * store, edits the record and its hash together and saves. Showing takes no lock and writes
 * nothing to the store. Record text passes depth and size limits before it is parsed, and the
 * printed result is bounded as well. Results go to one stream and problems to the other, and the
 * return value is the exit code.
 */
#include "app/save_inspector.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/data_dir_lock.h"
#include "engine/preferences.h"
#include "platform/crypto.h"
#include "profile/user_save.h"

namespace game {
namespace fs = std::filesystem;
namespace {

constexpr const char* PREFERENCES_FILE = "preferences.db";
constexpr const char* USAGE =
    "usage: brassmoor save show\n"
    "       brassmoor save reset --yes\n"
    "       brassmoor save restore FILE\n";

// The game's records are a few kilobytes, nested five deep. Past these bounds a record is summarised
// instead of shown: a hostile file must neither crash the inspector nor flood the terminal.
constexpr int MAX_SHOWN_DEPTH = 32;
// 1 << 20 is 1,048,576 bytes. This limits what goes into the parser, while MAX_SHOWN_BYTES limits
// what comes out, since indentation and escapes can make the printed form longer than the stored
// one.
constexpr std::size_t MAX_PARSED_BYTES = 1 << 20;
constexpr std::size_t MAX_SHOWN_BYTES = 256 * 1024;
constexpr std::size_t EXCERPT_BYTES = 2000;

// Returns the exit code for a bad command line, so a caller can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "brassmoor save: " << problem << "\n" << USAGE;
    return 2;
}

// A text that is not JSON is shown as one JSON string, so control characters cannot reach the terminal.
std::string Quoted(std::string_view text) {
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw on it. The indent of -1 keeps the result on one line.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes ordered_json because it keeps the keys in the order of the stored text, where plain json
// would sort them.
std::string Pretty(const nlohmann::ordered_json& json) {
    return json.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The deepest nesting of arrays and objects, counted without parsing, so that a deep text never reaches
// the parser (or the recursive printer after it); counting stops past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Brackets count only outside strings: {"a":"[["} gives 1 and [[1],{}] gives 2. With a limit
    // of 32 the scan stops on reaching 33, which is enough for the caller to see that the limit is
    // passed.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // The character after a backslash is passed over, so an escaped quote does not end
                // the string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test ignores a closing bracket that has no opener. Otherwise malformed
            // text could push the depth below zero and make later nesting look shallower than it
            // is.
            --depth;
        }
    }
    return deepest;
}

// Writes at most MAX_SHOWN_BYTES of `text`, cut at a character boundary, with a note when cut.
void WriteBounded(const std::string& text, std::ostream& out) {
    if (text.size() <= MAX_SHOWN_BYTES) {
        out << text << "\n";
        return;
    }
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the loop steps back to that
    // character's first byte and leaves the whole character out. If a three-byte character starts
    // one byte before the limit, the cut moves back by one. Reading text[cut] is in range because
    // the text is longer than the limit here.
    std::size_t cut = MAX_SHOWN_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out << std::string_view(text).substr(0, cut) << "\n... (cut here: in full it would take " << text.size()
        << " bytes)\n";
}

void ShowExcerpt(const std::string& text, const std::string& why, std::ostream& out) {
    // The slice may end inside a multi-byte character; Quoted replaces the broken tail. The
    // printed form can be longer than the slice, as a control character may take six characters
    // once escaped.
    const std::size_t shown = std::min(text.size(), EXCERPT_BYTES);
    out << why << " Its first " << shown << " of " << text.size() << " bytes:\n"
        << Quoted(std::string_view(text).substr(0, shown)) << "\n";
}

// The limits are tested before the parse, depth first, so a text that is both too deep and too big
// is reported as too deep. A text of exactly 32 levels or exactly MAX_PARSED_BYTES is still
// parsed.
void ShowRecordText(const std::string& text, std::ostream& out) {
    if (NestingDepth(text, MAX_SHOWN_DEPTH) > MAX_SHOWN_DEPTH) {
        ShowExcerpt(text,
                    fmt::format("The stored player record is nested more than {} levels deep, deeper than "
                                "any the game writes; not shown in full.",
                                MAX_SHOWN_DEPTH),
                    out);
        return;
    }
    if (text.size() > MAX_PARSED_BYTES) {
        ShowExcerpt(
            text, "The stored player record is far bigger than any the game writes; not shown in full.", out);
        return;
    }
    // The last argument turns exceptions off: bad input gives a discarded value, which is tested
    // next.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        out << "The stored player record is not JSON. Its text:\n";
        WriteBounded(Quoted(text), out);
    } else {
        WriteBounded(Pretty(json), out);
    }
}

// One line of a kept copy's own words: no control characters, not too long.
std::string Printable(std::string text) {
    // The limit counts bytes, so the result is at most 203 long with the dots.
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    for (char& c : text) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, fall below
        // 0x20 and turn UTF-8 letters into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

// Prints nothing, not even the heading, when there are no copies. The order is the one KeptCopies
// returns; nothing is sorted here.
void ShowKeptCopies(const fs::path& dataDir, std::ostream& out) {
    const std::vector<fs::path> copies = UserSave::KeptCopies(dataDir);
    if (copies.empty()) return;
    out << "Kept copies of refused records, oldest first ('brassmoor save restore FILE' puts one back):\n";
    for (const fs::path& file : copies) {
        out << "  " << file.filename().string();
        engine::Preferences copy;
        // A copy that cannot be read still gets its line, and the loop goes on, so one bad file
        // does not hide the others.
        if (!copy.Open(file) || !copy.HasKey(UserSave::USER_KEY)) {
            out << ": unreadable\n";
            continue;
        }
        out << ": kept " << Printable(copy.GetString(UserSave::KEPT_AT_KEY)) << " because "
            << Printable(copy.GetString(UserSave::KEPT_REASON_KEY)) << "; "
            << copy.GetString(UserSave::USER_KEY).size() << " bytes; hash ";
        // These states match the test in Restore, which accepts a copy only when its hash
        // verifies.
        switch (UserSave::CheckHash(copy)) {
            case UserSave::HashState::Verifies:
                out << "verifies, can be restored\n";
                break;
            case UserSave::HashState::DoesNotVerify:
                out << "does not verify\n";
                break;
            case UserSave::HashState::None:
                out << "none\n";
                break;
        }
    }
}

void Show(const engine::Preferences& prefs, std::ostream& out) {
    const std::string text = prefs.GetString(UserSave::USER_KEY);
    const UserSave::HashState hash = UserSave::CheckHash(prefs);
    // Kept apart from the stored text: the hash state was worked out on the preferences as stored,
    // while this may become the decrypted form. If decryption fails, the stored text is shown as
    // it is.
    std::string shown = text;
    if (hash == UserSave::HashState::None) {
        // No hash: the old encrypted form, shown decrypted when it can be.
        if (auto plain = platform::Decrypt(text)) {
            out << "Legacy encrypted record, decrypted:\n";
            shown = *plain;
        }
    }
    ShowRecordText(shown, out);
    // Written after the record, so the hash line still appears when the text above was cut or
    // shown as an excerpt.
    switch (hash) {
        case UserSave::HashState::Verifies:
            out << "hash: verifies\n";
            break;
        case UserSave::HashState::DoesNotVerify:
            out << "hash: does not verify (the game will start a new record)\n";
            break;
        case UserSave::HashState::None:
            out << "hash: none (legacy or unhashed)\n";
            break;
    }
}

// Changing the record under a running game would be undone by its next save. The lock is held until
// the change is written, so no game starts in the middle of it.
std::optional<DataDirLock> LockForChange(const fs::path& dataDir, std::ostream& err) {
    // Hands the lock itself to the caller, who must keep it until the save is done. An empty
    // result means the reason is already on err, so the caller only has to return.
    DataDirLock lock = DataDirLock::Take(dataDir);
    if (lock.Taken()) return lock;
    if (lock.Result() == DataDirLock::Outcome::HeldByAnother) {
        err << "brassmoor save: " << lock.Refusal() << "; close that game first. Nothing was changed.\n";
    } else {
        err << "brassmoor save: " << lock.Refusal() << ". Nothing was changed.\n";
    }
    return std::nullopt;
}

// Checks the copy completely before taking the lock or opening the store, so a refused copy
// changes nothing. After that the order is lock, keep the current record, write the new one, save.
int Restore(const std::string& name, const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    fs::path file = name;
    // The name is tried as given first, so a file in the working directory wins over one of the
    // same name in the data directory. With the error code overloads a failed lookup reads as "not
    // there" instead of throwing.
    if (!fs::exists(file, ec) && fs::exists(dataDir / name, ec)) file = dataDir / name;
    if (!fs::is_regular_file(file, ec)) {
        err << "brassmoor save: there is no kept copy " << name << " ('brassmoor save show' lists them)\n";
        return 2;
    }
    engine::Preferences copy;
    if (!copy.Open(file) || !copy.HasKey(UserSave::USER_KEY)) {
        err << "brassmoor save: " << file.string() << " holds no player record; nothing was restored\n";
        return 2;
    }
    switch (UserSave::CheckHash(copy)) {
        case UserSave::HashState::Verifies:
            break;
        case UserSave::HashState::DoesNotVerify:
            err << "brassmoor save: the hash of the record in " << file.string()
                << " does not verify with this build's secrets (it was edited, or written with other "
                   "secrets); nothing was restored\n";
            return 2;
        case UserSave::HashState::None:
            err << "brassmoor save: the record in " << file.string()
                << " has no hash, so it cannot be checked; nothing was restored\n";
            return 2;
    }

    const std::optional<DataDirLock> lock = LockForChange(dataDir, err);
    if (!lock) return 2;
    const fs::path store = dataDir / PREFERENCES_FILE;
    engine::Preferences prefs;
    if (!prefs.Open(store)) {
        err << "brassmoor save: cannot read the preferences in " << store.string() << "\n";
        return 1;
    }
    const std::string text = copy.GetString(UserSave::USER_KEY);
    // The record being replaced may be the one the player wants back next.
    if (prefs.HasKey(UserSave::USER_KEY) && prefs.GetString(UserSave::USER_KEY) != text) {
        // Left empty when there is no hash key, so the kept copy can tell a missing hash from an
        // empty one. Restoring the text that is already stored skips this block and makes no copy.
        std::optional<std::string> hash;
        if (prefs.HasKey(UserSave::USER_HASH_KEY)) hash = prefs.GetString(UserSave::USER_HASH_KEY);
        const fs::path kept =
            UserSave::KeepCopy(dataDir, prefs.GetString(UserSave::USER_KEY), hash,
                               "'save restore' put " + file.filename().string() + " in its place");
        // Tested before the store is touched: if the copy fails, the current record must stay in
        // place.
        if (kept.empty()) {
            err << "brassmoor save: the current record could not be kept; nothing was restored\n";
            return 1;
        }
        out << "Kept the record it replaces as " << kept.filename().string() << ".\n";
    }
    // Both values come from the copy whose hash was verified above, so they match. Writing the
    // text alone would leave it beside the hash of the replaced record.
    prefs.SetString(UserSave::USER_KEY, text);
    prefs.SetString(UserSave::USER_HASH_KEY, copy.GetString(UserSave::USER_HASH_KEY));
    if (!prefs.Save()) {
        err << "brassmoor save: could not write " << store.string() << "\n";
        return 1;
    }
    out << "Restored the player record from " << file.string() << "; the next start loads it.\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, const fs::path& dataDir, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) return Usage(err, "say what to do");
    const std::string& command = args[0];
    const bool show = command == "show";
    const bool reset = command == "reset";
    // Branches off before the check for an existing store, because a restore may run in a
    // directory that has none yet.
    if (command == "restore") {
        if (args.size() != 2) return Usage(err, "restore takes the one kept copy to put back");
        return Restore(args[1], dataDir, out, err);
    }
    if (!show && !reset) return Usage(err, "unknown command '" + command + "'");
    bool confirmed = false;
    // Show takes no further words, so "show --yes" is a usage error, while reset accepts --yes,
    // even repeated.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (reset && args[i] == "--yes") {
            confirmed = true;
        } else {
            return Usage(err, "unexpected argument '" + args[i] + "'");
        }
    }
    if (reset && !confirmed) {
        err << "brassmoor save: reset deletes the stored player record for good; run it again with --yes\n";
        return 2;
    }

    const fs::path file = dataDir / PREFERENCES_FILE;
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    // A file that is merely absent leaves ec clear; an error here means its existence could not be
    // determined, for example for lack of permission.
    if (ec) {
        err << "brassmoor save: cannot read " << file.string() << ": " << ec.message() << "\n";
        return 1;
    }
    if (!exists) {
        // Nothing to delete counts as success. Show still lists the kept copies, as they are files
        // of their own.
        out << "No stored player record (there is no " << file.string() << ").\n";
        if (show) ShowKeptCopies(dataDir, out);
        return 0;
    }
    // Declared outside the condition so that the lock lives on to the end of the function, past
    // the Save() below.
    std::optional<DataDirLock> lock;
    // The assignment inside the condition runs only for reset; show stops at the first operand and
    // takes no lock.
    if (reset && !(lock = LockForChange(dataDir, err))) return 2;
    engine::Preferences prefs;
    if (!prefs.Open(file)) {
        err << "brassmoor save: cannot read the preferences in " << file.string() << "\n";
        return 1;
    }
    // A hash left without its record is still deleted by a reset.
    if (!prefs.HasKey(UserSave::USER_KEY) && (show || !prefs.HasKey(UserSave::USER_HASH_KEY))) {
        out << "No stored player record in " << file.string() << ".\n";
        if (show) ShowKeptCopies(dataDir, out);
        return 0;
    }

    if (show) {
        Show(prefs, out);
        ShowKeptCopies(dataDir, out);
        return 0;
    }
    // Only these two keys are deleted; other preferences in the store and the kept copies are left
    // alone.
    prefs.DeleteKey(UserSave::USER_KEY);
    prefs.DeleteKey(UserSave::USER_HASH_KEY);
    if (!prefs.Save()) {
        err << "brassmoor save: could not write " << file.string() << "\n";
        return 1;
    }
    out << "Deleted the stored player record; the next start begins a new one.\n";
    return 0;
}

}  // namespace game
