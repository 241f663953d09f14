/*
 * Tests the sound, vibration, country flag and notification services on an engine without real
 * devices. The fixture puts them on a registry object that outlives scene changes, and the tests
 * call the controllers and then read what the recording audio sink, the haptics log or the
 * notification lists hold. Haptics state is static and shared by the whole process, so it is reset
 * around each test that uses it. Time moves only through Step and Advance, which makes fades and
 * rate limits repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "platform/haptics.h"
#include "shell/audio_controller.h"
#include "shell/country_flag_controller.h"
#include "shell/device_services.h"
#include "shell/notification_controller.h"
#include "shell/vibration_controller.h"
#include "support/game_statics.h"

namespace {

using game::AudioController;
using game::VibrationController;
using platform::HapticEvent;
using platform::Haptics;
using platform::HapticTypes;

// The registry object with the device services on it, on a headless engine.
class DeviceServicesTest : public testing::Test {
protected:
    // The statics are cleared before the services are added, because adding them sets static state
    // again, such as the haptics facility being initialized. The scene \"Next\" is registered here
    // for the tests that change scene.
    void SetUp() override {
        test::ResetGameStatics();
        Haptics::ResetStatics();
        engine.Scenes().Register("Next", [](engine::Engine& e) { e.CreateObject("SceneThing"); });
        registry = engine.CreateObject("ControllerManager");
        engine.DontDestroyOnLoad(registry);
        services = game::AddDeviceServices(*registry);
        engine.Step();  // the first frame, at time 0
    }
    // Runs while the engine member is still alive: gtest destroys the fixture, and the engine with
    // it, after TearDown returns.
    void TearDown() override {
        Haptics::ResetStatics();
        test::ResetGameStatics();
    }

    engine::SilentAudioSink& Sink() { return *engine.Service<engine::Audio>().Recorder(); }
    // EXPECT_NE records a failure but does not leave the function, so a missing sound needs
    // something to return. The static empty sound keeps the returned reference valid and lets the
    // test go on to its other checks.
    const engine::PlayedSound& LastOn(const char* source) {
        const engine::PlayedSound* sound = Sink().LastOn(source);
        EXPECT_NE(sound, nullptr) << "nothing played on " << source;
        static const engine::PlayedSound none;
        return sound ? *sound : none;
    }

    engine::Engine engine;
    engine::GameObject* registry = nullptr;
    game::DeviceServices services;
};

TEST_F(DeviceServicesTest, RegistryGetsEveryServiceAndKeepsThemAcrossScenes) {
    ASSERT_NE(services.AudioController, nullptr);
    ASSERT_NE(services.VibrationController, nullptr);
    ASSERT_NE(services.NotificationController, nullptr);
    ASSERT_NE(services.CountryFlagController, nullptr);
    // Each service sits on a child object of its own, directly under the registry, so keeping the
    // registry across scenes keeps them too.
    for (engine::Component* c :
         std::vector<engine::Component*>{services.AudioController, services.VibrationController,
                                         services.NotificationController, services.CountryFlagController})
        EXPECT_EQ(c->Object().Parent(), registry);
    AudioController& audio = *services.AudioController;
    EXPECT_EQ(audio.GameplayAudioSource->Object().Name(), "GameplayAudioSource");
    EXPECT_EQ(audio.UIAudioSource->Object().Name(), "UIAudioSource");
    EXPECT_EQ(audio.MusicAudioSource->Object().Name(), "MusicAudioSource");
    EXPECT_TRUE(Haptics::IsInitialized());

    engine.Scenes().LoadScene("Next");
    engine.Step();
    // Proves that the scene really changed; otherwise the checks below would pass without testing
    // anything.
    ASSERT_NE(engine.Find("SceneThing"), nullptr);
    EXPECT_EQ(registry->GetComponentInChildren<AudioController>(), services.AudioController);
    services.AudioController->PlayAudioClick();
    EXPECT_EQ(LastOn("UIAudioSource").Clip, "click");
}

// ---------------------------------------------------------------------------------------------------------
// Audio

TEST_F(DeviceServicesTest, ClickStillPlaysWhileBattleSoundIsSilenced) {
    AudioController& audio = *services.AudioController;
    audio.StopGameplayAudio();
    audio.PlayAudio("hit_sword_1", 1.0f);
    // A silenced sound is still recorded by the sink, with loudness 0, so the test checks loudness
    // and not absence.
    EXPECT_EQ(LastOn("GameplayAudioSource").Loudness(), 0.0f);

    audio.PlayAudioClick();
    EXPECT_EQ(LastOn("UIAudioSource").Clip, "click");
    EXPECT_FLOAT_EQ(LastOn("UIAudioSource").Loudness(), 1.0f);
    // PlayOneShot goes to the UI source like the click, so stopping the gameplay audio leaves it
    // audible, and its volume argument comes through as the loudness.
    audio.PlayOneShot("coin", 0.5f);
    EXPECT_FLOAT_EQ(LastOn("UIAudioSource").Loudness(), 0.5f);
}

TEST_F(DeviceServicesTest, BattleSoundComesBackWithTheNextScene) {
    AudioController& audio = *services.AudioController;
    audio.StopGameplayAudio();
    // Nothing in the test turns the sound back on by hand: the scene change is what ends the
    // effect of StopGameplayAudio.
    engine.Scenes().LoadScene("Next");
    engine.Step();
    audio.PlayAudio("shot_bow_1", 0.6f);
    EXPECT_FLOAT_EQ(LastOn("GameplayAudioSource").Loudness(), 0.6f);
}

TEST_F(DeviceServicesTest, RandomPitchStaysWithinItsRangeAndPlayAudioPutsItBackToOne) {
    AudioController& audio = *services.AudioController;
    // A fixed seed gives the same 400 pitches on every run, so the two spread checks after the
    // loop cannot fail by chance.
    engine::Random::InitState(7);
    // Both start outside the expected pitches, on the wrong side, so the first draw replaces them
    // both.
    float low = 10.0f;
    float high = 0.0f;
    for (int i = 0; i < 400; ++i) {
        audio.PlayAudioRandomPitch("hit_blade_1");
        const float pitch = LastOn("GameplayAudioSource").Pitch;
        ASSERT_GE(pitch, audio.ButtonMinPitch);
        ASSERT_LE(pitch, audio.ButtonMaxPitch);
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    }
    EXPECT_LT(low, 0.82f) << "the whole range is used";
    EXPECT_GT(high, 0.98f);

    // Pitch belongs to the source and would otherwise carry over from the last random draw into
    // this sound.
    audio.PlayAudio("hit_blade_1", 1.0f);
    EXPECT_FLOAT_EQ(LastOn("GameplayAudioSource").Pitch, 1.0f);
}

TEST_F(DeviceServicesTest, RandomAudioDrawsEveryClipOnTheBattleSourceAndAnEmptyListPlaysNothing) {
    AudioController& audio = *services.AudioController;
    const std::vector<std::string> clips{"shot_a", "shot_b", "shot_c"};
    std::set<std::string> heard;
    // With an even draw, the chance that one of three clips is missing after 60 plays is about 3 *
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        audio.PlayRandomAudio(clips);
        heard.insert(LastOn("GameplayAudioSource").Clip);
    }
    EXPECT_EQ(heard, std::set<std::string>(clips.begin(), clips.end()));

    const std::size_t before = Sink().Played().size();
    // An empty list has no index to draw, so the call must return before it picks a clip; the
    // unchanged sink size shows that nothing was played.
    audio.PlayRandomAudio({});
    EXPECT_EQ(Sink().Played().size(), before);
}

TEST_F(DeviceServicesTest, MutingAtTheListenerSilencesEverySource) {
    AudioController& audio = *services.AudioController;
    // The music entry plays straight on its source, past the controller's own play methods. It is
    // silent only if muting acts at the listener, not in each play call.
    const std::vector<std::pair<const char*, std::function<void()>>> plays{
        {"GameplayAudioSource", [&] { audio.PlayAudio("hit", 1.0f); }},
        {"UIAudioSource", [&] { audio.PlayAudioClick(); }},
        {"MusicAudioSource", [&] { audio.MusicAudioSource->PlayOneShot("fanfare"); }},
    };
    // Muted first and then unmuted, so the second pass also shows that full loudness returns on
    // every source.
    for (bool mute : {true, false}) {
        audio.MuteSound(mute);
        for (const auto& [source, play] : plays) {
            play();
            EXPECT_FLOAT_EQ(LastOn(source).Loudness(), mute ? 0.0f : 1.0f)
                << source << (mute ? " muted" : "");
        }
    }
}

TEST_F(DeviceServicesTest, StopMusicFadesOutOverOneSecondOfRealTime) {
    engine::AudioSource& music = *services.AudioController->MusicAudioSource;
    engine::Time::SetTimeScale(0.0f);  // a paused battle must not hold the fade
    services.AudioController->StopMusic();
    // Half of the second has passed, so the volume left is (1 - 0.5)^2 = 0.25. The tolerance of
    // 0.03 allows for the fade being updated in whole frames.
    engine.Advance(0.5);
    // Quadratic ease-out: three quarters of the way down at half time.
    EXPECT_NEAR(music.Volume(), 0.25f, 0.03f);
    // Brings the total to 1.05 seconds, a little past the end of the fade, so that rounding in the
    // frame times cannot leave a last step undone.
    engine.Advance(0.55);
    EXPECT_EQ(music.Volume(), 0.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Vibration

int CountVibrations() {
    // Counts plain vibrations only; pattern and default haptics are in the same log under other
    // kinds.
    const auto& played = Haptics::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const HapticEvent& e) {
        return e.kind == HapticEvent::Kind::Vibrate;
    }));
}

TEST(VibrationRateLimit, RequestsCloserThanTheGapCollapseIntoOne) {
    struct Case {
        double gap;
        int vibrations;
    };
    // The last case fixes the edge: requests exactly 0.2 seconds apart both vibrate, while at 0.1
    // the second is dropped. A comparison that also refused an equal gap would fail here.
    for (const Case& c : {Case{0.1, 1}, Case{0.25, 2}, Case{0.2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " s apart");
        // Each case needs a fresh log and a fresh engine, or the vibrations of the case before
        // would be counted again.
        test::ResetGameStatics();
        Haptics::ResetStatics();
        engine::Engine engine;
        auto* vibration = engine.CreateObject("VibrationController")->AddComponent<VibrationController>();
        engine.Step();
        engine.Advance(1.0);
        vibration->TriggerHaptic();
        engine.Advance(c.gap);
        vibration->TriggerHaptic();
        EXPECT_EQ(CountVibrations(), c.vibrations);
        // Stops the test before front() is called on an empty log, which would be undefined
        // behaviour.
        ASSERT_FALSE(Haptics::Played().empty());
        EXPECT_EQ(Haptics::Played().front().milliseconds, VibrationController::HAPTIC_MILLISECONDS);
        EXPECT_EQ(Haptics::Played().front().amplitude, VibrationController::HAPTIC_AMPLITUDE);
    }
    Haptics::ResetStatics();
}

TEST_F(DeviceServicesTest, AMutedRequestDoesNotUseUpTheNextVibration) {
    VibrationController& vibration = *services.VibrationController;
    bool muted = true;
    // The controller asks this callback on each request, so changing the captured variable later
    // is enough to mute or unmute. The variable must stay alive as long as the callback is called.
    vibration.IsVibrateMuted = [&] { return muted; };
    vibration.TriggerHaptic();
    // The time still reads -1.0, so the refused request was not noted as a vibration. The next
    // trigger comes without any time passing and would be dropped by the rate limit if it had
    // been.
    EXPECT_EQ(vibration.LastHapticTime(), -1.0);
    muted = false;
    vibration.TriggerHaptic();
    EXPECT_EQ(CountVibrations(), 1);
}

TEST_F(DeviceServicesTest, EveryTriggerPlaysItsHapticAndNoneWhileVibrationIsMuted) {
    using Kind = HapticEvent::Kind;
    struct Case {
        const char* name;
        std::function<void(VibrationController&)> trigger;
        Kind kind;
        HapticTypes type;
    };
    // Triggers with a named type are logged as a pattern carrying that type. The plain
    // TriggerHaptic() and TriggerDefault have kinds of their own and the type None.
    const std::vector<Case> cases{
        {"TriggerHaptic(Selection)", [](auto& v) { v.TriggerHaptic(HapticTypes::Selection); }, Kind::Pattern,
         HapticTypes::Selection},
        {"TriggerMediumImpact", [](auto& v) { v.TriggerMediumImpact(); }, Kind::Pattern,
         HapticTypes::MediumImpact},
        {"TriggerHeavyImpact", [](auto& v) { v.TriggerHeavyImpact(); }, Kind::Pattern,
         HapticTypes::HeavyImpact},
        {"TriggerSuccess", [](auto& v) { v.TriggerSuccess(); }, Kind::Pattern, HapticTypes::Success},
        {"TriggerWarning", [](auto& v) { v.TriggerWarning(); }, Kind::Pattern, HapticTypes::Warning},
        {"TriggerFailure", [](auto& v) { v.TriggerFailure(); }, Kind::Pattern, HapticTypes::Failure},
        {"TriggerLightImpact", [](auto& v) { v.TriggerLightImpact(); }, Kind::Pattern,
         HapticTypes::LightImpact},
        {"TriggerHaptic()", [](auto& v) { v.TriggerHaptic(); }, Kind::Vibrate, HapticTypes::None},
        {"TriggerDefault", [](auto& v) { v.TriggerDefault(); }, Kind::Default, HapticTypes::None},
    };
    VibrationController& vibration = *services.VibrationController;
    bool muted = false;
    vibration.IsVibrateMuted = [&] { return muted; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Haptics::ResetStatics();
        // A facility that is not initialized plays nothing, so without this call after the reset
        // the unmuted half could fail for the wrong reason.
        Haptics::Initialize();
        engine.Advance(0.5);  // clear of the rate limit
        muted = true;
        // The muted call comes first, in the same instant as the unmuted one, so each trigger also
        // shows that a muted request does not hold back the next.
        c.trigger(vibration);
        EXPECT_TRUE(Haptics::Played().empty()) << "muted";
        muted = false;
        c.trigger(vibration);
        ASSERT_EQ(Haptics::Played().size(), 1u);
        EXPECT_EQ(Haptics::Played()[0].kind, c.kind);
        EXPECT_EQ(Haptics::Played()[0].type, c.type);
    }
}

TEST_F(DeviceServicesTest, DisabledControllerReleasesTheFacilityAndTakesItBackWhenEnabled) {
    VibrationController& vibration = *services.VibrationController;
    vibration.SetEnabled(false);
    EXPECT_FALSE(Haptics::IsInitialized());
    // Called directly and not through the controller, so the silence comes from the facility
    // itself and not from a check in the disabled component.
    Haptics::Play(HapticTypes::Success);
    EXPECT_TRUE(Haptics::Played().empty()) << "a released facility plays nothing";
    vibration.SetEnabled(true);
    vibration.TriggerSuccess();
    EXPECT_EQ(Haptics::Played().size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// Country flags

TEST_F(DeviceServicesTest, FlagsByCodeWithTheUnknownFlagForEmptyOrUnlistedCodes) {
    game::CountryFlagController& flags = *services.CountryFlagController;
    struct Case {
        const char* code;
        const char* flag;
        bool listed;
    };
    // Lookup ignores case, so \"de\" finds \"DE\", but it matches the whole code: \"DEU\" is not
    // cut down to \"DE\". Unlisted codes get the unknown flag, and HasCountry is what tells them
    // apart from listed ones.
    for (const Case& c : {Case{"DE", "DE", true}, Case{"de", "DE", true}, Case{"", flags.UNKNOWN_FLAG, false},
                          Case{"ZZ", flags.UNKNOWN_FLAG, false}, Case{"DEU", flags.UNKNOWN_FLAG, false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(flags.GetCountryFlag(c.code), c.flag);
        EXPECT_EQ(flags.HasCountry(c.code), c.listed);
    }
    EXPECT_EQ(game::CountryFlagController::DefaultCountryFlags().size(), 249u);
}

TEST_F(DeviceServicesTest, ARepeatedFlagKeepsTheFirstAndALookupBeforeStartSeesTheList) {
    engine::LogCapture log;
    auto* flags = engine.CreateObject("Flags")->AddComponentWith<game::CountryFlagController>(
        [](game::CountryFlagController& c) {
            // Holds a blank and a repeat in another case: the blank must not become a country, and
            // \"NZ\" must win over the later \"nz\".
            c.CountryFlagSprites = {"NZ", "", "nz", "FR"};
        });
    // No frame has run since the component was added, so this lookup has to build the map itself
    // and not wait for Start.
    EXPECT_EQ(flags->GetCountryFlag("FR"), "FR");
    EXPECT_EQ(flags->GetCountryFlag("nz"), "NZ");
    // Counted before the step below, because Start goes through the same list again.
    EXPECT_EQ(log.Count("Country flag \"nz\" is listed twice"), 1);
    engine.Step();  // Start builds the map again, from the same list
    EXPECT_TRUE(flags->HasCountry("NZ"));
    EXPECT_FALSE(flags->HasCountry(""));
}

// ---------------------------------------------------------------------------------------------------------
// Notifications

TEST_F(DeviceServicesTest, NotificationsAreRecordedReplacedByIdAndCancelled) {
    engine::LogCapture log;
    game::NotificationController& notifications = *services.NotificationController;
    notifications.Schedule({1, "Chest ready", "Come back", 3600.0});
    notifications.Schedule({2, "Event", "Starts now", 60.0});
    // Reusing id 1 removes the old entry and appends the new one. The list becomes 2, 1, which is
    // why the new title is expected at index 1.
    notifications.Schedule({1, "Chest ready!", "Come back", 1800.0});
    ASSERT_EQ(notifications.Scheduled().size(), 2u);
    EXPECT_EQ(notifications.Scheduled()[1].Title, "Chest ready!");

    notifications.Cancel(2);
    notifications.CancelAll();
    EXPECT_TRUE(notifications.Scheduled().empty());
    // Id 2 was cancelled by name and id 1 by CancelAll, in that order. The replacement of the
    // first id 1 does not appear as a cancellation.
    EXPECT_EQ(notifications.Cancelled(), (std::vector<int>{2, 1}));
    // One debug line for each of the five calls: three Schedule, one Cancel and one CancelAll.
    EXPECT_EQ(log.Count(engine::LogLevel::Debug), 5);
}

}  // namespace
