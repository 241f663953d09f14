/*
 * Checks the tween helpers for UI: fades, colours, sizes, moves, scales and punches. A helper
 * starts from the target's current value and returns a handle on which ease, loops and a
 * completion callback are set; the engine's frames then drive it. The tests advance time by whole
 * frames and compare values midway and at the end, where most demand exact equality so that no
 * rounding drift is left behind. The last two cover targets that are destroyed or null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "ui_test_support.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::TweenHandle;
using engine::Vec2;

// Length of one Step, used to stop exactly one frame before a tween ends.
constexpr double FRAME = 1.0 / 60.0;

TEST(UiTweens, FadesReachHalfwayAtMidTimeAndTheEndExactly) {
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject*)> start;
        std::function<float(GameObject*)> alpha;
    };
    // Each start adds its component with alpha at 1, so the fades run from 1 to 0.
    const std::vector<Case> cases = {
        {"canvas group",
         [](GameObject* o) { return engine::FadeTo(o->AddComponent<engine::CanvasGroup>(), 0.0f, 0.5); },
         [](GameObject* o) { return o->GetComponent<engine::CanvasGroup>()->Alpha; }},
        {"image", [](GameObject* o) { return engine::FadeTo(o->AddComponent<engine::UiImage>(), 0.0f, 0.5); },
         [](GameObject* o) { return o->GetComponent<engine::UiImage>()->Color.a; }},
        {"text", [](GameObject* o) { return engine::FadeTo(o->AddComponent<engine::UiText>(), 0.0f, 0.5); },
         [](GameObject* o) { return o->GetComponent<engine::UiText>()->Color.a; }},
    };
    for (const Case& c : cases) {
        for (Ease ease : {Ease::Linear, Ease::OutQuad}) {
            SCOPED_TRACE(std::string(c.name) + (ease == Ease::Linear ? " linear" : " out-quad"));
            Engine engine;
            GameObject* o = engine.CreateObject("Panel");
            bool done = false;
            c.start(o).SetEase(ease).OnComplete([&] { done = true; });
            engine.Advance(0.25);
            // Linear is halfway at 0.5. Out-quad has covered 1 - (1 - 0.5)^2 = 0.75 of the way,
            // which leaves 0.25.
            EXPECT_NEAR(c.alpha(o), ease == Ease::Linear ? 0.5f : 0.25f, 1e-5);
            // Stops at 0.5 seconds less one frame, so completion is pinned to the very last Step
            // and cannot come early.
            engine.Advance(0.25 - FRAME);
            EXPECT_FALSE(done);
            engine.Step();
            EXPECT_TRUE(done);
            EXPECT_FLOAT_EQ(c.alpha(o), 0.0f);
        }
    }
}

TEST(UiTweens, YoyoScalePulseEndsExactlyWhereItStarted) {
    Engine engine;
    GameObject* o = engine.CreateObject("Coin");
    bool done = false;
    // Two loops of 0.12 seconds, one up and one back, so completion belongs at 0.24.
    engine::ScaleTo(o, 1.02f, 0.12).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        done = true;
    });
    float highest = 1.0f;
    while (engine::Time::RealTime() < 0.24 - FRAME) {
        engine.Step();
        highest = std::max(highest, o->LocalScale().x);
    }
    // The peak at 0.12 falls between two frames. Frame 7, at about 0.1167, reaches roughly
    // 1.01999, hence a bound just under 1.02.
    EXPECT_GT(highest, 1.0199f);
    EXPECT_LE(highest, 1.02f);
    EXPECT_GT(o->LocalScale().x, 1.0f) << "still on the way back one frame before the end";
    EXPECT_FALSE(done);
    engine.Step();
    EXPECT_TRUE(done);
    // Exact on purpose: a pulse that left a tiny error would add up when repeated.
    EXPECT_EQ(o->LocalScale(), Vec2(1.0f, 1.0f));
}

TEST(UiTweens, EveryHelperLandsOnItsEndValue) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> start;
        std::function<bool(GameObject*)> arrived;
    };
    // Captured by reference in the first row, so it must outlive cases.
    const engine::Color gold{1.0f, 0.84f, 0.0f, 1.0f};
    const std::vector<Case> cases = {
        {"color", [&](GameObject* o) { engine::ColorTo(o->GetComponent<engine::UiImage>(), gold, 0.3); },
         [&](GameObject* o) { return o->GetComponent<engine::UiImage>()->Color == gold; }},
        {"fill", [](GameObject* o) { engine::FillTo(o->GetComponent<engine::UiImage>(), 0.25f, 0.3); },
         [](GameObject* o) { return o->GetComponent<engine::UiImage>()->FillAmount == 0.25f; }},
        {"size of a stretched rect",
         [](GameObject* o) {
             engine::SizeTo(o->GetComponent<engine::UiRect>(), {300, 40}, 0.3);
         },
         [](GameObject* o) { return o->GetComponent<engine::UiRect>()->Size() == Vec2(300, 40); }},
        {"anchored position",
         [](GameObject* o) {
             engine::AnchorPosTo(o->GetComponent<engine::UiRect>(), {0, -50}, 0.3);
         },
         [](GameObject* o) { return o->GetComponent<engine::UiRect>()->AnchoredPosition == Vec2(0, -50); }},
        {"scale",
         [](GameObject* o) {
             engine::ScaleTo(o, Vec2{2, 3}, 0.3);
         },
         [](GameObject* o) { return o->LocalScale() == Vec2(2, 3); }},
        {"world move under a moved parent",
         [](GameObject* o) {
             engine::MoveTo(o, {10, 20}, 0.3);
         },
         [](GameObject* o) {
             // The only row with a tolerance: the world position is put together from the parent's
             // offset and a local value of (-90, -80), which may round.
             return Vec2::Distance(o->Position(), {10, 20}) < 1e-4f;
         }},
        {"local move",
         [](GameObject* o) {
             engine::LocalMoveTo(o, {10, 20}, 0.3);
         },
         [](GameObject* o) { return o->LocalPosition() == Vec2(10, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* canvas = uitest::MakeCanvas(engine);
        // Moves the parent away from the origin, so that a world target and a local target are
        // different places.
        canvas->SetLocalPosition({100, 100});
        GameObject* o = uitest::MakeBox(engine, "Bar", canvas, {0, 0, 100, 100});
        // Stretched, the box is 1060 x 1900, so reaching Size (300, 40) takes a SizeDelta of
        // (-780, -1880), not the target itself.
        o->GetComponent<engine::UiRect>()->StretchToParent(10);
        c.start(o);
        engine.Advance(0.15);
        // Guards against a helper that jumps to its end value at once.
        EXPECT_FALSE(c.arrived(o));
        engine.Advance(0.15);
        EXPECT_TRUE(c.arrived(o));
    }
}

TEST(UiTweens, PunchScaleSwingsAboutTheStartAndEndsOnIt) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        Engine engine;
        GameObject* o = engine.CreateObject("Button");
        // Starting at 1.5 rather than 1 shows that the swing is relative to the current scale and
        // returns to it.
        o->SetLocalScale(1.5f);
        bool done = false;
        engine::PunchScale(o, {0.2f, 0.2f}, 0.5, 6, elasticity).OnComplete([&] { done = true; });
        float highest = 1.5f, lowest = 1.5f;
        while (!done) {
            engine.Step();
            highest = std::max(highest, o->LocalScale().x);
            lowest = std::min(lowest, o->LocalScale().x);
            // Ends the loop with a failure if the callback does not come; the punch lasts 0.5
            // seconds.
            ASSERT_LT(engine::Time::RealTime(), 1.0);
        }
        EXPECT_GT(highest, 1.6f);
        // The swing cannot exceed the start plus the punch, 1.5 + 0.2.
        EXPECT_LE(highest, 1.7f + 1e-6f);
        // With elasticity the scale also swings below its start; with 0 it stays on the punched
        // side.
        if (elasticity > 0.0f) {
            EXPECT_LT(lowest, 1.45f);
        } else {
            EXPECT_GE(lowest, 1.5f);
        }
        EXPECT_EQ(o->LocalScale(), Vec2(1.5f, 1.5f));
    }
}

TEST(UiTweens, TweenDiesWithItsTargetAlsoInsideASequence) {
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    GameObject* a = uitest::MakeBox(engine, "A", canvas, {0, 0, 10, 10});
    GameObject* b = uitest::MakeBox(engine, "B", canvas, {0, 0, 10, 10});
    auto* group = b->AddComponent<engine::CanvasGroup>();
    // Not part of a sequence, so this handle shows whether a tween ends with its own target.
    TweenHandle lone = engine::FadeTo(a->GetComponent<engine::UiImage>(), 0.0f, 1.0);
    bool sequenceDone = false;
    engine.Tweens()
        .Sequence()
        .Append(engine::FadeTo(group, 0.0f, 0.5))
        .Append(engine::ScaleTo(b, 2.0f, 0.5))
        .OnComplete([&] { sequenceDone = true; });
    // A quarter second in, the fade is half done and the scale tween has not begun, so the
    // destruction hits one running and one waiting step.
    engine.Advance(0.25);
    engine.Destroy(a);
    engine.Destroy(b);
    engine.Advance(2.0);  // would write through freed pointers if the accessors did not check
    EXPECT_FALSE(lone.IsActive());
    EXPECT_TRUE(sequenceDone) << "the sequence itself is not linked and runs out";
    // Only the canvas is left.
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST(UiTweens, NullTargetGivesAnInertHandle) {
    Engine engine;
    engine::LogCapture capture;
    // The cast picks one overload; a plain nullptr would fit several kinds of target.
    TweenHandle h = engine::FadeTo(static_cast<engine::CanvasGroup*>(nullptr), 0.0f, 1.0);
    // An inert handle still accepts the chained calls, so callers need no null check, and the
    // callback must not run.
    h.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(engine::PunchScale(nullptr, {1, 1}, 1.0).IsActive());
    engine.Advance(1.5);
    // One warning for each of the two helper calls; the chained calls add none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
}

}  // namespace
