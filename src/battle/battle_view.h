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
// ball in its side's tint with its kind's mark and its weapons, the marks of the potions' abilities
// (shield, stun, poison, time bomb, splash, team heal), and a short burst where a unit died.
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
    // A stunned unit wears a yellow ring this far out, in body radii.
    static constexpr float STUN_RING = 1.3f;
    // A warrior's raised shield: a pale blue ring closer in than the stun's, so both can show at once.
    static constexpr engine::Color SHIELD_COLOR{0.62f, 0.88f, 1.0f, 1.0f};
    static constexpr float SHIELD_RING = 1.18f;
    // A poisoned unit's body takes the poison tint with a dark green rim, its kind's mark kept.
    static constexpr engine::Color POISON_EDGE_COLOR{0.12f, 0.36f, 0.04f, 1.0f};
    // A time bomb: an orange ring round the shot in flight, a lit fuse on the unit holding a charge.
    static constexpr engine::Color FUSE_COLOR{1.0f, 0.5f, 0.1f, 1.0f};
    // A splash shows as a ring of the splash's reach round the striker for a moment.
    static constexpr float SPLASH_SECONDS = 0.25f;
    static constexpr engine::Color SPLASH_COLOR{1.0f, 0.78f, 0.4f, 0.8f};
    // A team heal sends a green wave out from the healer across the army.
    static constexpr float TEAM_HEAL_SECONDS = 0.8f;
    static constexpr float TEAM_HEAL_REACH = 3.0f;
    static constexpr engine::Color TEAM_HEAL_COLOR{0.7f, 1.0f, 0.72f, 0.9f};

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
        // Its template's weapon and mark colours, looked up once when the unit starts a life (poison
        // tints every sprite, the mark's too).
        engine::Color weaponColor;
        engine::Color markColor;
        // How often its heal effect had played, its blows had splashed and it had healed its team when
        // last looked at; -1 before the first look.
        int healPlays = -1;
        int splashes = -1;
        int teamHeals = -1;
    };

    void DrawUnit(engine::WorldDrawList& list, const Tracked& tracked) const;
    // The orange ring round every flying time bomb.
    void DrawFuses(engine::WorldDrawList& list) const;
    void DrawBursts(engine::WorldDrawList& list);
    // Forgets the bursts, glows and waves that have run their time.
    void ExpireBursts(double now);

    // Starts a glow, a splash ring or a team-heal wave for what the unit did since the last frame.
    void NoticeEffects(Tracked& tracked);

    std::vector<Tracked> units;
    std::vector<Burst> bursts;
    std::vector<Burst> glows;
    std::vector<Burst> splashes;
    std::vector<Burst> waves;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
