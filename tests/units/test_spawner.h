#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "economy/economy_controller.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object_pool.h"
#include "units/character.h"
#include "units/character_spawner.h"

namespace units_test {

// The least spawner units fight under: both sides' lists, so targeting finds enemies and friends, and a
// pool of its own for shots. What the battle's spawner adds (rows, rounds, the level) is the battle's to
// test.
class TestSpawner : public engine::Component, public game::CharacterSpawner {
public:
    std::vector<engine::Handle<game::Character>> HomeCharacters;
    std::vector<engine::Handle<game::Character>> Enemies;

    const std::vector<engine::Handle<game::Character>>& GetOppositeCharacters(bool isHome) const override {
        return isHome ? Enemies : HomeCharacters;
    }
    void DespawnCharacter(game::Character* character) override {
        if (character == nullptr) return;
        const engine::Handle<game::Character> unit(character);
        std::erase(HomeCharacters, unit);
        std::erase(Enemies, unit);
        if (!character->Object().IsDestroyed()) Object().Owner().Destroy(&character->Object());
    }
    engine::GameObject* SpawnProjectile(const engine::Prefab& projectileTemplate) override {
        return Pool().Get(projectileTemplate);
    }
    void DespawnProjectile(engine::GameObject* projectile) override {
        if (projectile) Pool().Release(projectile);
    }
    engine::LifeId GetLifeId() const override { return engine::Component::GetLifeId(); }

    engine::ObjectPool& Pool() {
        if (!pool) pool = std::make_unique<engine::ObjectPool>(Object().Owner());
        return *pool;
    }

private:
    std::unique_ptr<engine::ObjectPool> pool;
};

// An economy and a spawner in an engine, for units to fight in without a battle scene.
struct EmptyLevel {
    game::EconomyController* economy = nullptr;
    TestSpawner* spawner = nullptr;

    static EmptyLevel Create(engine::Engine& engine) {
        EmptyLevel level;
        level.economy = engine.CreateObject("economy")->AddComponent<game::EconomyController>();
        level.spawner = engine.CreateObject("spawner")->AddComponent<TestSpawner>();
        return level;
    }
};

}  // namespace units_test
