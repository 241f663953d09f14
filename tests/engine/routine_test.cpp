/*
 * Runs an Engine by hand to pin down when routines resume and stop, how events treat handlers that
 * change the subscriber list, and when queued actions run. Each test that uses an Engine first
 * steps through the frame at time 0, so later frame numbers and times can be worked out exactly.
 * Step, RunFrames and Advance then move time on, while routines and handlers write to local
 * variables that are checked between the moves. The event tests need no Engine, because Raise
 * calls the handlers directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Routine;
using engine::Time;

// Adds nothing to Component; it gives a routine an owner whose destruction ends it.
struct Owner : Component {};

// Frames of 1/60 s: a wait ends in the first frame whose time has reached its end.
TEST(Routines, WaitsEndAtExactFrameInGameAndRealTime) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    auto* owner = engine.CreateObject("o")->AddComponent<Owner>();
    double gameEnd = -1, realEnd = -1;
    // The output is a parameter, not a capture. Parameters are kept in the coroutine frame, but
    // captures live in the lambda object, a temporary that is gone before the routine resumes.
    owner->StartRoutine([](double& out) -> Routine {
        co_await engine::WaitForSeconds(1.0);
        out = Time::GameTime();
    }(gameEnd));
    owner->StartRoutine([](double& out) -> Routine {
        co_await engine::WaitForSecondsRealtime(1.0);
        out = Time::RealTime();
    }(realEnd));
    // After one real second game time is only 0.5, so gameEnd still holds its "not yet" value of
    // -1; after two seconds it reaches 1.0.
    Time::SetTimeScale(0.5f);  // game time runs at half speed
    engine.Advance(1.0);
    EXPECT_NEAR(realEnd, 1.0, 1e-9);
    EXPECT_LT(gameEnd, 0.0);
    engine.Advance(1.0);
    EXPECT_NEAR(gameEnd, 1.0, 1e-9);
}

TEST(Routines, RunAtOnceUntilFirstWaitAndNeverResumeInTheSameFrame) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    std::vector<std::string> log;
    engine.Routines().Start([](std::vector<std::string>& l) -> Routine {
        l.push_back("begin");
        // Even a wait of zero gives up the current frame. Start ran in frame 1, so this resumes in
        // frame 2.
        co_await engine::WaitForSeconds(0);
        l.push_back("after-zero-wait@" + std::to_string(Time::FrameCount()));
        co_await engine::NextFrame();
        l.push_back("next@" + std::to_string(Time::FrameCount()));
        // Resumes later in the same frame, which is why both of the last entries say 3.
        co_await engine::EndOfFrame();
        l.push_back("eof@" + std::to_string(Time::FrameCount()));
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after-zero-wait@2", "next@3", "eof@3"}));
}

TEST(Routines, StoppedWithOwnerAndByHandleIncludingNestedSteps) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    int ticks = 0;
    auto inner = [](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await engine::NextFrame();
        }
    };
    auto* owner = engine.CreateObject("o")->AddComponent<Owner>();
    // The inner lambda is passed by value so that the outer routine's frame keeps its own copy for
    // as long as it runs.
    owner->StartRoutine([](auto inner, int& t) -> Routine { co_await inner(t); }(inner, ticks));
    engine.RunFrames(3);
    // One tick comes from StartRoutine itself, which runs up to the first wait, and one from each
    // of the three frames.
    EXPECT_EQ(ticks, 4);
    engine.Destroy(&owner->Object());
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 5) << "one more tick in the frame of the destroy, none after";
    EXPECT_EQ(engine.Routines().Count(), 0u);

    int fired = 0;
    auto handle = engine.Routines().Invoke(
        0.5, [&] { ++fired; }, engine::TimeKind::Real);
    engine.Routines().Stop(handle);
    engine.Advance(1.0);
    EXPECT_EQ(fired, 0);
    // The same call without Stop does fire, which proves that the zero above came from Stop and
    // not from a timer that never works.
    engine.Routines().Invoke(
        0.5, [&] { ++fired; }, engine::TimeKind::Real);
    engine.Advance(1.0);
    EXPECT_EQ(fired, 1);
}

TEST(Routines, NestedRoutineResumesParentAndSelfStopIsSafe) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    std::vector<std::string> log;
    engine::RoutineHandle self;
    auto child = [](std::vector<std::string>& l) -> Routine {
        co_await engine::WaitForSeconds(0.1);
        l.push_back("child");
    };
    // Start returns only after the routine has reached its first wait, so the handle is passed by
    // reference and read after the child's 0.1 s, when it has been assigned.
    self = engine.Routines().Start(
        [](auto child, std::vector<std::string>& l, engine::RoutineHandle& me) -> Routine {
            co_await child(l);
            l.push_back("parent");
            // Stop is an ordinary call made from inside the running body, so the body carries on
            // to the next co_await and is not resumed from there.
            engine::Routines().Stop(me);
            co_await engine::NextFrame();
            l.push_back("never");
        }(child, log, self));
    engine.Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
    EXPECT_FALSE(engine.Routines().IsRunning(self));
}

TEST(Events, RaiseInOrderAndAllowUnsubscribingWhileRaising) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    // Declared before the handlers because they capture these by reference, and the first one uses
    // b before it has been assigned.
    engine::Subscription a, b, c;
    a = event.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        b.Unsubscribe();  // removes a later handler during the raise
    });
    b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    c = event.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        // The body goes on using its captures after this, so the event has to keep the callable
        // alive until it returns.
        c.Unsubscribe();  // removes itself
        a = event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    // Only the late handler is left: b and c were unsubscribed, and assigning to a ended its first
    // subscription.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
    {
        // The subscription ends with its scope, so the next raise does not reach this handler.
        auto scoped = event.Subscribe([&](int) { calls.push_back("scoped"); });
    }
    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

// Handlers run in place; one added while a raise runs waits for the next raise, even when a handler
// throws out of the raise that added it.
TEST(Events, HandlersAddedWhileRaisingJoinOnceTheRaiseEnds) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Holds the new subscriptions, since a discarded one would unsubscribe at once.
    std::vector<engine::Subscription> added;
    engine::Subscription adder = event.Subscribe([&] {
        calls.push_back("adder");
        // Many at once: the list being raised must not move under the running handler.
        for (int i = 0; i < 20; ++i) added.push_back(event.Subscribe([&calls] { calls.push_back("new"); }));
        // Done before the throw, so 20 subscribers remain and not 21.
        adder.Unsubscribe();
        throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    EXPECT_EQ(event.SubscriberCount(), 20u);
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, std::vector<std::string>(20, "new"));
    // Destroying 15 of the subscriptions removes their handlers.
    added.resize(5);
    EXPECT_EQ(event.SubscriberCount(), 5u);
}

TEST(Events, SubscriptionMayOutliveEvent) {
    engine::Subscription s;
    {
        engine::Event<> event;
        s = event.Subscribe([] {});
    }
    // The event is already gone, so this has to do nothing; getting past it is the test.
    s.Unsubscribe();
    SUCCEED();
}

TEST(Dispatcher, RunsQueuedActionsAtTheNextFrameInOrder) {
    Engine engine;
    engine.Step();  // the first frame, at time 0
    std::vector<int> order;
    engine.Dispatcher().Enqueue([&] {
        order.push_back(1);
        // An action queued while the queue is being run waits for the next frame, so 3 comes after
        // 2 and an action that queues itself again cannot hold up a frame forever.
        engine.Dispatcher().Enqueue([&] { order.push_back(3); });
    });
    engine.Dispatcher().Enqueue([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    engine.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    engine.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
