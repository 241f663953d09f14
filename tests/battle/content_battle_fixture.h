#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/game_content.h"
#include "economy/game_resources.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace battle_test {

// One death of a battle: which kind, which side, in which frame.
struct Death {
    int unitId;
    bool isHome;
    int frame;
    bool operator==(const Death&) const = default;
};

// The battle fixture with the shipped catalogue and unit templates, and an empty first level in which a
// test places the enemies itself, as a layout would.
class ContentBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::string error;
        ASSERT_TRUE(game::GameContent::Load(BRASSMOOR_SOURCE_DIR "/data", error)) << error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(
            *game::GameContent::LoadedCatalogue(), error))
            << error;
        game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout("Level1"));
    }

    // A point of the arena: u across from the left edge, v up from the bottom, both 0 to 1.
    engine::Vec2 ArenaPoint(float u, float v) {
        const game::CameraController& camera = *Game().CameraController;
        const engine::Vec2 low = camera.BottomLeftWorldPosition;
        const engine::Vec2 high = camera.TopRightWorldPosition;
        return {low.x + (high.x - low.x) * u, low.y + (high.y - low.y) * v};
    }

    game::Character* PlaceEnemy(int unitId, engine::Vec2 at) {
        const engine::Prefab* prefab = game::CharacterFactory::Find(unitId);
        EXPECT_NE(prefab, nullptr) << "no template for unit " << unitId;
        if (prefab == nullptr || OnField() == nullptr) return nullptr;
        engine::GameObject* object = engine->Instantiate(*prefab, &OnField()->Object());
        object->SetPosition(at);
        auto* enemy = object->GetComponent<game::Character>();
        enemy->UnitData = game::ControllerManager::Instance->GameResources->GetUnitData(unitId);
        enemy->InitializeCharacter(false, false);
        OnField()->Characters.emplace_back(enemy);
        return enemy;
    }

    static int Alive(const std::vector<engine::Handle<game::Character>>& side) {
        int alive = 0;
        for (const auto& unit : side) {
            const game::Character* c = unit.Get();
            if (c && !c->IsDead) ++alive;
        }
        return alive;
    }
};

}  // namespace battle_test
