#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/contact_tracker.h"

namespace engine {
class Collider2D;
}

namespace engine::physics_internal {

// The world's trigger overlaps, found by its own broad phase instead of Box2D's sensor contacts: in a
// battle most candidate pairs involve a weapon or a projectile, and Box2D would keep a contact alive
// for each of them every step. A uniform grid over the shapes, rebuilt each step in storage kept from
// step to step, gives the candidates; each pair is judged the way Box2D judges a sensor contact, at the
// poses the bodies hold before Box2D steps: a trigger on one side, different bodies, layers that do not
// ignore each other, and b2TestOverlap on the shapes as Box2D holds them.
class TriggerPass {
public:
    // Appends every overlap of a trigger with another shape of `colliders` (null entries skipped), each
    // pair once with the lower serial first, unsorted.
    void Find(const std::vector<Collider2D*>& colliders, std::vector<ContactTracker::Overlap>& out);

    // Sizes the step's storage for this many shapes.
    void Reserve(std::size_t shapes);

    // Storage for the shapes of triggers, which Box2D does not hold.
    int AddShape();
    void RemoveShape(int slot);
    b2Shape& ShapeOf(int slot, bool box) {
        return box ? static_cast<b2Shape&>(slots_[slot].box) : slots_[slot].circle;
    }

    // The exact test, with the shapes' order fixed so a pair is always judged the same way.
    static bool Overlap(const b2Shape& a, const b2Transform& xa, std::uint64_t serialA, const b2Shape& b,
                        const b2Transform& xb, std::uint64_t serialB);

private:
    struct Entry {
        Collider2D* collider;
        const b2Shape* shape;
        const b2Body* body;
        b2AABB box;  // widened by the margin b2TestOverlap counts as touching
        std::uint64_t serial;
        std::uint32_t sees;   // the matrix rows it does not ignore, one bit each
        std::uint8_t matrix;  // row of its layer in the layer matrix
        bool trigger;
        int x0, y0;  // its first cell
    };

    void Judge(const Entry& a, const Entry& b, std::vector<ContactTracker::Overlap>& out) const;
    int CellX(float x) const;
    int CellY(float y) const;

    struct Slot {
        b2CircleShape circle;
        b2PolygonShape box;
    };
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;

    std::vector<Entry> entries_;
    std::vector<int> small_;  // entries in the grid
    std::vector<int> large_;  // entries spanning many cells (walls), paired by box with all others
    std::vector<int> cellStart_;
    std::vector<int> cellItems_;     // per cell: its triggers first, then its solid shapes
    std::vector<int> cellTriggers_;  // how many of a cell's items are triggers
    std::vector<int> cellFill_;      // where the fill puts a cell's next trigger and next solid shape
    float cell_ = 1.0f;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    int columns_ = 1;
    int rows_ = 1;
};

}  // namespace engine::physics_internal
