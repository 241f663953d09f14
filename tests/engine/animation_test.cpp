/*
 * Checks which beats an animation clip raises, in what order and at what game time. The fixture
 * steps the engine until the component has started, then records every raised beat with its time
 * since `start`. Tests play a clip, move the virtual clock with `Advance` or a single `Tick`, and
 * compare the record with the expected list. `start` must be set at the moment of playing, since
 * recorded times are measured from it.
 */
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Animation;

// One frame of the virtual clock: a beat lands on the first frame at or after its time.
constexpr double FRAME = 1.0 / 60.0;

class AnimationBeats : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Step();  // the first frame, at time 0
        animation = engine.CreateObject("unit")->AddComponent<Animation>();
        engine.Step();  // Start
        beats = animation->BeatRaised.Subscribe([this](const std::string& name) {
            raised.push_back({name, engine::Time::GameTime() - start});
        });
    }
    void PlayAttack(float attackSpeed, float speed) {
        start = engine::Time::GameTime();
        animation->Play(Animation::AttackClip(attackSpeed), speed);
    }
    // The size check is fatal, so the loop never indexes past `raised`. Each beat may come up to
    // one frame late but not early: a beat due at 0.5 s passes from 0.5 to about 0.5167.
    void ExpectBeats(const std::vector<std::pair<std::string, double>>& expected) {
        ASSERT_EQ(raised.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(raised[i].first, expected[i].first) << "beat " << i;
            EXPECT_GE(raised[i].second, expected[i].second - 1e-6) << raised[i].first;
            EXPECT_LT(raised[i].second, expected[i].second + FRAME + 1e-6) << raised[i].first;
        }
    }

    // Members are destroyed in reverse order, so the subscription goes before the engine that
    // created the animation.
    engine::Engine engine;
    Animation* animation = nullptr;
    engine::Subscription beats;
    double start = 0.0;
    std::vector<std::pair<std::string, double>> raised;
};

TEST_F(AnimationBeats, AttackClipHitsAtHalfAndCompletesAtItsEnd) {
    struct Case {
        float attackSpeed;
        float gameSpeed;
        double hit;
        double completed;
    };
    // Both speeds multiply, and the clip lasts one second at 1.0. At 0.8 and 1.5 it runs at 1.2,
    // so the hit is at 0.5 / 1.2 = 0.4167 s and the end at 1 / 1.2 = 0.8333 s.
    for (const Case c : {Case{1.0f, 1.0f, 0.5, 1.0}, Case{2.0f, 1.0f, 0.25, 0.5}, Case{1.0f, 2.0f, 0.25, 0.5},
                         Case{0.8f, 1.5f, 0.4166667, 0.8333333}}) {
        SCOPED_TRACE(testing::Message()
                     << "attack speed " << c.attackSpeed << ", game speed " << c.gameSpeed);
        raised.clear();
        PlayAttack(c.attackSpeed, c.gameSpeed);
        // Stops a frame short of the end to show the hit alone, then crosses the end with two more
        // frames.
        engine.Advance(c.completed - FRAME);
        ExpectBeats({{Animation::ATTACK_HIT, c.hit}});
        engine.Advance(2 * FRAME);
        ExpectBeats({{Animation::ATTACK_HIT, c.hit}, {Animation::ATTACK_COMPLETED, c.completed}});
        // The attack clip loops, so it is stopped before the next case clears the record.
        animation->Stop();
    }
}

TEST_F(AnimationBeats, AttackClipRepeatsItsBeatsOnEveryPass) {
    PlayAttack(2.0f, 1.0f);
    engine.Advance(1.0 + FRAME);
    ExpectBeats({{Animation::ATTACK_HIT, 0.25},
                 {Animation::ATTACK_COMPLETED, 0.5},
                 {Animation::ATTACK_HIT, 0.75},
                 {Animation::ATTACK_COMPLETED, 1.0}});
}

TEST_F(AnimationBeats, StopBeforeTheHitRaisesNothing) {
    PlayAttack(1.0f, 1.0f);
    engine.Advance(0.4);
    animation->Stop();
    engine.Advance(2.0);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationBeats, PlayingAgainMidClipStartsFromTheBeginning) {
    PlayAttack(1.0f, 1.0f);
    engine.Advance(0.4);
    // Resets `start` too, so a clip that merely continued would show its hit about 0.1 s after
    // this call instead of 0.5 s.
    PlayAttack(1.0f, 1.0f);
    engine.Advance(1.0 + FRAME);
    ExpectBeats({{Animation::ATTACK_HIT, 0.5}, {Animation::ATTACK_COMPLETED, 1.0}});
}

TEST_F(AnimationBeats, SpeedChangeMidClipKeepsThePointReached) {
    PlayAttack(1.0f, 1.0f);
    engine.Advance(0.25);
    // Read back instead of assumed to be 0.25, because the clock moves in whole frames.
    const float reached = animation->NormalizedTime();
    animation->SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(animation->NormalizedTime(), reached);
    // The rest of the clip plays at half speed: the hit 0.5 s later, the end a further second later.
    const double changedAt = engine::Time::GameTime() - start;
    engine.Advance(1.5 + 2 * FRAME);
    ExpectBeats({{Animation::ATTACK_HIT, changedAt + (0.5 - reached) / 0.5},
                 {Animation::ATTACK_COMPLETED, changedAt + (1.0 - reached) / 0.5}});
}

TEST_F(AnimationBeats, OneLongFrameRaisesEveryCrossedBeatInOrder) {
    PlayAttack(1.0f, 1.0f);
    // A single 1.6 s frame spans one full pass and 0.6 of the next, crossing points 0.5, 1.0 and
    // 1.5.
    engine.Tick(1.6);
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0].first, Animation::ATTACK_HIT);
    EXPECT_EQ(raised[1].first, Animation::ATTACK_COMPLETED);
    EXPECT_EQ(raised[2].first, Animation::ATTACK_HIT);
}

TEST_F(AnimationBeats, HandlerThatStopsOnTheHitEndsTheFrameThere) {
    // Subscribed after the recorder. Without the stop this frame would raise three beats, as in
    // the test above.
    auto stopper = animation->BeatRaised.Subscribe([this](const std::string&) { animation->Stop(); });
    PlayAttack(1.0f, 1.0f);
    engine.Tick(1.6);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, Animation::ATTACK_HIT);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationBeats, GamePauseHoldsTheClip) {
    PlayAttack(1.0f, 1.0f);
    engine::Time::SetTimeScale(0.0f);
    engine.Advance(2.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(raised.empty());
}

TEST_F(AnimationBeats, NonLoopingClipStopsAtItsEnd) {
    // Beat positions are fractions of the clip: 0.5 of a 0.5 s clip is 0.25 s. Two seconds would
    // fit four passes if it looped.
    animation->Play({"Wave", 0.5f, false, {{"Peak", 0.5f}, {"End", 1.0f}}});
    start = engine::Time::GameTime();
    engine.Advance(2.0);
    ExpectBeats({{"Peak", 0.25}, {"End", 0.5}});
    EXPECT_FALSE(animation->IsPlaying());
}

}  // namespace
