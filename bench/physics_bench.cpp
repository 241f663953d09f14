// Cost of one physics step of a crowded battle: bouncing units of both sides, each with a spinning weapon
// trigger, inside the four arena walls. The second argument leaves the weapons out, to show what the
// triggers and their reports cost over Box2D's own work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handlers.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::PhysicsLayer;
using engine::Rigidbody2D;
using engine::Vec2;

// One sits on each unit and all share the counter in BM_BattleStep. The pointer must be set before
// the first step, since a hit writes through it without a check.
struct HitCounter : engine::Component, engine::ITriggerHandler {
    long* hits = nullptr;
    void OnTriggerEnter2D(Collider2D&) override { ++*hits; }
};

void BuildArena(engine::Engine& engine) {
    struct Piece {
        Vec2 at, size;
    };
    // Taking Size as full width and height, the inner faces lie at 5.75 - 1.5 = 4.25 from the
    // centre. The length 14.5 reaches 7.25 each way, the walls' outer edge, so the corners are
    // closed.
    const Piece pieces[] = {{{0, 5.75f}, {14.5f, 3}},
                            {{0, -5.75f}, {14.5f, 3}},
                            {{5.75f, 0}, {3, 14.5f}},
                            {{-5.75f, 0}, {3, 14.5f}}};
    for (const Piece& p : pieces) {
        GameObject* wall = engine.CreateObject("wall");
        wall->SetLayer(PhysicsLayer::WALLS);
        wall->SetPosition(p.at);
        wall->AddComponentWith<BoxCollider2D>([&](BoxCollider2D& b) {
            b.Size = p.size;
            // No friction and full bounce, on walls and units alike, keep contacts from draining
            // the crowd's speed while it is measured.
            b.Friction = 0.0f;
            b.Bounciness = 1.0f;
        });
    }
}

void BM_BattleStep(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    BuildArena(engine);
    const int count = static_cast<int>(state.range(0));
    const bool weapons = state.range(1) != 0;
    long hits = 0;
    std::vector<GameObject*> spinners;
    for (int i = 0; i < count; ++i) {
        // Neighbours alternate between the two sides, so opponents start next to each other.
        const int layer = i % 2 ? PhysicsLayer::HOME_UNITS : PhysicsLayer::AWAY_UNITS;
        GameObject* unit = engine.CreateObject("unit");
        unit->SetLayer(layer);
        // A grid of 20 columns: unit 25 is in column 5, row 1, at (-2.0, -3.0). 200 units fill ten
        // rows up to y = 3.4; an eleventh would start at 4.2, against the top wall.
        unit->SetPosition({-4.0f + 0.4f * (i % 20), -3.8f + 0.8f * static_cast<float>(i / 20)});
        unit->AddComponentWith<HitCounter>([&](HitCounter& h) { h.hits = &hits; });
        auto* rb = unit->AddComponentWith<Rigidbody2D>([](Rigidbody2D& r) { r.FixedRotation = true; });
        unit->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& c) {
            c.Radius = 0.15f + 0.05f * static_cast<float>(i % 3);
            c.Friction = 0.0f;
            c.Bounciness = 1.0f;
        });
        // Every unit gets its own heading at speed 3. The angles come from the index, not from a
        // random source, so each run starts alike.
        const float angle = 0.37f + 1.7f * static_cast<float>(i);
        rb->SetVelocity(Vec2{std::cos(angle), std::sin(angle)} * 3.0f);
        // Without weapons the spinner list stays empty, and the rotation loop below has nothing to
        // do.
        if (!weapons) continue;
        GameObject* spinner = engine.CreateObject("spinner", unit);
        spinner->SetLayer(layer);
        spinner->AddComponentWith<BoxCollider2D>([](BoxCollider2D& b) {
            b.IsTrigger = true;
            // Centred 0.35 out and 0.35 wide, the box spans 0.175 to 0.525 from the unit's centre,
            // past the largest radius of 0.25.
            b.Size = {0.35f, 0.08f};
            b.Offset = {0.35f, 0.0f};
        });
        spinners.push_back(spinner);
    }
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // let the crowd spread before measuring
    // Drops the hits of the warm-up second, so hits/step covers measured steps only.
    hits = 0;
    for (auto _ : state) {
        for (GameObject* s : spinners)
            s->SetLocalRotation(s->LocalRotation() + 7.2f);  // 360 degrees per second
        world.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["hits/step"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    // A single sample taken after the last step, not an average like hits/step.
    state.counters["overlaps"] = static_cast<double>(world.TriggerOverlapCount());
}
BENCHMARK(BM_BattleStep)
    ->ArgNames({"units", "weapons"})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
