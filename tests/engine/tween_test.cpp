/*
 * Advances tweens in frames of 1/60 s and checks the values they write at moments that can be
 * worked out by hand. A tween or sequence is set up through chained calls, then moves only as the
 * engine runs frames, passing each new value to a setter that stores it in a local variable.
 * Curves are tested directly through Evaluate. The remaining tests cover completion, loops, time
 * scale, killing and links to objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::LoopType;
using engine::Time;

TEST(Tweens, EaseCurvesHitEndpointsAndQuadraticShape) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::OutBack}) {
        EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-6);
    }
    // The shapes are t*t, 1 - (1 - t)*(1 - t) and, for the first half of InOutQuad, 2*t*t, so 0.25
    // gives 0.125.
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
}

TEST(Tweens, ReachEndAfterDurationAndCompleteOnce) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    float value = 0.0f;
    int completed = 0;
    double completedAt = -1;
    engine.Tweens()
        .To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2)
        .SetEase(Ease::Linear)
        .OnComplete([&] {
            ++completed;
            completedAt = Time::RealTime();
        });
    EXPECT_FLOAT_EQ(value, 0.0f) << "a tween begins advancing in the frame after it was made";
    // Six frames are 0.1 s, half of the 0.2 s duration, so the linear value is 0.5.
    engine.RunFrames(6);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    // Runs far past the end, so a second completion would show up in the count.
    engine.Advance(1.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 0.2, 1e-9);
}

TEST(Tweens, YoyoPulseGoesThereAndBackAndRealtimeIgnoresTimeScale) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    engine.Step();
    float scale = 1.0f;
    bool done = false;
    engine.Tweens()
        .To<float>([&] { return scale; }, [&](float v) { scale = v; }, 1.02f, 0.12)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .SetRealtime()
        .OnComplete([&] { done = true; });
    // With game time stopped, only a tween on real time can move.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(7);  // 0.117 s: close to the top
    // At 0.1167 of 0.12 s OutQuad has covered about 0.9992 of the way, which gives roughly
    // 1.01998.
    EXPECT_GT(scale, 1.0199f);
    engine.RunFrames(7);  // 0.233 s: on the way back
    EXPECT_FALSE(done);
    EXPECT_GT(scale, 1.0f);
    // Two loops of 0.12 s take 0.24 s, or 14.4 frames, so the fifteenth frame finishes the pulse,
    // back at its starting value.
    engine.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST(Tweens, SequencePlaysInOrderWithCallbacksAndKillStopsOrCompletes) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    float bar = 0.0f;
    std::vector<std::string> events;
    auto seq = engine.Tweens().Sequence();
    seq.Append(
           engine.Tweens().FromTo<float>(0.0f, 0.9f, 2.0, [&](float v) { bar = v; }).SetEase(Ease::Linear))
        .Append(
            engine.Tweens().FromTo<float>(0.9f, 0.95f, 2.0, [&](float v) { bar = v; }).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("mid"); })
        .Append(
            engine.Tweens().FromTo<float>(0.95f, 0.99f, 4.0, [&](float v) { bar = v; }).SetEase(Ease::Linear))
        .OnComplete([&] { events.push_back("done"); });
    engine.Advance(1.0);
    EXPECT_NEAR(bar, 0.45f, 1e-4);
    // Three seconds in, the second part is half done: midway between 0.9 and 0.95.
    engine.Advance(2.0);
    EXPECT_NEAR(bar, 0.925f, 1e-4);
    EXPECT_TRUE(events.empty());
    // Reaches 4 s, exactly where the second part ends, and the callback runs in that frame.
    engine.Advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"mid"}));
    // A plain Kill leaves the value where it is and skips OnComplete, so "done" never appears.
    seq.Kill();
    engine.Advance(10.0);
    EXPECT_LT(bar, 0.99f);
    EXPECT_EQ(events, (std::vector<std::string>{"mid"}));

    float other = 0.0f;
    bool otherDone = false;
    auto t = engine.Tweens().FromTo<float>(0.0f, 5.0f, 1.0, [&](float v) { other = v; }).OnComplete([&] {
        otherDone = true;
    });
    // Passing true jumps to the end value and calls OnComplete inside this call, with no frame
    // run.
    t.Kill(true);
    EXPECT_FLOAT_EQ(other, 5.0f);
    EXPECT_TRUE(otherDone);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, LinkedTweenDiesWithItsTarget) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    auto* target = engine.CreateObject("t");
    float v = 0.0f;
    auto t = engine.Tweens().FromTo<float>(0.0f, 1.0f, 1.0, [&](float x) { v = x; }).SetLink(target);
    engine.RunFrames(2);
    engine.Destroy(target);
    engine.RunFrames(2);
    // Read two frames after Destroy, so a last step made in the frame of the destroy is already
    // included.
    const float frozen = v;
    // Longer than the whole tween: if it were still alive, the value would reach 1 and differ from
    // the frozen one.
    engine.Advance(2.0);
    EXPECT_FLOAT_EQ(v, frozen);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
