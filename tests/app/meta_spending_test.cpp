#include "app/meta_spending.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "profile/user.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "support/game_statics.h"

namespace {

using game::MetaPurchase;

// The shipped catalogue, and a player (judged apart from the registry's) who has had the free "000"
// groups.
class MetaSpendingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine->CreateObject("ControllerManager");
        auto* registry = root->AddComponent<game::ControllerManager>();
        registry->UserController =
            engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
        registry->ConfigController =
            engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
        resources = registry->GameResources =
            engine->CreateObject("GameResources", root)->AddComponent<game::GameResources>();
        registry->UserController->InitUser();
        std::string error;
        ASSERT_TRUE(resources->Load(BRASSMOOR_SOURCE_DIR "/data", error)) << error;
        economy = engine->CreateObject("EconomyController")->AddComponent<game::EconomyController>();
        for (const auto& group : resources->WorkshopUpgradeGroups) {
            if (!group.Name.starts_with("000")) continue;
            user.UnlockedWorkshopGroups.push_back(group.Title);
            for (const auto& upgrade : group.WorkshopUpgradeDatas)
                user.WorkshopLevelDictionary[game::ToString(upgrade.WorkshopUpgrade)] = 0;
        }
        user.SelectedCardList = {"None"};
        user.UnlockedSlotCount = 1;
    }
    void TearDown() override {
        engine.reset();
        test::ResetGameStatics();
    }

    std::unique_ptr<engine::Engine> engine;
    game::GameResources* resources = nullptr;
    game::EconomyController* economy = nullptr;
    game::User user;
};

TEST_F(MetaSpendingTest, CrownsGoWhereTheyAddTheMostStrengthAndNeverPastAMaximum) {
    const auto first = game::BestCrownPurchase(user, *resources, *economy);
    ASSERT_TRUE(first);
    EXPECT_GT(first->Gain, 0.0);
    EXPECT_GT(first->Cost.ToDouble(), 0.0);
    // Every free upgrade at its maximum: what is left is a group to unlock.
    for (const auto& group : resources->WorkshopUpgradeGroups) {
        if (!group.Name.starts_with("000")) continue;
        for (const auto& upgrade : group.WorkshopUpgradeDatas)
            user.WorkshopLevelDictionary[game::ToString(upgrade.WorkshopUpgrade)] = upgrade.MaxLevel;
    }
    const auto next = game::BestCrownPurchase(user, *resources, *economy);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Kind, MetaPurchase::Kind::WorkshopGroup);
    EXPECT_EQ(next->Button(), std::string("WorkshopUnlockButton_") + game::ToString(next->Category));
    EXPECT_EQ(next->Cost, resources->GetWorkshopUpgradeGroupData(next->Name)->Cost);
}

TEST_F(MetaSpendingTest, CardsAreDrawnWithGemsThenSlottedAndSwappedForBetterOnes) {
    // Too few gems for anything.
    EXPECT_FALSE(game::BestCardMove(user, *resources, 19));
    const auto draw = game::BestCardMove(user, *resources, 40);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->Kind, MetaPurchase::Kind::NewCard);
    EXPECT_EQ(draw->Button(), "NewCardButton");

    // An owned card waits for the empty slot: placing it is free and comes first.
    user.CardCountDictionary["Cash"] = 1;
    const auto place = game::BestCardMove(user, *resources, 40);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Kind, MetaPurchase::Kind::PlaceCard);
    EXPECT_EQ(place->Button(), "Card_Cash");

    // The slot is taken by a weaker card than one left out: out it goes.
    user.SelectedCardList = {"Cash"};
    user.CardCountDictionary["Power"] = 80;
    const auto swap = game::BestCardMove(user, *resources, 0);
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->Kind, MetaPurchase::Kind::TakeOutCard);
    EXPECT_EQ(swap->Name, "Cash");

    // With the better card in, a second slot is worth its gems for the card left out.
    user.SelectedCardList = {"Power"};
    const auto slot = game::BestCardMove(user, *resources, 50);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Kind, MetaPurchase::Kind::CardSlot);
    EXPECT_FALSE(game::BestCardMove(user, *resources, 0)) << "nothing free to do";
}

}  // namespace
