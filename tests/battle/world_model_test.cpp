// The level-save record: its stored form, reading it back, and what a record must hold to be resumed.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "battle/world_model.h"
#include "engine/random.h"

namespace {

using game::BigNumber;
using game::UpgradeType;
using game::WorldModel;

TEST(WorldModelStoredForm, ANewRecordHasOneWarriorAtLevelOneAndNothingElse) {
    engine::Random::InitState(11);
    const WorldModel model = WorldModel::Create();
    // The run id has the form of a version 4 UUID: the third group starts with 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(
        std::regex_match(model.RunId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                                 "[0-9a-f]{12}")))
        << model.RunId;
    EXPECT_NE(WorldModel::Create().RunId, model.RunId);

    // Key order is part of the text the hash signs, so the whole text is compared.
    EXPECT_EQ(
        model.ToJsonText(),
        R"({"UnitModels":[{"UnitId":0,"UpgradeLevels":[0,0,0,0],"UnitHPs":{"_serializedList":[]},)"
        R"("DeadCount":0}],"Gold":{"mantissa":0.0,"exponent":0},"LastBallOrders":[],)"
        R"("LastBallOrderIndex":0,"DamageDictionary":{"_serializedList":[]},"UnitOrders":[0],"Level":1,)"
        R"("RunId":")" +
            model.RunId + R"(","RewardedWatchCount":0})");
}

TEST(WorldModelStoredForm, AFilledRecordReadsBackEqualWithItsDictionaryOrder) {
    WorldModel model = WorldModel::Create();
    model.AddUnitId(3);
    model.AddUnitId(1);
    // Together with the one death below this is a valid army: 2 bought - 1 dead + 1 = 2 living
    // units. A DeadCount above what the levels allow would be rejected on reading.
    model.IncreaseUnitUpgradeLevel(3, UpgradeType::Unit, 2);
    model.IncreaseUnitUpgradeLevel(3, UpgradeType::AttackSpeed, 5);
    model.GetUnitModel(3)->DeadCount = 1;
    // Character ids are clock ticks, far beyond what a double holds exactly; the order is not sorted.
    model.GetUnitModel(3)->UnitHPs.Set(638412345678901234, BigNumber(0.25));
    model.GetUnitModel(3)->UnitHPs.Set(12, BigNumber(1));
    model.Gold = BigNumber(1.5, 40);
    model.LastBallOrders = {4, 2};
    model.LastBallOrderIndex = 3;
    // Key 3 goes in before key 0, so a reader or writer that sorted its keys would be noticed.
    model.DamageDictionary.Set(3, BigNumber(9000));
    model.DamageDictionary.Set(0, BigNumber(7.25));
    model.Level = 17;
    model.RewardedWatchCount = 2;

    std::string error;
    const std::optional<WorldModel> read = WorldModel::FromJsonText(model.ToJsonText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, model);
    // Doubles of this size are 128 apart and this id is not a multiple of 128, so passing through
    // a double would change it. Being the larger key in first place, it also shows that insertion
    // order is kept.
    EXPECT_EQ(read->GetUnitModel(3)->UnitHPs.Entries().front().first, 638412345678901234);
    EXPECT_EQ(read->DamageDictionary.Entries().front().first, 3);
}

TEST(WorldModelStoredForm, MembersLeftOutKeepTheValuesOfANewRecord) {
    std::string error;
    // Level and RunId are taken from the text, the unknown member is ignored, and the rest comes
    // from a new record: one warrior and UnitOrders holding just 0.
    const std::optional<WorldModel> read =
        WorldModel::FromJsonText(R"({"Level":5,"RunId":"run","Extra":true})", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Level, 5);
    EXPECT_EQ(read->RunId, "run");
    EXPECT_EQ(read->UnitOrders, std::vector<std::int32_t>{0});
    ASSERT_EQ(read->UnitModels.size(), 1u);
    EXPECT_EQ(read->UnitModels[0].UnitCount(), 1);

    // A record without a run id still resumes, under a new one.
    const std::optional<WorldModel> unnamed = WorldModel::FromJsonText(R"({"RunId":""})", error);
    ASSERT_TRUE(unnamed) << error;
    // 32 hexadecimal digits and 4 hyphens, the length of a generated id.
    EXPECT_EQ(unnamed->RunId.size(), 36u);
}

TEST(WorldModelStoredForm, ATextTheGameWouldNotWriteIsRejectedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text is paired with a part of the message it must cause. Several sit right at a limit:
    // 4294967296 is 2^32, one more than 32 bits hold, and 10001 is one above the highest level.
    // With one extra unit bought there are 2 units, so 3 deaths do not fit, and 2 deaths fit but
    // leave nobody alive. A new case should hold a single fault, or another check may answer
    // first.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"Level\":1", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"Level":"3"})", "Level is not a whole number"},
        {R"({"Level":2.5})", "Level is not whole"},
        {R"({"Level":4294967296})", "Level is out of range"},
        {R"({"Level":0})", "Level 0 is below 1"},
        {R"({"RunId":7})", "RunId is not a string"},
        {R"({"Gold":"lots"})", "Gold is not a big number"},
        {R"({"Gold":{"mantissa":-1,"exponent":2}})", "Gold is negative"},
        {R"({"UnitModels":{}})", "UnitModels is not an array"},
        {R"({"UnitModels":[{"UnitId":7}],"UnitOrders":[7]})", "7 is not a unit kind of the army"},
        {R"({"UnitModels":[{"UnitId":-1}],"UnitOrders":[-1]})", "-1 is not a unit kind of the army"},
        {R"({"UnitModels":[{"UnitId":0},{"UnitId":0}],"UnitOrders":[0,0]})", "0 is in the army twice"},
        {R"({"UnitModels":[{"UnitId":0},{"UnitId":2}],"UnitOrders":[2,0]})", "UnitOrders do not match"},
        {R"({"UnitModels":[{"UpgradeLevels":[0,0,0]}]})", "does not hold four levels"},
        {R"({"UnitModels":[{"UpgradeLevels":[0,-1,0,0]}]})", "holds a negative level"},
        {R"({"UnitModels":[{"UpgradeLevels":[1,0,0,0],"DeadCount":3}]})", "DeadCount 3 does not fit 2"},
        {R"({"UnitModels":[{"UpgradeLevels":[2000000,0,0,0]}]})", "more than 1000"},
        {R"({"UnitModels":[{"UpgradeLevels":[0,2147483647,0,0]}]})", "holds level 2147483647, above 10000"},
        {R"({"UnitModels":[{"UpgradeLevels":[0,0,0,10001]}]})", "holds level 10001, above 10000"},
        {R"({"UnitModels":[],"UnitOrders":[]})", "UnitModels hold no living unit"},
        {R"({"UnitModels":[{"UpgradeLevels":[1,0,0,0],"DeadCount":2}]})", "UnitModels hold no living unit"},
        {R"({"Gold":{"mantissa":1,"exponent":1e300}})", "Gold is beyond any amount"},
        {R"({"UnitModels":[{"UnitHPs":[]}]})", "UnitHPs is not a dictionary"},
        {R"({"UnitModels":[{"UnitHPs":{"_serializedList":[{"Key":"a","Value":{"mantissa":1,"exponent":0}}]}}]})",
         "Key is not a whole number"},
        {R"({"UnitModels":[{"UnitHPs":{"_serializedList":[{"Key":1,"Value":{"mantissa":0,"exponent":0}}]}}]})",
         "holds a unit without health"},
        {R"({"DamageDictionary":{"_serializedList":[{"Key":1,"Value":{"mantissa":1,"exponent":0}},)"
         R"({"Key":1,"Value":{"mantissa":2,"exponent":0}}]}})",
         "Key repeats"},
        {R"({"DamageDictionary":{"_serializedList":[{"Key":4294967296,"Value":{"mantissa":1,"exponent":0}}]}})",
         "Key is out of range"},
        {R"({"LastBallOrders":[1,9]})", "offer 9"},
        {R"({"LastBallOrderIndex":-2})", "LastBallOrderIndex is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(WorldModel::FromJsonText(c.text, error));
        // Only a part of the message is looked for, so its wording around the reason may change
        // without breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WorldModelStoredForm, AHealthFractionAHairAboveFullCountsAsFull) {
    std::string error;
    // 1.0000000000000002 is the next double above 1, the sort of value rounding can produce. It is
    // read as exactly 1 and not refused. The entry has no UnitId and still fits the default
    // UnitOrders, because a missing id is read as 0.
    const std::optional<WorldModel> read = WorldModel::FromJsonText(
        R"({"UnitModels":[{"UnitHPs":{"_serializedList":[{"Key":1,"Value":{"mantissa":1.0000000000000002,"exponent":0}}]}}]})",
        error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read->UnitModels[0].UnitHPs.Find(1), BigNumber::One());
}

TEST(WorldModelArmy, KindsJoinInOrderAndCountTheirUnits) {
    WorldModel model = WorldModel::Create();
    model.AddUnitId(2);
    EXPECT_EQ(model.UnitOrders, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(model.ContainsUnitId(2));
    EXPECT_FALSE(model.ContainsUnitId(1));
    // A kind outside the army gives null, not an empty model, so callers have to check before
    // using the result.
    EXPECT_EQ(model.GetUnitModel(1), nullptr);

    // Units of a kind: extra units bought - deaths + 1.
    ASSERT_TRUE(model.IncreaseUnitUpgradeLevel(2, UpgradeType::Unit, 3));
    model.GetUnitModel(2)->DeadCount = 2;
    EXPECT_EQ(model.GetUnitModel(2)->UnitCount(), 2);
    EXPECT_EQ(model.GetUpgradeLevel(2, UpgradeType::Unit), 3);
    EXPECT_EQ(model.GetUpgradeLevel(2, UpgradeType::Power), 0);

    // A kind outside the army has level 0 and cannot be upgraded.
    EXPECT_EQ(model.GetUpgradeLevel(4, UpgradeType::Power), 0);
    EXPECT_FALSE(model.IncreaseUnitUpgradeLevel(4, UpgradeType::Power, 1));
    // 9 lies outside the four levels a kind has. Raising it must be refused and reading it gives
    // 0, so a bad upgrade type never reaches the level array.
    EXPECT_FALSE(model.IncreaseUnitUpgradeLevel(2, static_cast<UpgradeType>(9), 1));
    EXPECT_EQ(model.GetUpgradeLevel(2, static_cast<UpgradeType>(9)), 0);
}

}  // namespace
