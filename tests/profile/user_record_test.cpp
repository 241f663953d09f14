// The stored text of the player record: its members and forms, reading older, partial and damaged texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "profile/user_json.h"
#include "profile_fixture.h"

namespace {

using game::User;
using nlohmann::json;
using nlohmann::ordered_json;
using profile_test::PopulatedUser;

// Existing saves are read by these names: renaming a member silently drops it from every save.
const std::vector<std::string> STORED_MEMBERS = {
    "UserId",
    "AuthId",
    "Nickname",
    "Email",
    "Gold",
    "SessionCount",
    "Level",
    "SyncVersion",
    "IsFirstSession",
    "FirstOpenVersion",
    "IsRateUsSubmitted",
    "AdRevenue",
    "IsTrackingAllowed",
    "HasConsentIOS14",
    "RegisterTime",
    "IsUserInGame",
    "LastSyncedTime",
    "InterstitialCount",
    "RewardedCount",
    "TotalRevenue",
    "IAPRevenue",
    "IsPayingUser",
    "SessionEndTime",
    "IsRemoteConfigFetchedInFirstSession",
    "Gem",
    "IsRemoteConfigCached",
    "IsStarterPackBought",
    "IsEpicPackBought",
    "IsRemoveAdsBought",
    "IsGameSpeedBought",
    "IsGameSpeedX3Bought",
    "Crown",
    "WorkshopLevelDictionary",
    "UnlockedWorkshopGroups",
    "RunCount",
    "CardCountDictionary",
    "SelectedCardList",
    "UnlockedSlotCount",
    "HighestEpisode",
    "CurrentEpisode",
    "EpisodeHighestLevels",
    "EpisodeAttemptCounts",
    "GameSpeedRemainingTime",
    "IsRateUsEpisode2Requested",
    "IsRateUsLevel15Requested",
    "IsRateUsEpisode1Requested",
    "RewardedGemWatchCount",
    "DailyFreeGemClaimTime",
    "IsWorkshopTutorialCompleted",
    "IsCardTutorialCompleted",
    "IsUnitTutorialCompleted",
    "IsEventsTutorialCompleted",
    "DailyTaskStartTime",
    "FinishedDailyTaskCount",
    "DailyTasks",
    "DailyTaskProgresses",
    "Ticket",
    "EventDungeonLevel",
    "EventBossLevel",
    "HasEventBossFreeJoin",
    "HasEventDungeonFreeJoin",
    "HasTournamentFreeJoin",
    "LastJoinedEventBossId",
    "LastJoinedEventDungeonId",
    "HighestEventBossTier",
    "HighestEventDungeonTier",
    "CurrentEventBossTier",
    "CurrentEventDungeonTier",
    "HighestEventDungeonLevels",
    "HighestEventBossLevels",
    "Potion",
    "PotionUpgradeLevelsDictionary",
    "TournamentId",
    "TournamentLeague",
    "TournamentWave",
    "HighestTournamentWave",
    "TournamentFinishTime",
    "IsNicknameSet",
    "HighestTier",
    "CurrentTier",
    "TierHighestLevels",
    "TierAttemptCounts",
    "DefaultPassClaims",
    "BattlePassClaims",
    "IsGoldBattlePassBought",
    "IsDiamondBattlePassBought",
    "IsTournamentUnlocked",
    "IsDungeonEventUnlocked",
    "IsBossEventUnlocked",
    "IsCardPageUnlocked",
    "IsWorkshopPageUnlocked",
    "CrownMultiplierRemainingTime",
    "IsFxEnabled",
    "RetentionDay",
    "DiscountDay",
    "LastDiscountIndex",
    "LastDiscountDate",
    "SelectedBadgeIndex",
};

// Takes an ordered_json on purpose: a plain json object keeps its members sorted by name, so the
// order in which they were written would be lost before it could be compared.
std::vector<std::string> KeysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// The whole list of names is compared as one vector, so a missing, an added and a moved member all
// fail here. A new member therefore needs its name in STORED_MEMBERS, at the place where the
// writer puts it.
TEST(UserRecord, StoredTextListsEveryMemberInOrderWithItsDefault) {
    const ordered_json stored = game::WriteUserJson(User{});
    EXPECT_EQ(KeysOf(stored), STORED_MEMBERS);

    // The defaults that differ from zero, false and empty.
    const json expected = json::parse(R"({
        "Level": 1, "SyncVersion": 1, "FirstOpenVersion": 30, "HasConsentIOS14": true, "RegisterTime": -1,
        "LastSyncedTime": -1, "SessionEndTime": -1, "SelectedCardList": ["None"], "UnlockedSlotCount": 1,
        "HighestEpisode": 1, "CurrentEpisode": 1, "EpisodeHighestLevels": [1], "EpisodeAttemptCounts": [0],
        "DailyFreeGemClaimTime": -1, "DailyTaskStartTime": -1, "HasTournamentFreeJoin": true,
        "HighestEventBossTier": 1, "HighestEventDungeonTier": 1, "CurrentEventBossTier": 1,
        "CurrentEventDungeonTier": 1, "HighestEventDungeonLevels": [0], "HighestEventBossLevels": [0],
        "TournamentWave": 1, "TournamentFinishTime": -1, "HighestTier": 1, "CurrentTier": 1,
        "TierHighestLevels": [0], "TierAttemptCounts": [1], "IsFxEnabled": true, "LastDiscountIndex": -1,
        "SelectedBadgeIndex": -1, "Nickname": "", "Crown": {"mantissa": 0.0, "exponent": 0},
        "WorkshopLevelDictionary": {"_serializedList": []}, "DailyTasks": [], "DailyTaskProgresses": []
    })");
    // Going through text and into a sorted json makes the comparison below independent of member
    // order, and lets a number match by value, so that 0 and 0.0 count as equal.
    const json plain = json::parse(stored.dump());
    // Walks the expected members, not the stored ones: a new member whose default is not zero,
    // false or empty has to be added to the text above to be compared here.
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(plain.at(key), value) << key;

    const json& tiers = plain.at("BattlePassClaims").at("Tiers");
    ASSERT_EQ(tiers.size(), 13u);
    // The pair of a string and a value makes nlohmann build the object {"RewardsClaimed": [...]},
    // so the equality also fails if a tier gains a second member. Each tier has 23 steps, all open
    // in a new record.
    for (const json& tier : tiers) EXPECT_EQ(tier, json({{"RewardsClaimed", std::vector<bool>(23, false)}}));
}

// A dictionary is stored as a list of Key and Value pairs under "_serializedList", not as a JSON
// object with one member per key. Arrays compare by position, so the order of the pairs is checked
// as well: by bytes, with "Å" after the ASCII letters.
TEST(UserRecord, NestedValuesHaveTheirStoredForms) {
    const json stored = json::parse(game::WriteUserText(PopulatedUser()));
    EXPECT_EQ(stored.at("WorkshopLevelDictionary"), json::parse(R"({"_serializedList": [
        {"Key": "Armor", "Value": 2}, {"Key": "CrownIncome", "Value": 4},
        {"Key": "Åsgard", "Value": -1}]})"));
    // This exponent does not fit in 32 bits, so narrowing it anywhere on the way to the text would
    // show here.
    EXPECT_EQ(stored.at("Potion"), json::parse(R"({"mantissa": 9.75, "exponent": 1234567890123})"));
    EXPECT_EQ(stored.at("DailyTaskProgresses").at(1), json::parse(R"({"CurrentValue": {"mantissa": 3.0,
        "exponent": 0}, "TargetValue": {"mantissa": 5.0, "exponent": 0}, "IsClaimed": true})"));
    // Tier 0 step 0 and tier 12 step 22 are the opposite corners of the 13 by 23 grid, and tier 3
    // step 11 of the other pass lies inside it. An index swapped or off by one would miss at least
    // one of them.
    const json& claims = stored.at("DefaultPassClaims").at("Tiers");
    EXPECT_TRUE(claims.at(0).at("RewardsClaimed").at(0).get<bool>());
    EXPECT_TRUE(claims.at(12).at("RewardsClaimed").at(22).get<bool>());
    EXPECT_TRUE(stored.at("BattlePassClaims").at("Tiers").at(3).at("RewardsClaimed").at(11).get<bool>());
    // Member order inside nested records is part of the text too.
    const ordered_json ordered = ordered_json::parse(game::WriteUserText(PopulatedUser()));
    // Parsed as a plain json, "exponent" would come before "mantissa" whatever the writer did,
    // hence the ordered parse above.
    EXPECT_EQ(KeysOf(ordered.at("Crown")), (std::vector<std::string>{"mantissa", "exponent"}));
    EXPECT_EQ(KeysOf(ordered.at("DailyTaskProgresses").at(0)),
              (std::vector<std::string>{"CurrentValue", "TargetValue", "IsClaimed"}));
}

// The round trip proves something about a member only if the fixture gives it a value other than
// its default. A member the reader forgot would otherwise come back as its default and still
// compare equal, so the fixture is checked first.
TEST(UserRecord, AFullyPopulatedRecordSurvivesTextAndBack) {
    const User populated = PopulatedUser();
    const json defaults = json::parse(game::WriteUserText(User{}));
    const json filled = json::parse(game::WriteUserText(populated));
    // When a member is added to the record, this loop fails until PopulatedUser gives it a value
    // of its own.
    for (const std::string& name : STORED_MEMBERS) {
        EXPECT_NE(filled.at(name), defaults.at(name)) << name << " is not populated, so nothing checks it";
    }

    const std::string text = game::WriteUserText(populated);
    const auto read = game::ReadUserText(text);
    ASSERT_TRUE(read.has_value());
    // Comparing the records covers what their equality looks at; comparing the texts on the next
    // line also covers member order and the form of each number.
    EXPECT_EQ(*read, populated);
    EXPECT_EQ(game::WriteUserText(*read), text);
}

TEST(UserRecord, ReadingKeepsTheDefaultsOfMembersNotInTheText) {
    // A record from an early build: a few members, one the game no longer knows.
    const auto read = game::ReadUserText(R"({"Gold": 40, "Level": 7, "RetiredMember": [1, 2]})");
    ASSERT_TRUE(read.has_value());
    // Built from a default User, so the comparison covers each member the text does not name, and
    // shows that the unknown one was skipped without spoiling its neighbours.
    User expected;
    expected.Gold = 40;
    expected.Level = 7;
    EXPECT_EQ(*read, expected);
}

// Each case puts one bad value beside a good Level of 7. The level must still arrive, which shows
// that a bad member costs only itself and not the rest of the record.
TEST(UserRecord, AMemberOfTheWrongTypeKeepsItsDefaultAndIsLoggedOnce) {
    struct Case {
        const char* member;
        // Raw JSON that is pasted into the text, so a string has to bring its own quotes.
        const char* value;
    };
    // The whole-number rows cover a string, a fraction, and values just outside 32 bits:
    // -2147483649 is one below the lowest. A list or dictionary of plain values is dropped whole
    // for one bad entry, so [1, "2"] does not leave [1] behind. A number is not taken as a bool,
    // nor a bool as a number.
    const Case cases[] = {
        {"Gold", R"("12")"},
        {"Gold", "12.5"},
        {"Gold", "3000000000"},
        {"Gold", "-2147483649"},
        {"IsFxEnabled", "1"},
        {"Nickname", "5"},
        {"AdRevenue", R"("0.5")"},
        {"AdRevenue", "true"},
        {"Crown", R"({"mantissa": "2", "exponent": 1})"},
        {"Crown", "25"},
        {"TierHighestLevels", R"([1, "2"])"},
        {"TierHighestLevels", R"({"0": 1})"},
        {"SelectedCardList", "[1]"},
        {"WorkshopLevelDictionary", R"({"_serializedList": [{"Key": 1, "Value": 2}]})"},
        {"WorkshopLevelDictionary", R"({"_serializedList": [{"Key": "a", "Value": 0.5}]})"},
        {"WorkshopLevelDictionary", R"({"Armor": 2})"},
        {"DailyTaskProgresses", R"([{"IsClaimed": true}, 7])"},
        {"DefaultPassClaims", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        engine::LogCapture log;
        // For the first case this gives {"Level": 7, "Gold": "12"}.
        const auto read =
            game::ReadUserText(std::string(R"({"Level": 7, ")") + c.member + "\": " + c.value + "}");
        ASSERT_TRUE(read.has_value());
        User expected;
        expected.Level = 7;
        EXPECT_EQ(*read, expected);
        // Two counts are needed: this one catches a second warning for the same fault, for
        // instance one from the entry and one from the list around it, and the next one checks
        // that the line names the member in quotes.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(std::string("'") + c.member + "'"), 1);
    }
}

// Values of the right type that the game can never have written: each keeps its default with one line.
TEST(UserRecord, AValueOutsideWhatTheGameCanReachKeepsItsDefaultAndIsLoggedOnce) {
    struct Case {
        const char* text;
        const char* member;  // logged and at its default; nullptr: the text is taken as it is
    };
    // The rows fix the range from both sides: a highest episode of 1000 is taken and 1001 is not,
    // and the current episode may equal the highest but not pass it. A text without HighestEpisode
    // is judged against its default of 1. In the second row the 5 has to survive although the
    // other member is refused.
    const Case cases[] = {
        {R"({"CurrentEpisode": 1000})", "CurrentEpisode"},  // above the highest episode reached (1)
        {R"({"HighestEpisode": 5, "CurrentEpisode": 2147483647})", "CurrentEpisode"},
        {R"({"HighestEpisode": 5, "CurrentEpisode": 0})", "CurrentEpisode"},
        {R"({"HighestEpisode": 2147483647})", "HighestEpisode"},
        {R"({"HighestEpisode": 1001, "CurrentEpisode": 1})", "HighestEpisode"},
        {R"({"HighestEpisode": -3})", "HighestEpisode"},
        {R"({"Crown": {"mantissa": -2, "exponent": 3}})", "Crown"},
        {R"({"Potion": {"mantissa": -1, "exponent": 0}})", "Potion"},
        // An exponent no double of the text can hold reads as the big number's saturated top.
        {R"({"Crown": {"mantissa": 1, "exponent": 1e300}})", "Crown"},
        {R"({"Potion": {"mantissa": 5, "exponent": 18446744073709551615}})", "Potion"},
        {R"({"HighestEpisode": 1000, "CurrentEpisode": 1000})", nullptr},
        {R"({"Crown": {"mantissa": 0, "exponent": 0}, "Potion": {"mantissa": 9.5, "exponent": 400}})",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        const auto read = game::ReadUserText(c.text);
        ASSERT_TRUE(read.has_value());
        // This variable hides the json alias for the rest of the loop body, which is why the type
        // is spelled out as nlohmann::json below.
        const auto json = nlohmann::json::parse(c.text);
        const nlohmann::json written = nlohmann::json::parse(game::WriteUserText(*read));
        const nlohmann::json defaults = nlohmann::json::parse(game::WriteUserText(User{}));
        // Compares the written form, so members can be looked up by the names used in the case.
        // Accepted big numbers are objects and pass through neither branch; for them the check is
        // that no warning is logged.
        for (const auto& [name, value] : json.items()) {
            if (c.member && name == c.member) {
                EXPECT_EQ(written.at(name), defaults.at(name)) << name;
            } else if (value.is_number_integer()) {
                EXPECT_EQ(written.at(name), value) << name << " is sound and taken";
            }
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.member ? 1 : 0)
            << testing::PrintToString(log.Lines());
        if (c.member) {
            EXPECT_EQ(log.Count(std::string("'") + c.member + "'"), 1);
        }
    }
}

// Records inside a record are repaired at a finer grain than lists of plain values: the faulty
// field or tier goes back to its default, while its neighbours keep what was read.
TEST(UserRecord, NestedRecordsLoseOnlyTheirBadParts) {
    engine::LogCapture log;
    const auto read = game::ReadUserText(R"({
        "DailyTaskProgresses": [{"CurrentValue": {"mantissa": 4, "exponent": 0}, "TargetValue": "x"}],
        "BattlePassClaims": {"Tiers": [{"RewardsClaimed": [true]}, 5, {"RewardsClaimed": [false, 1]},
                                       {"RewardsClaimed": [false, true]}]}
    })");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->DailyTaskProgresses.size(), 1u);
    // The current value of 4 survives, the target falls back to its default because "x" is not a
    // big number, and the absent IsClaimed stays false.
    EXPECT_EQ(read->DailyTaskProgresses[0], (game::DailyTaskProgressData{game::BigNumber(4), {}, false}));
    game::BattlePassModel claims;
    claims.ClaimReward(1, 0);  // a short list claims its first steps, the rest stay open
    // ClaimReward counts tiers from 1 and steps from 0, so this is the second flag of the fourth
    // entry in the list. The two bad entries before it still take up their places; skipping them
    // would move this claim down to a lower tier.
    claims.ClaimReward(4, 1);
    EXPECT_EQ(read->BattlePassClaims, claims);
    // Three bad parts, three warnings: neither the nine tiers missing from the list nor the absent
    // IsClaimed counts as a fault.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    // The logged path leads to the innermost bad part, with list positions counted from 0, unlike
    // the tier numbers of ClaimReward.
    EXPECT_EQ(log.Count("'DailyTaskProgresses[0].TargetValue'"), 1);
    EXPECT_EQ(log.Count("'BattlePassClaims.Tiers[1]'"), 1);
    EXPECT_EQ(log.Count("'BattlePassClaims.Tiers[2].RewardsClaimed'"), 1);
}

// The counterpart of the wrong-type test: what matters is the value and not how it is spelled, so
// 12.0 and 1.2e1 are whole numbers where 12.5 is not.
TEST(UserRecord, NumbersMayBeWrittenInAnyJsonForm) {
    struct Case {
        const char* text;
        User expected;
    };
    // Makes an expected record out of a default one and a single change, so each case states only
    // what should differ.
    auto with = [](auto change) {
        User u;
        change(u);
        return u;
    };
    // The lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648 alone
    // does not fit an int. An exponent of 2.9 is cut to 2, not rounded to 3: 25 times 10 to the
    // 2nd is 2500. A null leaves the member at its default.
    const Case cases[] = {
        {R"({"Gold": 12.0})", with([](User& u) { u.Gold = 12; })},
        {R"({"Gold": 1.2e1})", with([](User& u) { u.Gold = 12; })},
        {R"({"Gold": -2147483648})", with([](User& u) { u.Gold = -2147483647 - 1; })},
        {R"({"AdRevenue": 3})", with([](User& u) { u.AdRevenue = 3.0; })},
        {R"({"Crown": {"mantissa": 25, "exponent": 2.9}})",
         with([](User& u) { u.Crown = game::BigNumber(2500); })},
        {R"({"Nickname": null})", User{}},
        {R"({"CardCountDictionary": {"_serializedList": [{"Key": "a", "Value": 1},
                                                           {"Key": "a", "Value": 2}]}})",
         with([](User& u) {
             // Two entries share the key "a", and the later one wins.
             u.CardCountDictionary = {{"a", 2}};
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = game::ReadUserText(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.expected);
    }
}

// A nickname can hold bytes that JSON text cannot carry. Writing must still succeed and the result
// must be readable, at the price of the bad bytes.
TEST(UserRecord, AnyTextInAStringMemberStillGivesAReadableRecord) {
    struct Case {
        const char* name;
        std::string nickname;
        // The same as the nickname where that is sound UTF-8; otherwise with U+FFFD, the bytes EF
        // BF BD, in place of the bad byte.
        std::string readBack;
    };
    // The byte FF occurs nowhere in UTF-8, and C3 opens a two-byte character whose second byte is
    // missing here. With its default settings nlohmann's dump throws on both, so these rows need a
    // writer that replaces such bytes.
    const Case cases[] = {
        {"control characters", "a\x01b\tc\n", "a\x01b\tc\n"},
        {"quotes and backslashes", "\"\\\"", "\"\\\""},
        {"four-byte characters", "\xF0\x9F\x9B\xA1", "\xF0\x9F\x9B\xA1"},
        {"a byte that is not UTF-8", "ab\xFF", "ab\xEF\xBF\xBD"},
        {"a character cut short", "ab\xC3", "ab\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User record;
        record.Nickname = c.nickname;
        const auto read = game::ReadUserText(game::WriteUserText(record));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Nickname, c.readBack);
    }
}

// Random and damaged texts: the reader never crashes, a text that is not a JSON object gives no record (so
// the load starts a default one), and whatever it does read is written back and read again unchanged.
TEST(UserRecord, RandomAndDamagedTextsNeverBreakTheReader) {
    // The seed is fixed and the standard defines this generator's output, so each run draws the
    // same texts and a failing case number can be found again. The draws use a plain remainder
    // because the results of the standard distributions differ between libraries.
    std::mt19937_64 rng(20240917);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::string valid = game::WriteUserText(PopulatedUser());
    const json validJson = json::parse(valid);
    // Names from the real record and bits of syntax let random sequences get further into the
    // reader than random bytes do. Among them are numbers too large for a double, an integer one
    // above the signed 64-bit maximum, half of a surrogate pair and a byte that is not UTF-8.
    const std::vector<std::string> tokens = {"{",
                                             "}",
                                             "[",
                                             "]",
                                             ":",
                                             ",",
                                             "\"Gold\"",
                                             "\"Crown\"",
                                             "\"TierHighestLevels\"",
                                             "\"_serializedList\"",
                                             "\"Key\"",
                                             "\"Value\"",
                                             "\"Tiers\"",
                                             "\"RewardsClaimed\"",
                                             "\"mantissa\"",
                                             "\"exponent\"",
                                             "0",
                                             "-1",
                                             "1e999",
                                             "-1e999",
                                             "0.5",
                                             "9223372036854775808",
                                             "\"x\"",
                                             "true",
                                             "null",
                                             "\"\\ud800\"",
                                             "\xff",
                                             " "};
    // Each of these is sound JSON, so a text holding them still parses as an object; the trouble
    // lies in their type, size or missing parts, which the reader has to settle member by member.
    const std::vector<json> oddValues = {
        json("text"),
        json(1e308),
        json(-0.0),
        json(18446744073709551615ull),
        json::array(),
        json::object(),
        json::array({json::array({json::array()})}),
        json::parse(R"({"_serializedList": [{"Key": "k"}]})"),
        json::parse(R"({"mantissa": 1e308, "exponent": 9223372036854775807})"),
        json(nullptr),
        json(true)};

    // Lengths run from 0 to 63, and zero bytes may occur, which a std::string carries like any
    // others.
    auto randomBytes = [&] {
        std::string text(below(64), '\0');
        for (char& c : text) c = static_cast<char>(rng());
        return text;
    };
    auto randomTokens = [&] {
        std::string text;
        for (std::size_t n = below(40); n > 0; --n) text += tokens[below(tokens.size())];
        return text;
    };
    // One to four small injuries to a good text: a byte overwritten, a piece removed, a token put
    // in, or the end cut off. Much of the text stays intact, so the damage can sit deep inside it.
    auto mutated = [&] {
        std::string text = valid;
        for (std::size_t n = 1 + below(4); n > 0; --n) {
            const std::size_t at = below(text.size());
            switch (below(4)) {
                case 0:
                    text[at] = static_cast<char>(rng());
                    break;
                case 1:
                    text.erase(at, below(20));
                    break;
                case 2:
                    text.insert(at, tokens[below(tokens.size())]);
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        return text;
    };
    // Gives one to three members a value from the odd list. The record is a sorted json, so the
    // text also names its members alphabetically, and the reader cannot lean on the order the
    // writer uses.
    auto retyped = [&] {
        json record = validJson;
        for (std::size_t n = 1 + below(3); n > 0; --n) {
            auto member = record.begin();
            std::advance(member, static_cast<long>(below(record.size())));
            *member = oddValues[below(oddValues.size())];
        }
        return record.dump();
    };
    // At least 20000 open brackets that are never closed. A parser that calls itself for each
    // level would need as many stack frames.
    auto deep = [&] { return std::string(20000 + below(20000), '[') + "1"; };

    // One engine serves all the cases; its preferences hold the text for the load through the
    // store.
    engine::Engine engine;
    // The remainder by 9 shares out the kinds: two parts bytes, two parts tokens, three parts
    // mutated, one part retyped, and a last part of tokens in which every tenth text is a deep one
    // (8, 98, 188 and so on).
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        switch (i % 9) {
            case 0:
            case 1:
                text = randomBytes();
                break;
            case 2:
            case 3:
                text = randomTokens();
                break;
            case 4:
            case 5:
            case 6:
                text = mutated();
                break;
            case 7:
                text = retyped();
                break;
            default:
                text = i % 90 == 8 ? deep() : randomTokens();
                break;
        }
        SCOPED_TRACE("case " + std::to_string(i));
        // The yardstick is nlohmann's own parser with exceptions turned off. For a broken text it
        // returns a discarded value, which is not an object, so broken texts and sound non-objects
        // take the same branch below.
        const json parsed = json::parse(text, nullptr, false);
        const auto read = game::ReadUserText(text);
        if (!parsed.is_object()) {
            ASSERT_FALSE(read.has_value());
            // Through the store, with a hash that matches, and without one (as a legacy text).
            game::UserSave::StoreText(engine.Prefs(), text);
            ASSERT_EQ(game::UserSave::Load(engine.Prefs()), User{});
            engine.Prefs().DeleteKey(game::UserSave::USER_HASH_KEY);
            ASSERT_EQ(game::UserSave::Load(engine.Prefs()), User{});
            continue;
        }
        ASSERT_TRUE(read.has_value());
        // The input may hold values that are dropped or changed on reading, so the round trip
        // starts from the record that was read and not from the text. From there on nothing may
        // change any more.
        const std::string again = game::WriteUserText(*read);
        const auto reread = game::ReadUserText(again);
        ASSERT_TRUE(reread.has_value());
        ASSERT_EQ(*reread, *read);
        ASSERT_EQ(game::WriteUserText(*reread), again);
    }
}

}  // namespace
