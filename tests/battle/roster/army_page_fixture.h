/*
 * SetUp hands a five-kind catalogue to the game, registers a prefab for each kind and replaces the
 * gameplay scene with one that also has the panel. StartArmyRun then loads that scene, lets the
 * start states finish and freezes game time. The helpers below it read buttons, colours and unit
 * counts from the running scene, so they need a run first. Clicks announced by the upgrade buttons
 * collect in `upgrades`. Static state of the interface classes outlives a scene, which is why it
 * is reset on both sides of a test.
 */
#pragma once

// A battle whose bottom menu carries the army panel, with small test units of the five player kinds.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/roster/army_page_builder.h"
#include "battle/roster/army_page_ui.h"
#include "battle/roster/unit_popup.h"
#include "battle/roster/unit_ui.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/roster/upgrade_button_ui.h"
#include "economy/catalogue_loader.h"
#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "progression/unit_tab_bar.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace army_test {

// Full health 100 for every kind: enough to tell units apart by kind only.
class TestUnit : public game::Character {
public:
    // Health is set before the base call, so the base initialisation already finds the final
    // values.
    void InitializeCharacter(bool isHome, bool fromPool) override {
        MaxHealth = Health = game::BigNumber(100);
        game::Character::InitializeCharacter(isHome, fromPool);
    }
};

// The index is the unit id: 0 is the warrior that a new run owns, 3 the wizard.
inline const char* const UNIT_NAMES[] = {"Warrior", "Archer", "Blade", "Wizard", "Healer"};

// Statics belong to the process, so without this a tab, an offer or a subscriber could leak from
// one test into the next.
inline void ResetArmyStatics() {
    game::UpgradeButtonUI::ResetStatics();
    game::UnlockUnitPopup::ResetStatics();
    game::UnitTabBar::ResetStatics();
}

class ArmyTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        ResetArmyStatics();
        BattleTest::SetUp();
        game::Catalogue catalogue;
        for (int unitId = 0; unitId < game::TOTAL_UNIT; ++unitId) {
            game::UnitData unit;
            unit.UnitId = unitId;
            unit.Name = UNIT_NAMES[unitId];
            unit.Description = fmt::format("{} description", UNIT_NAMES[unitId]);
            // The panel shows these base values at level 0 as 2.00, 10.00 and 1.00. The 100 health
            // of TestUnit belongs to the spawned unit and does not appear there.
            unit.BasePower = 2.0f;
            unit.BaseHealth = 10.0f;
            unit.BaseAttackSpeed = 1.0f;
            unit.CharacterType = game::CharacterType::Melee;
            catalogue.UnitDatas.push_back(unit);
            game::CharacterFactory::Register(
                unitId, engine::Prefab{fmt::format("TestUnit{}", unitId),
                                       [](engine::GameObject& root) { root.AddComponent<TestUnit>(); }});
        }
        std::string error;
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error))
            << error;
        engine->Scenes().Register(game::GAMEPLAY_SCENE, [](engine::Engine& e) {
            game::BuildGameplayScene(e);
            // Until the battle scene builds the panel itself.
            if (e.FindComponent<game::ArmyPageUI>()) return;
            // The panel's own container comes first; the whole bottom menu is the fallback.
            engine::GameObject* container = e.Find("ArmyPage");
            if (!container) container = e.Find("BottomMenu");
            ASSERT_NE(container, nullptr);
            game::BuildArmyPage(*container);
        });
        Popups().UnitPopup = game::UnitPopup::Template();
        Popups().UnlockBallPopup = game::UnlockUnitPopup::Template();
        // The handler captures this fixture, so its subscription is kept in `subs` with the
        // others.
        subs +=
            game::UpgradeButtonUI::UpgradeButtonClicked.Subscribe([this](int unitId, game::UpgradeType type) {
                upgrades.push_back({unitId, type});
            });
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetArmyStatics();
    }

    // An episode run; `prepare` changes the run state before the start states run.
    void StartArmyRun(const std::function<void(game::WorldController&)>& prepare = {}) {
        game::GameController::GameType = game::GameType::Default;
        ASSERT_TRUE(engine->LoadSceneImmediately(game::GAMEPLAY_SCENE));
        // The scene exists by now but its start states have not run, so changes made here are in
        // place before they do.
        if (prepare) prepare(*engine->FindComponent<game::WorldController>());
        engine->RunFrames(2);
        ASSERT_EQ(Game().CurrentState(), game::GameState::Playing);
        // The battle stands still (no kills, no deaths) while the interface runs in real time.
        engine::Time::SetTimeScale(0.0f);
    }

    game::EconomyController& Economy() { return *Game().EconomyController; }
    game::SpawnController& Spawner() { return *Game().SpawnController; }
    game::ArmyPageUI& Army() { return *engine->FindComponent<game::ArmyPageUI>(); }

    int HomeCount(int unitId) {
        int count = 0;
        for (const auto& handle : Spawner().HomeCharacters) {
            const game::Character* unit = handle.Get();
            // A handle can outlive its unit, and a dead unit can still be in the list; neither
            // counts.
            if (unit && !unit->IsDead && unit->UnitData->UnitId == unitId) ++count;
        }
        return count;
    }
    engine::UiButton* ButtonOf(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        return object ? object->GetComponent<engine::UiButton>() : nullptr;
    }
    bool Interactable(const std::string& name) {
        engine::UiButton* button = ButtonOf(name);
        // A missing button reads the same as a disabled one: false.
        return button && button->Interactable;
    }
    engine::Color ColorOf(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        const engine::UiText* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        // Without such a text the result is a default-constructed colour, not a failure.
        return text ? text->Color : engine::Color{};
    }
    static std::string Upgrade(int unitId, game::UpgradeType type) {
        return game::UpgradeButtonUI::ButtonName(unitId, type);
    }

    struct UpgradeClick {
        int unitId;
        game::UpgradeType type;
        // Lets a test compare the whole click list with an expected one.
        bool operator==(const UpgradeClick&) const = default;
    };
    std::vector<UpgradeClick> upgrades;
};

}  // namespace army_test
