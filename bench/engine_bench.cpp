// Frame cost of the engine layer: many updating components, routines waiting and tweens running.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    // Scaling by the frame time makes the turn 90 per second whatever the frame rate: a frame of
    // 0.02 s adds 1.8.
    void Update() override { angle += 90.0f * engine::Time::DeltaTime(); }
};

struct Idle : engine::Component {};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* o = engine.CreateObject("unit");
        o->AddComponent<Spinner>();
        o->AddComponent<Idle>();  // no hooks: must cost nothing per frame
    }
    for (auto _ : state) engine.Step();
    // One item is one object in one frame, which makes the rates of the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithTweensAndWaits(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) {
        // An end time of 1e9 is far beyond the run, so no tween finishes and no wait fires. The
        // load stays at count of each.
        engine.Tweens().FromTo<float>(0.0f, 1.0f, 1e9, [&values, i](float v) { values[i] = v; });
        engine.Routines().Invoke(
            1e9, [] {}, engine::TimeKind::Game);
    }
    for (auto _ : state) engine.Step();
    // One item stands for a tween and a wait together.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithTweensAndWaits)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
