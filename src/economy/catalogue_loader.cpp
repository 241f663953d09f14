/*
 * Turns a fixed set of JSON texts into one Catalogue, or into one message naming the file, entry
 * and field at fault. LoadDirectory reads the files into a map and hands it to LoadTexts, which
 * runs a Reader over a fresh Catalogue. Reader passes each text through FileParser, which rejects
 * bad syntax and repeated members, then wraps each object in Fields, whose checked getters record
 * the members read so that Finish can refuse the rest. The first fault throws a LoadError, which
 * unwinds to LoadTexts. Units are read first because episodes and dungeon levels look their
 * enemies up among them. The caller's Catalogue is assigned once everything has passed.
 */
#include "economy/catalogue_loader.h"

#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/outside_file.h"

namespace game {
namespace {

using Json = nlohmann::json;

// These names serve three purposes: FileNames lists them for LoadDirectory, Open looks texts up by
// them, and messages begin with them. A file added here also needs a place in FileNames and a read
// method called from ReadAll.
constexpr const char* UNITS_FILE = "units.json";
constexpr const char* EPISODES_FILE = "episodes.json";
constexpr const char* DUNGEON_FILE = "dungeon.json";
constexpr const char* TIERS_FILE = "tiers.json";
constexpr const char* EVENTS_FILE = "events.json";
constexpr const char* CARDS_FILE = "cards.json";
constexpr const char* WORKSHOP_FILE = "workshop.json";
constexpr const char* POTIONS_FILE = "potions.json";
constexpr const char* DAILY_TASKS_FILE = "daily_tasks.json";
constexpr const char* BATTLE_PASS_FILE = "battle_pass.json";
constexpr const char* ASSETS_FILE = "assets.json";

// The catalogue is a few kilobytes; anything this large is not a catalogue file.
constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
// Deeper than any record needs; tracking stops there so hostile nesting costs no extra memory.
constexpr int MAX_TRACKED_DEPTH = 32;

// Carries a finished message from the place of the fault up to LoadTexts. It does not derive from
// std::exception, so it needs its own catch clause there.
struct LoadError {
    std::string Message;
};

// Because this does not return, callers can test for a bad value, call it, and use the value on
// the next line without an else branch. The message reads "where: problem", for example
// "cards.json: the file is missing".
[[noreturn]] void Fail(std::string_view where, std::string_view problem) {
    throw LoadError{fmt::format("{}: {}", where, problem)};
}

// The smallest value a numeric field may take. For 0.5, Positive accepts and AtLeastOne refuses;
// for 0, NonNegative accepts and Positive refuses. In whole-number fields Positive and AtLeastOne
// let the same values through and differ in the wording of the message.
enum class Bound { Any, NonNegative, Positive, AtLeastOne };

// Any also accepts NaN and infinity, so callers holding a double test std::isfinite as well.
bool Within(double value, Bound bound) {
    switch (bound) {
        case Bound::Any:
            return true;
        case Bound::NonNegative:
            return value >= 0.0;
        case Bound::Positive:
            return value > 0.0;
        case Bound::AtLeastOne:
            return value >= 1.0;
    }
    // Reached when the value matches no enumerator; refusing is the strict answer. A new Bound
    // needs a case here, in both word tables below and in Fields::Big, which tests its bounds
    // itself.
    return false;
}

// The words complete the sentence "field 'X' must be ...", so each phrase carries its own article.
const char* NumberWords(Bound bound) {
    switch (bound) {
        case Bound::Any:
            return "a number";
        case Bound::NonNegative:
            return "a non-negative number";
        case Bound::Positive:
            return "a positive number";
        case Bound::AtLeastOne:
            return "a number of at least 1";
    }
    return "a number";
}

// The counterpart of NumberWords for Fields::Int, which also refuses fractions and so has to say
// "whole".
const char* IntegerWords(Bound bound) {
    switch (bound) {
        case Bound::Any:
            return "a whole number";
        case Bound::NonNegative:
            return "a non-negative whole number";
        case Bound::Positive:
            return "a positive whole number";
        case Bound::AtLeastOne:
            return "a whole number of at least 1";
    }
    return "a whole number";
}

// Supplies the "found ..." part of messages. The JSON library stores numbers in three ways,
// signed, unsigned and floating, which are one kind to the person editing the file.
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Returns 0 to 15, or -1 for a character that is not a hex digit. Both letter cases are accepted.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<engine::Color> ParseColor(std::string_view text) {
    // The size test comes first, so text[0] is not touched on an empty text and the digit pairs
    // below are complete.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Starting at 1 makes a colour without an alpha pair fully opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // i steps over digit pairs and the + 1 skips the '#'. For "#FF8000", i takes 0, 2 and 4,
    // reading FF, 80 and 00, which gives 1.0, 128 / 255 = 0.502 and 0.0; alpha keeps its 1.0. With
    // nine characters i also reaches 6 and fills channels[3].
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i + 1]);
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// The members of one JSON object, read with checks. Every member must be read: a member nobody reads is
// a misspelt field, and silently keeping the default would hide the mistake. Members whose name begins
// with "_" are comments.
class Fields {
public:
    // Keeps a reference to the object, not a copy, so the parsed tree must outlive this Fields.
    // The Read methods ensure it by holding the root in a local variable. The kind is checked here
    // so that the getters can look members up without testing for an object again.
    Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) Fail(fmt::format("must be an object, found {}", KindOf(object_)));
    }

    const std::string& Where() const { return where_; }
    // Names the entry once its key is known: "units.json: entry 4" becomes "units.json: entry 4 (UnitId 3)".
    void Label(std::string_view label) { where_ = fmt::format("{} ({})", where_, label); }
    // The game:: prefix is needed: inside the class the plain name Fail finds this one-argument
    // member and hides the free function.
    [[noreturn]] void Fail(std::string_view problem) const { game::Fail(where_, problem); }

    // Asks without marking the member as read, so a member that is merely asked about is still
    // unknown to Finish.
    bool Has(const char* key) const { return object_.contains(key); }

    // Marks the key as read, then returns the member or nullptr. Marking an absent key does no
    // harm, since Finish walks the members the object really has. The other getters come through
    // here, directly or by Require.
    const Json* Find(const char* key) {
        used_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    const Json& Require(const char* key) {
        const Json* value = Find(key);
        if (value == nullptr) Fail(fmt::format("field '{}' is missing", key));
        return *value;
    }

    // Whether a fallback is given decides whether the member is optional. Without one, Require
    // throws on absence, so a null pointer here implies a fallback and reading it is valid. A
    // member written as null is present and fails the kind check instead of taking the fallback.
    // The fallback itself is not tested against the bound. The other getters with a fallback
    // choose in the same way.
    double Number(const char* key, Bound bound, std::optional<double> fallback) {
        const Json* value = fallback ? Find(key) : &Require(key);
        if (value == nullptr) return *fallback;
        if (!value->is_number()) {
            Fail(fmt::format("field '{}' must be {}, found {}", key, NumberWords(bound), KindOf(*value)));
        }
        const double number = value->get<double>();
        if (!std::isfinite(number) || !Within(number, bound)) {
            Fail(fmt::format("field '{}' must be {}", key, NumberWords(bound)));
        }
        return number;
    }

    float Float(const char* key, Bound bound, std::optional<float> fallback = std::nullopt) {
        const double number = Number(key, bound, fallback);
        // Converting a double beyond the float range is undefined in C++, so the size is tested
        // before the cast. 1e39 is a good double but exceeds FLT_MAX, about 3.4e38, and is
        // refused.
        if (std::fabs(number) > FLT_MAX) Fail(fmt::format("field '{}' is too large", key));
        return static_cast<float>(number);
    }

    std::int32_t Int(const char* key, Bound bound, std::optional<std::int32_t> fallback = std::nullopt) {
        const Json* value = fallback ? Find(key) : &Require(key);
        if (value == nullptr) return *fallback;
        // A member that is not a number becomes NaN, which fails the isfinite test below, so wrong
        // kinds, fractions and out-of-range values share one message.
        const double number = value->is_number() ? value->get<double>() : NAN;
        // Reading through double lets 3.0 count as 3 while 3.5 fails the floor comparison. A
        // double holds each 32-bit integer exactly, so the range limits are precise: 2147483647
        // passes and 2147483648 is refused before the cast, which would be undefined for it.
        if (!std::isfinite(number) || std::floor(number) != number || number < INT32_MIN ||
            number > INT32_MAX || !Within(number, bound)) {
            Fail(fmt::format("field '{}' must be {}", key, IntegerWords(bound)));
        }
        return static_cast<std::int32_t>(number);
    }

    bool Bool(const char* key, std::optional<bool> fallback = std::nullopt) {
        const Json* value = fallback ? Find(key) : &Require(key);
        if (value == nullptr) return *fallback;
        if (!value->is_boolean()) Fail(fmt::format("field '{}' must be true or false", key));
        return value->get<bool>();
    }

    // A required text must be present and not empty; an optional one defaults to "".
    std::string Text(const char* key, bool required) {
        const Json* value = required ? &Require(key) : Find(key);
        if (value == nullptr) return {};
        if (!value->is_string())
            Fail(fmt::format("field '{}' must be a text, found {}", key, KindOf(*value)));
        const std::string& text = value->get_ref<const std::string&>();
        if (required && text.empty()) Fail(fmt::format("field '{}' must not be empty", key));
        return text;
    }

    // An absent optional list gives an empty vector. Empty texts inside the list are refused even
    // when the list is optional; required adds that the list must hold at least one.
    std::vector<std::string> Texts(const char* key, bool required) {
        const Json* value = required ? &Require(key) : Find(key);
        std::vector<std::string> texts;
        if (value == nullptr) return texts;
        if (!value->is_array()) Fail(fmt::format("field '{}' must be a list of texts", key));
        for (const Json& item : *value) {
            if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
                Fail(fmt::format("field '{}' must be a list of non-empty texts", key));
            }
            texts.push_back(item.get<std::string>());
        }
        if (required && texts.empty()) Fail(fmt::format("field '{}' must not be empty", key));
        return texts;
    }

    // Takes no fallback, so a colour must be written wherever one is read. Wrong kinds and
    // malformed texts both end as nullopt and get the same message.
    engine::Color Color(const char* key) {
        const Json& value = Require(key);
        const std::optional<engine::Color> color =
            value.is_string() ? ParseColor(value.get_ref<const std::string&>()) : std::nullopt;
        if (!color) Fail(fmt::format("field '{}' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key));
        return *color;
    }

    // A plain number or {"mantissa": m, "exponent": e}.
    BigNumber Big(const char* key, Bound bound, std::optional<BigNumber> fallback = std::nullopt) {
        const Json* value = fallback ? Find(key) : &Require(key);
        if (value == nullptr) return *fallback;
        // Stays empty for a number that is not finite and for kinds other than number and object,
        // so one message below covers them all.
        std::optional<BigNumber> number;
        if (value->is_number()) {
            const double plain = value->get<double>();
            if (std::isfinite(plain)) number = BigNumber(plain);
        } else if (value->is_object()) {
            number = BigNumber::FromJson(*value);
        }
        if (!number) {
            Fail(fmt::format("field '{}' must be a number or {{\"mantissa\": m, \"exponent\": e}}", key));
        }
        // The bound is tested on the BigNumber itself, by sign or comparison, because Within takes
        // a double and a mantissa with an exponent can exceed what a double holds.
        const bool ok = bound == Bound::Any || (bound == Bound::NonNegative && number->Sign() >= 0) ||
                        (bound == Bound::Positive && number->Sign() > 0) ||
                        (bound == Bound::AtLeastOne && *number >= BigNumber(1));
        if (!ok) Fail(fmt::format("field '{}' must be {}", key, NumberWords(bound)));
        return *number;
    }

    // E must have an EnumNames specialisation with a TypeName for the messages and must work with
    // ParseEnum. The message for an unknown name repeats the text found, which makes a misspelling
    // easy to spot.
    template <class E>
    E Enum(const char* key, std::optional<E> fallback = std::nullopt) {
        const Json* value = fallback ? Find(key) : &Require(key);
        if (value == nullptr) return *fallback;
        if (!value->is_string()) {
            Fail(fmt::format("field '{}' must name a {}, found {}", key, EnumNames<E>::TypeName,
                             KindOf(*value)));
        }
        const std::string& name = value->get_ref<const std::string&>();
        const std::optional<E> parsed = ParseEnum<E>(name);
        if (!parsed)
            Fail(fmt::format("field '{}' names no {} (found '{}')", key, EnumNames<E>::TypeName, name));
        return *parsed;
    }

    // Returns a reference into the parsed tree, valid as long as the root is. An empty list
    // passes, so callers that need entries check that themselves.
    const Json& List(const char* key) {
        const Json& value = Require(key);
        if (!value.is_array()) Fail(fmt::format("field '{}' must be a list, found {}", key, KindOf(value)));
        return value;
    }

    // Call this after the last getter, since it refuses each member not yet read. Code that reads
    // a member under a condition has to cover the case where the member is present but unwanted,
    // or this reports it as unknown.
    void Finish() const {
        for (const auto& [key, value] : object_.items()) {
            // A member with an empty name is no comment, so it falls through and is reported as
            // unknown.
            if (!key.empty() && key[0] == '_') continue;
            if (!used_.contains(key)) Fail(fmt::format("unknown field '{}'", key));
        }
    }

private:
    const Json& object_;
    std::string where_;
    // Keys asked for so far, whether or not the object had them.
    std::set<std::string, std::less<>> used_;
};

// Parses a file and rejects a member written twice in one object, which JSON readers would otherwise
// resolve silently by keeping the last one.
class FileParser {
public:
    // namedLists is for files that hold a named list beside other members: the message then gives
    // the list's name as well as the entry number. The object serves one parse, because depth,
    // frames and the recorded duplicate are not reset.
    FileParser(std::string file, bool namedLists) : file_(std::move(file)), namedLists_(namedLists) {}

    Json Parse(const std::string& text) {
        Json root;
        try {
            // The callback sees keys as the text is read, which is the one moment a repeat is
            // visible; the finished tree keeps a single member. Returning true keeps each value in
            // the tree.
            root = Json::parse(text, [this](int, Json::parse_event_t event, Json& parsed) {
                Track(event, parsed);
                return true;
            });
        } catch (const Json::exception& e) {
            Fail(file_, fmt::format("not valid JSON: {}", e.what()));
        }
        // A duplicate is recorded during parsing and reported afterwards, so a syntax error
        // anywhere in the file takes precedence over it.
        if (!duplicate_.empty()) Fail(file_, duplicate_);
        return root;
    }

private:
    // One open object or list. Frames stand in nesting order, with the root at index 0.
    struct Frame {
        bool IsArray = false;
        int Count = 0;  // elements so far, for lists
        std::set<std::string> Keys;
        // In the root frame this is the name of the member now being read, which NoteKey uses as
        // the list's name.
        std::string LastKey;
    };

    // Keeps frames_ in step with the nesting. depth_ counts all levels while frames_ stops growing
    // at MAX_TRACKED_DEPTH, so repeats inside deeper objects are not looked for.
    void Track(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                ++depth_;
                if (depth_ > MAX_TRACKED_DEPTH) return;
                // Counted before the new frame is pushed, so the object or list adds to the list
                // that contains it, not to itself.
                CountElement();
                frames_.push_back(Frame{event == Event::array_start, 0, {}, {}});
                return;
            case Event::object_end:
            case Event::array_end:
                // Uses the same limit as the push, so a level that got no frame does not remove
                // the frame of an outer one. depth_ must still hold the closing level's number
                // here, which is why it is lowered afterwards.
                if (depth_ <= MAX_TRACKED_DEPTH && !frames_.empty()) frames_.pop_back();
                --depth_;
                return;
            case Event::key:
                if (depth_ > MAX_TRACKED_DEPTH || frames_.empty() || !parsed.is_string()) return;
                NoteKey(parsed.get_ref<const std::string&>());
                return;
            case Event::value:
                // Below the tracked depth the last frame belongs to an outer list, and counting
                // there would inflate its entry number.
                if (depth_ <= MAX_TRACKED_DEPTH) CountElement();
                return;
        }
    }

    // Does nothing inside objects or at the root. The count rises when an element begins, so while
    // element 2 is being read it is 2, matching the numbering from 1 in Reader::EntryWhere.
    void CountElement() {
        if (!frames_.empty() && frames_.back().IsArray) ++frames_.back().Count;
    }

    // Needs an open frame, which Track has checked. Members beginning with "_" are not exempt: a
    // comment name written twice in one object is refused too.
    void NoteKey(const std::string& key) {
        Frame& frame = frames_.back();
        frame.LastKey = key;
        // A failed insert means the key was already in this object. Only the first repeat in the
        // file is kept, so the message points to the earliest one.
        if (frame.Keys.insert(key).second || !duplicate_.empty()) return;
        // Name the entry as the loader would: the element of a top-level list.
        std::string entry;
        // Three frames mean root object, top-level list and something inside an entry. A second
        // "Name" in the second unit gives "entry 2: field 'Name' is written twice"; with named
        // lists, a repeat in the second workshop group gives "WorkshopUpgradeGroups entry 2: ...".
        // Repeats at the top level get no entry part.
        if (frames_.size() >= 3 && frames_[1].IsArray) {
            entry = namedLists_ ? fmt::format("{} entry {}: ", frames_[0].LastKey, frames_[1].Count)
                                : fmt::format("entry {}: ", frames_[1].Count);
        }
        duplicate_ = fmt::format("{}field '{}' is written twice", entry, key);
    }

    std::string file_;
    bool namedLists_;
    int depth_ = 0;
    std::vector<Frame> frames_;
    std::string duplicate_;
};

// Reads all files into one catalogue; the first fault ends the reading with a LoadError.
// Fails unless every named value of E has an entry, naming the first one missing.
template <class E, class Seen>
void RequireEveryValue(std::string_view file, std::string_view field, const Seen& seen) {
    // Runs after the reading loop, when seen is complete. seen may be a set or a map keyed by the
    // enum, since contains is all it needs. Together with the duplicate checks in the loops this
    // gives one entry for each named value.
    for (const EnumName<E>& value : EnumNames<E>::Names) {
        if (!seen.contains(value.Value)) Fail(file, fmt::format("no entry for {} {}", field, value.Name));
    }
}

// Fills out_ while it reads, so a fault leaves it half filled; LoadTexts therefore passes a
// Catalogue of its own. It holds references to the texts and the result and is meant for one
// ReadAll, as unitIndex_ and the lists are not cleared.
class Reader {
public:
    Reader(const std::map<std::string, std::string>& texts, Catalogue& out) : texts_(texts), out_(out) {}

    void ReadAll() {
        // Has to come before episodes and dungeon, whose ReadEnemies searches unitIndex_ and
        // copies from UnitDatas. The order of the others decides just which fault is reported
        // first.
        ReadUnits();
        ReadEpisodes();
        ReadDungeon();
        ReadTiers();
        ReadEvents();
        ReadCards();
        ReadWorkshop();
        ReadPotions();
        ReadDailyTasks();
        ReadBattlePass();
        ReadAssets();
    }

private:
    // Returns the tree by value. The caller must keep it in a variable while Fields and list
    // references point into it.
    Json Open(const char* file, bool namedLists = false) {
        const auto it = texts_.find(file);
        if (it == texts_.end()) Fail(file, "the file is missing");
        return FileParser(file, namedLists).Parse(it->second);
    }

    // Entries are counted from 1 in messages: index 0 of units.json gives "units.json: entry 1".
    static std::string EntryWhere(const char* file, std::size_t index) {
        return fmt::format("{}: entry {}", file, index + 1);
    }
    static std::string EntryWhere(const char* file, const char* list, std::size_t index) {
        return fmt::format("{}: {} entry {}", file, list, index + 1);
    }

    // For lists whose entries carry no key of their own: the position is the dungeon level, tier
    // or league, so a missing or extra entry would shift the meaning of those after it.
    static void ExpectCount(const char* file, const Json& list, std::size_t count, std::string_view what) {
        if (list.size() != count) {
            Fail(file, fmt::format("expected {} entries ({}), found {}", count, what, list.size()));
        }
    }

    // Reads a nested curve object. Its location extends the owner's, so a fault inside names the
    // entry, the curve field and then the member. Base and GrowthRate must be written; the other
    // members have fallbacks. allowDecline permits a negative GrowthRate.
    static PolynomialData ReadPolynomial(Fields& owner, const char* key, bool allowDecline) {
        Fields f(owner.Require(key), fmt::format("{}: field '{}'", owner.Where(), key));
        PolynomialData data;
        data.Base = f.Float("Base", Bound::Any);
        // Values and costs grow with the level; only potion values (intervals) may shrink.
        data.GrowthRate = f.Float("GrowthRate", allowDecline ? Bound::Any : Bound::NonNegative);
        data.Exponent = f.Float("Exponent", Bound::Positive, 1.0f);
        data.Level = f.Int("Level", Bound::NonNegative, 0);
        data.Value = f.Big("Value", Bound::Any, BigNumber());
        data.PolynomialOption = f.Enum<PolynomialOption>("PolynomialOption", PolynomialOption::BaseLevel);
        data.IsInteger = f.Bool("IsInteger", false);
        f.Finish();
        return data;
    }

    // Enemy lists name unit ids; the records are copied so an episode holds its enemy kinds.
    std::vector<UnitData> ReadEnemies(Fields& f) {
        const Json& ids = f.List("Enemies");
        if (ids.empty()) f.Fail("field 'Enemies' must not be empty");
        std::vector<UnitData> enemies;
        // The same id may appear more than once, and each mention adds another copy of the unit.
        for (const Json& id : ids) {
            // The same test as in Fields::Int, repeated because Fields reads members by name and
            // these are list elements. The range check has to precede the cast in the lookup
            // below.
            const double number = id.is_number() ? id.get<double>() : NAN;
            if (!std::isfinite(number) || std::floor(number) != number || number < 0 || number > INT32_MAX) {
                f.Fail("field 'Enemies' must be a list of unit ids");
            }
            const auto found = unitIndex_.find(static_cast<std::int32_t>(number));
            if (found == unitIndex_.end()) {
                f.Fail(fmt::format("field 'Enemies' names unit {}, which {} does not hold",
                                   static_cast<std::int32_t>(number), UNITS_FILE));
            }
            const UnitData& unit = out_.UnitDatas[found->second];
            // Ids from 0 to TOTAL_UNIT - 1 are the player's units; ReadUnits requires each of them
            // to exist. Enemy kinds start at TOTAL_UNIT.
            if (unit.UnitId < TOTAL_UNIT) {
                f.Fail(fmt::format("field 'Enemies' names player unit {}; enemies must be enemy kinds",
                                   unit.UnitId));
            }
            enemies.push_back(unit);
        }
        return enemies;
    }

    void ReadUnits() {
        const Json root = Open(UNITS_FILE);
        Fields top(root, UNITS_FILE);
        const Json& list = top.List("UnitDatas");
        // The list is the one member expected at the top, so the check can run at once and a
        // misspelt extra member is reported before faults in the entries. The other single-list
        // files do the same.
        top.Finish();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(UNITS_FILE, i));
            UnitData unit;
            // The key is read first so that Label can put it into the messages of all later faults
            // in this entry.
            unit.UnitId = f.Int("UnitId", Bound::NonNegative);
            f.Label(fmt::format("UnitId {}", unit.UnitId));
            // The stored position also serves as the entry number, because each entry either is
            // added to UnitDatas or ends the reading.
            if (unitIndex_.contains(unit.UnitId)) {
                f.Fail(fmt::format("duplicate UnitId {} (first at entry {})", unit.UnitId,
                                   unitIndex_[unit.UnitId] + 1));
            }
            unit.Name = f.Text("Name", true);
            unit.Description = f.Text("Description", false);
            unit.CharacterType = f.Enum<CharacterType>("CharacterType");
            unit.Radius = f.Float("Radius", Bound::Positive);
            unit.BasePower = f.Float("BasePower", Bound::NonNegative);
            // Enemy power is derived as health * BasePower / BaseHealth.
            unit.BaseHealth = f.Float("BaseHealth", Bound::Positive);
            unit.BaseAttackSpeed = f.Float("BaseAttackSpeed", Bound::NonNegative);
            unit.MoveSpeed = f.Float("MoveSpeed", Bound::NonNegative);
            unit.RotateSpeed = f.Float("RotateSpeed", Bound::NonNegative, 0.0f);
            unit.AttackDistance = f.Float("AttackDistance", Bound::NonNegative, 0.0f);
            unit.ProjectileSpeed = f.Float("ProjectileSpeed", Bound::NonNegative, 0.0f);
            unit.AreaDamageRadius = f.Float("AreaDamageRadius", Bound::NonNegative, 0.0f);
            unit.Sprite = f.Text("Sprite", false);
            unit.Template = f.Text("Template", true);
            unit.ProjectileTemplate = f.Text("ProjectileTemplate", false);
            unit.HitAudios = f.Texts("HitAudios", false);
            // Finish precedes the checks that combine fields, so a misspelt optional field is
            // reported as unknown instead of as a bad default. A misspelt 'AttackDistance' would
            // otherwise be blamed on its fallback of 0.
            f.Finish();
            const char* type = ToString(unit.CharacterType);
            // Shot timers run on 1 / attack speed; only passive kinds may never attack.
            if (unit.CharacterType != CharacterType::Static && unit.BaseAttackSpeed <= 0.0f) {
                f.Fail(fmt::format("field 'BaseAttackSpeed' must be a positive number for a {} unit", type));
            }
            if (unit.CharacterType == CharacterType::Ranged && unit.AttackDistance <= 0.0f) {
                f.Fail(fmt::format("field 'AttackDistance' must be a positive number for a {} unit", type));
            }
            // Here the speed's fallback of 0 is not acceptable: a unit that names a projectile
            // must also give it a speed.
            if (!unit.ProjectileTemplate.empty() && unit.ProjectileSpeed <= 0.0f) {
                f.Fail(
                    "field 'ProjectileSpeed' must be a positive number when a ProjectileTemplate is given");
            }
            // Taken before push_back, when the size equals the index the new unit will get. The id
            // is also read here, before the unit is moved from.
            unitIndex_[unit.UnitId] = out_.UnitDatas.size();
            out_.UnitDatas.push_back(std::move(unit));
        }
        // Player ids must have no gaps, whatever order the entries come in. Enemy ids may have
        // gaps, since nothing walks their range.
        for (std::int32_t id = 0; id < TOTAL_UNIT; ++id) {
            if (!unitIndex_.contains(id))
                Fail(UNITS_FILE, fmt::format("no entry for player unit UnitId {}", id));
        }
    }

    void ReadEpisodes() {
        const Json root = Open(EPISODES_FILE);
        Fields top(root, EPISODES_FILE);
        const Json& list = top.List("EpisodeDatas");
        top.Finish();
        // The number of episodes is free, unlike that of dungeon levels and tiers, but at least
        // one is needed.
        if (list.empty()) Fail(EPISODES_FILE, "expected at least one episode, found none");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(EPISODES_FILE, i));
            f.Label(fmt::format("Episode {}", i + 1));
            EpisodeData episode;
            episode.EnemyColor = f.Color("EnemyColor");
            // Copies whole unit records, so each episode keeps its own and later changes to
            // UnitDatas would not reach it.
            episode.Enemies = ReadEnemies(f);
            episode.Sprite = f.Text("Sprite", true);
            episode.StartHP = f.Big("StartHP", Bound::Positive);
            // Below 1 enemies would weaken from level to level.
            episode.LevelGrowthFactor = f.Float("LevelGrowthFactor", Bound::AtLeastOne, 1.08f);
            f.Finish();
            out_.EpisodeDatas.push_back(std::move(episode));
        }
    }

    void ReadDungeon() {
        const Json root = Open(DUNGEON_FILE);
        Fields top(root, DUNGEON_FILE);
        const Json& list = top.List("DungeonEventDatas");
        top.Finish();
        ExpectCount(DUNGEON_FILE, list, CatalogueLoader::DUNGEON_LEVEL_COUNT, "one per dungeon level");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(DUNGEON_FILE, i));
            // Dungeon levels count from 0 while entries count from 1, so the first reads
            // "dungeon.json: entry 1 (dungeon level 0)". Tiers and episodes count from 1 in both.
            f.Label(fmt::format("dungeon level {}", i));
            DungeonEventData level;
            level.EnemyColor = f.Color("EnemyColor");
            level.Enemies = ReadEnemies(f);
            level.StartHP = f.Big("StartHP", Bound::Positive);
            level.EnemyCount = f.Int("EnemyCount", Bound::Positive);
            f.Finish();
            out_.DungeonEventDatas.push_back(std::move(level));
        }
    }

    void ReadTiers() {
        const Json root = Open(TIERS_FILE);
        Fields top(root, TIERS_FILE);
        const Json& list = top.List("TierDatas");
        top.Finish();
        ExpectCount(TIERS_FILE, list, CatalogueLoader::TIER_COUNT, "one per tier");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(TIERS_FILE, i));
            // An entry has no tier field; its position alone decides the tier, so reordering the
            // file changes which tier gets which colour and sprite.
            f.Label(fmt::format("Tier {}", i + 1));
            TierData tier;
            tier.EnemyColor = f.Color("EnemyColor");
            tier.Sprite = f.Text("Sprite", true);
            f.Finish();
            out_.TierDatas.push_back(std::move(tier));
        }
    }

    void ReadEvents() {
        const Json root = Open(EVENTS_FILE);
        Fields top(root, EVENTS_FILE);
        const Json& list = top.List("EventDatas");
        top.Finish();
        // Holds just the types, without positions, so the message for a repeated event does not
        // say where the first one stands.
        std::set<EventTypeEnum> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(EVENTS_FILE, i));
            EventData event;
            event.EventType = f.Enum<EventTypeEnum>("EventType");
            f.Label(fmt::format("EventType {}", ToString(event.EventType)));
            if (!seen.insert(event.EventType).second) f.Fail("duplicate EventType");
            event.Color = f.Color("Color");
            event.Sprite = f.Text("Sprite", true);
            event.Title = f.Text("Title", true);
            event.MaxLevel = f.Int("MaxLevel", Bound::Positive, 10);
            const Json& days = f.List("EventDays");
            if (days.empty()) f.Fail("field 'EventDays' must not be empty");
            for (const Json& day : days) {
                // Elements that are not texts and texts that name no day both become nullopt and
                // share one message.
                const std::optional<DayOfWeek> parsed =
                    day.is_string() ? ParseDayOfWeek(day.get_ref<const std::string&>()) : std::nullopt;
                if (!parsed) f.Fail("field 'EventDays' must list days of the week, such as \"Friday\"");
                // The day is compared with those already accepted, so a day listed twice is
                // refused. The order written in the file is kept.
                for (DayOfWeek known : event.EventDays) {
                    if (known == *parsed)
                        f.Fail(fmt::format("field 'EventDays' lists {} twice", ToString(known)));
                }
                event.EventDays.push_back(*parsed);
            }
            f.Finish();
            out_.EventDatas.push_back(std::move(event));
        }
        RequireEveryValue<EventTypeEnum>(EVENTS_FILE, "EventType", seen);
    }

    void ReadCards() {
        const Json root = Open(CARDS_FILE);
        Fields top(root, CARDS_FILE);
        const Json& list = top.List("CardDatas");
        top.Finish();
        // Maps each card to its entry index, so a duplicate can point to the first one: index 0 is
        // reported as entry 1.
        std::map<CardEnum, std::size_t> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(CARDS_FILE, i));
            CardData card;
            card.Card = f.Enum<CardEnum>("Card");
            f.Label(fmt::format("Card {}", ToString(card.Card)));
            // These two are enumerators but not cards. They have to be refused by hand, because
            // Enum accepts names that the enum knows.
            if (card.Card == CardEnum::None || card.Card == CardEnum::MaxCardCount) {
                f.Fail("field 'Card' must name a card from Power to HeroMode");
            }
            if (seen.contains(card.Card))
                f.Fail(fmt::format("duplicate Card (first at entry {})", seen[card.Card] + 1));
            seen[card.Card] = i;
            card.Title = f.Text("Title", true);
            card.Description = f.Text("Description", false);
            card.Rarity = f.Enum<CardRarity>("Rarity");
            card.ValuePolynomialData = ReadPolynomial(f, "ValuePolynomialData", false);
            card.ValueFraction = f.Int("ValueFraction", Bound::NonNegative, 0);
            card.Sprite = f.Text("Sprite", true);
            f.Finish();
            out_.CardDatas.push_back(std::move(card));
        }
        // Expects the real cards to be numbered from 0 without gaps up to MaxCardCount, which is
        // itself left out. RequireEveryValue would not fit, as it goes by names and would ask for
        // entries the check above refuses. None must stay outside this range for the same reason.
        for (std::int32_t value = 0; value < static_cast<std::int32_t>(CardEnum::MaxCardCount); ++value) {
            const CardEnum card = static_cast<CardEnum>(value);
            if (!seen.contains(card)) Fail(CARDS_FILE, fmt::format("no entry for Card {}", ToString(card)));
        }
    }

    void ReadWorkshop() {
        constexpr const char* UPGRADES = "WorkshopUpgradeDatas";
        constexpr const char* GROUPS = "WorkshopUpgradeGroups";
        const Json root = Open(WORKSHOP_FILE, true);
        Fields top(root, WORKSHOP_FILE);
        const Json& upgrades = top.List(UPGRADES);
        // Both lists have to be fetched before top.Finish, or the second would count as an unknown
        // field.
        const Json& groups = top.List(GROUPS);
        top.Finish();

        // Position of each upgrade in WorkshopUpgradeDatas, used for the duplicate message and
        // later to copy upgrades into their groups.
        std::map<WorkshopUpgrade, std::size_t> index;
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            Fields f(upgrades[i], EntryWhere(WORKSHOP_FILE, UPGRADES, i));
            WorkshopUpgradeData upgrade;
            upgrade.WorkshopUpgrade = f.Enum<WorkshopUpgrade>("WorkshopUpgrade");
            f.Label(fmt::format("WorkshopUpgrade {}", ToString(upgrade.WorkshopUpgrade)));
            if (index.contains(upgrade.WorkshopUpgrade)) {
                f.Fail(fmt::format("duplicate WorkshopUpgrade (first at entry {})",
                                   index[upgrade.WorkshopUpgrade] + 1));
            }
            upgrade.IsOverrideCost = f.Bool("IsOverrideCost", false);
            upgrade.Title = f.Text("Title", true);
            upgrade.Description = f.Text("Description", false);
            upgrade.ValueFormat = f.Text("ValueFormat", true);
            // A format without the placeholder would leave no place for the value to appear.
            if (upgrade.ValueFormat.find("(v)") == std::string::npos) {
                f.Fail("field 'ValueFormat' must contain the placeholder (v)");
            }
            upgrade.Prefix = f.Text("Prefix", false);
            upgrade.Suffix = f.Text("Suffix", false);
            upgrade.ValueFraction = f.Int("ValueFraction", Bound::NonNegative, 0);
            // The cost curve is compulsory when IsOverrideCost is true and is still read and
            // checked when it is false but written. Without the Has test, a curve kept in the file
            // with the switch off would be refused as an unknown field.
            if (upgrade.IsOverrideCost || f.Has("CostPolynomailData")) {
                upgrade.CostPolynomailData = ReadPolynomial(f, "CostPolynomailData", false);
            }
            upgrade.ValuePolynomialData = ReadPolynomial(f, "ValuePolynomialData", false);
            upgrade.Sprite = f.Text("Sprite", false);
            upgrade.MaxLevel = f.Int("MaxLevel", Bound::Positive, 25);
            f.Finish();
            index[upgrade.WorkshopUpgrade] = out_.WorkshopUpgradeDatas.size();
            out_.WorkshopUpgradeDatas.push_back(std::move(upgrade));
        }
        // Must pass before the groups are read: index[...] on a missing upgrade would insert
        // position 0 and put the first upgrade into the group without a word.
        for (const EnumName<WorkshopUpgrade>& upgrade : EnumNames<WorkshopUpgrade>::Names) {
            if (!index.contains(upgrade.Value)) {
                Fail(WORKSHOP_FILE,
                     fmt::format("no entry in {} for WorkshopUpgrade {}", UPGRADES, upgrade.Name));
            }
        }

        // Together with the check after the loop, this places each named upgrade in exactly one
        // group. The title is stored so that a second mention can say which group already has the
        // upgrade.
        std::map<WorkshopUpgrade, std::string> owner;  // upgrade -> group title
        std::set<std::string> names;
        std::set<std::string> titles;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            Fields f(groups[i], EntryWhere(WORKSHOP_FILE, GROUPS, i));
            WorkshopUpgradeGroupData group;
            group.Title = f.Text("Title", true);
            f.Label(fmt::format("Title {}", group.Title));
            if (!titles.insert(group.Title).second) f.Fail("duplicate Title");
            group.Name = f.Text("Name", true);
            if (!names.insert(group.Name).second) f.Fail(fmt::format("duplicate Name {}", group.Name));
            group.WorkshopCategory = f.Enum<WorkshopCategory>("WorkshopCategory");
            group.Cost = f.Big("Cost", Bound::NonNegative);
            // Inside a group, the same key that names the top-level list holds the names of its
            // member upgrades, not their records.
            const Json& members = f.List(UPGRADES);
            if (members.empty()) f.Fail(fmt::format("field '{}' must not be empty", UPGRADES));
            for (const Json& member : members) {
                const std::optional<WorkshopUpgrade> upgrade =
                    member.is_string() ? ParseWorkshopUpgrade(member.get_ref<const std::string&>())
                                       : std::nullopt;
                if (!upgrade) {
                    f.Fail(fmt::format(
                        "field '{}' must list WorkshopUpgrade names, found {}", UPGRADES,
                        member.is_string() ? "'" + member.get<std::string>() + "'" : KindOf(member)));
                }
                if (owner.contains(*upgrade)) {
                    f.Fail(fmt::format("WorkshopUpgrade {} is already in group {}", ToString(*upgrade),
                                       owner[*upgrade]));
                }
                owner[*upgrade] = group.Title;
                // Copies the finished record, so the group does not depend on WorkshopUpgradeDatas
                // staying in place. Members keep the order in which the file lists them.
                group.WorkshopUpgradeDatas.push_back(out_.WorkshopUpgradeDatas[index[*upgrade]]);
            }
            f.Finish();
            out_.WorkshopUpgradeGroups.push_back(std::move(group));
        }
        for (const EnumName<WorkshopUpgrade>& upgrade : EnumNames<WorkshopUpgrade>::Names) {
            if (!owner.contains(upgrade.Value)) {
                Fail(WORKSHOP_FILE, fmt::format("WorkshopUpgrade {} is in no group", upgrade.Name));
            }
        }
    }

    void ReadPotions() {
        const Json root = Open(POTIONS_FILE);
        Fields top(root, POTIONS_FILE);
        const Json& list = top.List("PotionUnitUpgradeDatas");
        top.Finish();
        std::map<PotionUpgrade, std::size_t> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(POTIONS_FILE, i));
            PotionUnitUpgradeData potion;
            potion.Upgrade = f.Enum<PotionUpgrade>("Upgrade");
            f.Label(fmt::format("Upgrade {}", ToString(potion.Upgrade)));
            if (seen.contains(potion.Upgrade)) {
                f.Fail(fmt::format("duplicate Upgrade (first at entry {})", seen[potion.Upgrade] + 1));
            }
            seen[potion.Upgrade] = i;
            potion.Title = f.Text("Title", true);
            potion.Description = f.Text("Description", false);
            // The one caller that passes true for allowDecline, so a potion's curve may have a
            // negative GrowthRate.
            potion.ValuePolynomialData = ReadPolynomial(f, "ValuePolynomialData", true);
            potion.MaxLevel = f.Int("MaxLevel", Bound::Positive, 10);
            f.Finish();
            const PolynomialData& curve = potion.ValuePolynomialData;
            // Tests Base + GrowthRate * MaxLevel. With Base 5 and MaxLevel 10, a GrowthRate of
            // -0.5 gives 0 and passes, while -0.6 gives -1 and is refused.
            if (curve.Base + curve.GrowthRate * static_cast<float>(potion.MaxLevel) < 0.0f) {
                f.Fail("field 'ValuePolynomialData' falls below 0 before MaxLevel");
            }
            out_.PotionUnitUpgradeDatas.push_back(std::move(potion));
        }
        RequireEveryValue<PotionUpgrade>(POTIONS_FILE, "Upgrade", seen);
    }

    void ReadDailyTasks() {
        const Json root = Open(DAILY_TASKS_FILE);
        Fields top(root, DAILY_TASKS_FILE);
        const Json& list = top.List("DailyTaskDatas");
        top.Finish();
        std::map<DailyTask, std::size_t> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(DAILY_TASKS_FILE, i));
            DailyTaskData task;
            task.Task = f.Enum<DailyTask>("Task");
            f.Label(fmt::format("Task {}", ToString(task.Task)));
            // Max is the count marker that ends the enum, not a task, yet Enum accepts its name.
            if (task.Task == DailyTask::Max)
                f.Fail("field 'Task' must name a task from WatchAds to CompleteLevels");
            if (seen.contains(task.Task))
                f.Fail(fmt::format("duplicate Task (first at entry {})", seen[task.Task] + 1));
            seen[task.Task] = i;
            task.Description = f.Text("Description", true);
            if (task.Description.find("(v)") == std::string::npos) {
                f.Fail("field 'Description' must contain the placeholder (v)");
            }
            task.ValueType = f.Enum<DailyTaskValueType>("ValueType");
            // Progress is tested for equality with the target after each gain, so a target of 0 is never met.
            task.MinValue = f.Int("MinValue", Bound::Positive);
            task.MaxValue = f.Int("MaxValue", Bound::Positive);
            task.IsEpisodeMultiplyEnabled = f.Bool("IsEpisodeMultiplyEnabled", false);
            f.Finish();
            // Comes before the general comparison so that whole-number tasks get the fuller
            // message. MinValue 5 with MaxValue 6 leaves the single target 5; 5 with 5 leaves none
            // and is refused. For other value types equal limits pass the check below.
            if (task.ValueType == DailyTaskValueType::IntegerType && task.MaxValue <= task.MinValue) {
                f.Fail(
                    "field 'MaxValue' must be above MinValue: whole targets are drawn from MinValue to "
                    "MaxValue - 1");
            }
            if (task.MaxValue < task.MinValue) f.Fail("field 'MaxValue' must not be below MinValue");
            out_.DailyTaskDatas.push_back(std::move(task));
        }
        // As with the cards, tasks are expected to be numbered from 0 up to Max without gaps, and
        // Max itself needs no entry.
        for (std::int32_t value = 0; value < static_cast<std::int32_t>(DailyTask::Max); ++value) {
            const DailyTask task = static_cast<DailyTask>(value);
            if (!seen.contains(task))
                Fail(DAILY_TASKS_FILE, fmt::format("no entry for Task {}", ToString(task)));
        }
    }

    // Reads one of a tier's two reward lists. A reward's position is its step, so the length must
    // match exactly; this also keeps the index into BATTLE_PASS_LEVELS below the step count.
    static std::vector<BattlePassReward> ReadTrack(Fields& owner, const char* key) {
        const Json& list = owner.List(key);
        if (list.size() != static_cast<std::size_t>(CatalogueLoader::BATTLE_PASS_STEP_COUNT)) {
            owner.Fail(fmt::format("field '{}' must hold {} rewards, found {}", key,
                                   CatalogueLoader::BATTLE_PASS_STEP_COUNT, list.size()));
        }
        std::vector<BattlePassReward> track;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], fmt::format("{}: {} reward {}", owner.Where(), key, i + 1));
            BattlePassReward reward;
            reward.RewardType = f.Enum<BattlePassRewardType>("RewardType");
            reward.UnlockType = f.Enum<BattlePassUnlockType>("UnlockType", BattlePassUnlockType::None);
            // Zero is let through here because an unlock may need no amount. Rewards that do need
            // one are checked further down, once the type is known.
            reward.Count = f.Big("Count", Bound::NonNegative, BigNumber());
            const std::int32_t threshold = CatalogueLoader::BATTLE_PASS_LEVELS[i];
            // Level is optional and fixed by the position: left out, it takes the step's
            // threshold; written, it must equal it. It can therefore label a step in the file but
            // cannot move it.
            reward.Level = f.Int("Level", Bound::Positive, threshold);
            f.Finish();
            if (reward.Level != threshold) {
                f.Fail(fmt::format("field 'Level' must be {}, the threshold of step {}", threshold, i + 1));
            }
            // RewardType and UnlockType have to agree: Unlock needs a type other than None, and
            // other rewards must leave it at None. The Tier check below relies on this and so does
            // not test RewardType again.
            const bool isUnlock = reward.RewardType == BattlePassRewardType::Unlock;
            if (isUnlock && reward.UnlockType == BattlePassUnlockType::None) {
                f.Fail("an Unlock reward needs an UnlockType");
            }
            if (!isUnlock && reward.UnlockType != BattlePassUnlockType::None) {
                f.Fail(fmt::format("a {} reward takes no UnlockType", ToString(reward.RewardType)));
            }
            if (!isUnlock && reward.Count.Sign() <= 0) f.Fail("field 'Count' must be a positive number");
            // Flooring changes a number with a fraction, so 2.5 becomes 2 and is refused while 3
            // stays 3. Other reward types may have fractional counts.
            if (reward.RewardType == BattlePassRewardType::Gem && reward.Count.Floor() != reward.Count) {
                f.Fail("field 'Count' must be a whole number of gems");
            }
            // For a Tier unlock, Count is not an amount but the number of the tier to unlock, so
            // it has to be whole and between 1 and TIER_COUNT.
            if (reward.UnlockType == BattlePassUnlockType::Tier &&
                (reward.Count.Floor() != reward.Count || reward.Count < BigNumber(1) ||
                 reward.Count > BigNumber(CatalogueLoader::TIER_COUNT))) {
                f.Fail(fmt::format("field 'Count' of a Tier unlock must be a tier from 1 to {}",
                                   CatalogueLoader::TIER_COUNT));
            }
            track.push_back(reward);
        }
        return track;
    }

    void ReadBattlePass() {
        const Json root = Open(BATTLE_PASS_FILE);
        Fields top(root, BATTLE_PASS_FILE);
        const Json& list = top.List("BattlePassRewardDatas");
        top.Finish();
        ExpectCount(BATTLE_PASS_FILE, list, CatalogueLoader::TIER_COUNT, "one per tier");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields f(list[i], EntryWhere(BATTLE_PASS_FILE, i));
            f.Label(fmt::format("Tier {}", i + 1));
            BattlePassRewardData data;
            // Both tracks go through the same checks and have the same length, so step i of one
            // corresponds to step i of the other.
            data.DefaultPassRewards = ReadTrack(f, "DefaultPassRewards");
            data.BattlePassRewards = ReadTrack(f, "BattlePassRewards");
            f.Finish();
            out_.BattlePassRewardDatas.push_back(std::move(data));
        }
    }

    void ReadAssets() {
        const Json root = Open(ASSETS_FILE, true);
        // The root is itself the record here, so its Finish has to wait until the badges, the
        // leagues and all the sprites below are read.
        Fields f(root, ASSETS_FILE);
        out_.BadgeSprites = f.Texts("BadgeSprites", true);
        const Json& leagues = f.List("Leagues");
        ExpectCount(ASSETS_FILE, leagues, CatalogueLoader::LEAGUE_COUNT,
                    "one per tournament league in 'Leagues'");
        for (std::size_t i = 0; i < leagues.size(); ++i) {
            Fields league(leagues[i], EntryWhere(ASSETS_FILE, "Leagues", i));
            // Name, sprite and colour go into three separate lists that share one index. Pushing
            // all three in each pass keeps them aligned; league i is element i of each.
            out_.LeagueNames.push_back(league.Text("Name", true));
            out_.LeagueSprites.push_back(league.Text("Sprite", true));
            out_.LeagueColors.push_back(league.Color("Color"));
            league.Finish();
        }
        // Pairs each JSON key with the Catalogue member it fills. A new sprite needs a row here,
        // otherwise its field in the file is refused as unknown; with a row, the field becomes
        // compulsory.
        const std::pair<const char*, std::string Catalogue::*> sprites[] = {
            {"SquareColliderTemplate", &Catalogue::SquareColliderTemplate},
            {"DefaultButtonSprite", &Catalogue::DefaultButtonSprite},
            {"PressedButtonSprite", &Catalogue::PressedButtonSprite},
            {"DisabledButtonSprite", &Catalogue::DisabledButtonSprite},
            {"TwoButtonSprite", &Catalogue::TwoButtonSprite},
            {"BlueButtonSprite", &Catalogue::BlueButtonSprite},
            {"BluePressedButtonSprite", &Catalogue::BluePressedButtonSprite},
            {"PotionSprite", &Catalogue::PotionSprite},
            {"CrownSprite", &Catalogue::CrownSprite},
            {"GemSprite", &Catalogue::GemSprite},
            {"CardSprite", &Catalogue::CardSprite},
            {"EventSprite", &Catalogue::EventSprite},
            {"GemTextSprite", &Catalogue::GemTextSprite},
            {"CrownTextSprite", &Catalogue::CrownTextSprite},
            {"PotionTextSprite", &Catalogue::PotionTextSprite},
        };
        // out_.*member picks the member through its pointer, so one line serves the whole table.
        for (const auto& [key, member] : sprites) out_.*member = f.Text(key, true);
        f.Finish();
    }

    const std::map<std::string, std::string>& texts_;
    Catalogue& out_;
    std::map<std::int32_t, std::size_t> unitIndex_;  // UnitId -> position in UnitDatas
};

}  // namespace

const std::vector<std::string>& CatalogueLoader::FileNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The list must hold each file that Reader opens, or loading from a directory fails
    // with "the file is missing". Its order decides which absent file is named first.
    static const std::vector<std::string> names = {
        UNITS_FILE,    EPISODES_FILE, DUNGEON_FILE,     TIERS_FILE,       EVENTS_FILE, CARDS_FILE,
        WORKSHOP_FILE, POTIONS_FILE,  DAILY_TASKS_FILE, BATTLE_PASS_FILE, ASSETS_FILE};
    return names;
}

// Collects all the texts before any is parsed, so an unreadable file is reported ahead of faults
// in the contents of others. On failure out is left as it was and error holds the reason.
bool CatalogueLoader::LoadDirectory(const std::filesystem::path& catalogueDir, Catalogue& out,
                                    std::string& error) {
    std::map<std::string, std::string> texts;
    for (const std::string& name : FileNames()) {
        const std::filesystem::path path = catalogueDir / name;
        platform::OutsideFile file = platform::ReadOutsideFile(path, MAX_FILE_BYTES);
        // Checked before the general failure so that an absent file gets a plainer message. Both
        // messages give the full path, which shows the directory that was searched.
        if (file.Problem == platform::OutsideFileProblem::Missing) {
            error = fmt::format("{}: the file is missing ({})", name, path.string());
            return false;
        }
        if (!file) {
            error = fmt::format("{}: cannot be read ({}: {})", name, path.string(), file.Reason);
            return false;
        }
        texts[name] = std::move(file.Text);
    }
    return LoadTexts(texts, out, error);
}

// The texts are keyed by the names in FileNames, so a catalogue can be loaded without touching the
// disk. Texts under other names are ignored. error is written on failure and not cleared on
// success, so go by the returned bool.
bool CatalogueLoader::LoadTexts(const std::map<std::string, std::string>& texts, Catalogue& out,
                                std::string& error) {
    try {
        // A separate Catalogue takes the partial results. out is replaced after the last check, so
        // a failed load leaves the caller's previous catalogue whole.
        Catalogue catalogue;
        Reader(texts, catalogue).ReadAll();
        out = std::move(catalogue);
        return true;
    } catch (const LoadError& e) {
        error = e.Message;
    } catch (const std::exception& e) {
        // Every check above is meant to come first; this is the last guard against a crash.
        error = fmt::format("catalogue: unreadable content ({})", e.what());
    }
    return false;
}

}  // namespace game
