#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {
class WorldDrawList;
}

namespace game {

class CameraController;
class SpawnController;
class Character;

// Draws the battle into the engine's world draw list once per frame: the arena, every living unit as a
// ball in its side's tint with its kind's mark and its weapons, and a short burst where a unit died.
// It only reads the battle. Without the engine's draw hook (headless runs) nothing reads the list, so it
// stays empty.
class BattleView : public engine::Component {
public:
    // How long a death burst shows, in game seconds, and how far it grows, in body radii.
    static constexpr float DEATH_BURST_SECONDS = 0.45f;
    static constexpr float DEATH_BURST_GROWTH = 2.5f;
    // A heal shows as a green ring rising off the healed unit for this long.
    static constexpr float HEAL_GLOW_SECONDS = 0.6f;
    static constexpr engine::Color HEAL_COLOR{0.45f, 0.95f, 0.55f, 1.0f};

    static constexpr engine::Color ARENA_COLOR{0.13f, 0.15f, 0.19f, 1.0f};
    static constexpr engine::Color ARENA_EDGE_COLOR{0.33f, 0.37f, 0.45f, 1.0f};
    static constexpr engine::Color OUTLINE_COLOR{0.05f, 0.06f, 0.08f, 0.9f};
    static constexpr engine::Color STUN_COLOR{1.0f, 0.86f, 0.25f, 1.0f};

    // The arena's corners come from it; without one only the units are drawn.
    CameraController* Camera = nullptr;
    // The projectiles fly under its gameplay object; without one none are drawn.
    SpawnController* Spawner = nullptr;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Burst {
        engine::Vec2 At;
        float Radius;
        engine::Color Color;
        double Start;
    };

    void DrawArena(engine::WorldDrawList& list) const;
    struct Tracked {
        engine::Handle<Character> unit;
        // Its template's weapon colour, looked up once when the unit starts a life.
        engine::Color weaponColor;
        // How often its heal effect had played when last looked at; -1 before the first look.
        int healPlays = -1;
    };

    void DrawUnit(engine::WorldDrawList& list, const Tracked& tracked) const;
    void DrawBursts(engine::WorldDrawList& list);

    // Starts a glow when the unit's heal effect played since the last frame.
    void NoticeHeals(Tracked& tracked);

    std::vector<Tracked> units;
    std::vector<Burst> bursts;
    std::vector<Burst> glows;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
