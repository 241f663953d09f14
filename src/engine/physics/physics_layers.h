#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace engine {

// The collision layers of the battle (a GameObject's Layer()). Any other layer behaves like DEFAULT.
struct PhysicsLayer {
    static constexpr int DEFAULT = 0;
    static constexpr int HOME_PROJECTILES = 6;
    static constexpr int AWAY_UNITS = 7;
    static constexpr int AWAY_PROJECTILES = 8;
    static constexpr int HOME_UNITS = 9;
    static constexpr int WALLS = 10;
    static constexpr int DUNGEON_MOBS = 11;
    static constexpr int COUNT = 32;  // layers a LayerMask can name
};

// What two layers do when their shapes overlap.
//   Collide: solid shapes bounce off each other; a trigger on either side reports enter/exit.
//   Trigger: solid shapes pass through each other; a trigger on either side still reports.
//   Ignore:  nothing at all, not even triggers.
enum class LayerRelation : std::uint8_t { Ignore, Trigger, Collide };

namespace physics_internal {

// Rows and columns of the matrix, in this order.
inline constexpr std::array<int, 7> NAMED_LAYERS = {
    PhysicsLayer::DEFAULT,          PhysicsLayer::HOME_PROJECTILES, PhysicsLayer::AWAY_UNITS,
    PhysicsLayer::AWAY_PROJECTILES, PhysicsLayer::HOME_UNITS,       PhysicsLayer::WALLS,
    PhysicsLayer::DUNGEON_MOBS,
};

// The one layer matrix of the game. Why each cell is what it is:
// - Home units bounce off away units, dungeon mobs, walls and default-layer props: the battle is balls
//   bouncing off each other and the arena.
// - Units of one side pass through each other and never see each other (Ignore): a side spawns in
//   overlapping rows at one spawn point, and a crowd that pushed itself apart would jam; no hit is ever
//   made on a friend, and in a crowded battle same-side weapon touches would be most of the broad phase's
//   work for nothing.
// - Projectiles never push anyone (Trigger against units): they hurt through their trigger. Home
//   projectiles ignore home units; away projectiles do see away units and dungeon mobs, because an away
//   shot is stopped by the other away units it touches.
// - Projectiles ignore each other. Everything bounces off the walls; walls ignore walls.
inline constexpr LayerRelation C = LayerRelation::Collide;
inline constexpr LayerRelation T = LayerRelation::Trigger;
inline constexpr LayerRelation X = LayerRelation::Ignore;
inline constexpr LayerRelation LAYER_MATRIX[7][7] = {
    //            Default HomePrj AwayUnit AwayPrj HomeUnit Walls DungeonMob
    /* Default    */ {C, C, C, C, C, C, C},
    /* HomePrj    */ {C, X, T, X, X, C, T},
    /* AwayUnit   */ {C, T, X, T, C, C, X},
    /* AwayPrj    */ {C, X, T, X, T, C, T},
    /* HomeUnit   */ {C, X, C, T, X, C, C},
    /* Walls      */ {C, C, C, C, C, X, C},
    /* DungeonMob */ {C, T, X, T, C, C, X},
};

constexpr int MatrixIndex(int layer) {
    for (int i = 0; i < static_cast<int>(NAMED_LAYERS.size()); ++i) {
        if (NAMED_LAYERS[i] == layer) return i;
    }
    return 0;
}

constexpr bool MatrixIsSymmetric() {
    for (int a = 0; a < 7; ++a) {
        for (int b = 0; b < 7; ++b) {
            if (LAYER_MATRIX[a][b] != LAYER_MATRIX[b][a]) return false;
        }
    }
    return true;
}
static_assert(MatrixIsSymmetric(), "the layer matrix must not depend on which shape is first");

}  // namespace physics_internal

constexpr LayerRelation LayerRelationOf(int a, int b) {
    return physics_internal::LAYER_MATRIX[physics_internal::MatrixIndex(a)][physics_internal::MatrixIndex(b)];
}

// A set of layers, one bit per layer (bit 7 = layer 7), as queries take them.
struct LayerMask {
    std::uint32_t Bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : Bits(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers) {
            if (layer >= 0 && layer < PhysicsLayer::COUNT) mask.Bits |= 1u << layer;
        }
        return mask;
    }
    // The layers whose solid shapes `layer` bounces off; the layers it sees at all, triggers included.
    static constexpr LayerMask CollidingWith(int layer) { return Where(layer, false); }
    static constexpr LayerMask ReportingWith(int layer) { return Where(layer, true); }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < PhysicsLayer::COUNT && (Bits >> layer & 1u) != 0;
    }
    constexpr bool Empty() const { return Bits == 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(Bits | o.Bits); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(Bits & o.Bits); }
    constexpr LayerMask operator~() const { return LayerMask(~Bits); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    static constexpr LayerMask Where(int layer, bool withTriggers) {
        LayerMask mask;
        for (int other = 0; other < PhysicsLayer::COUNT; ++other) {
            const LayerRelation r = LayerRelationOf(layer, other);
            if (r == LayerRelation::Collide || (withTriggers && r == LayerRelation::Trigger)) {
                mask.Bits |= 1u << other;
            }
        }
        return mask;
    }
};

}  // namespace engine
