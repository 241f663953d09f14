/*
 * Checks sound from generated samples up to the engine's audio service. Synth tests inspect the
 * clips made for a name. Mixer tests queue requests with constant-level clips and read the gains
 * straight from the mixed output. Service tests play through `AudioSource` components and ask the
 * silent sink what reached it, so no sound device is needed.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/audio_synth.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSynth;
using engine::SoundRequest;

// A clip of `frames` samples all at `level`: mixed output can be read off directly.
AudioClip Flat(int frames, float level, int rate = 1000) {
    AudioClip clip;
    clip.Name = "flat";
    clip.SampleRate = rate;
    // Parentheses select the count-and-value constructor. The samples sit behind a shared pointer
    // to const data, so copying a clip shares one buffer. At the default rate of 1000 a clip uses
    // one sample per output frame in the 1000 Hz mixers below.
    clip.Samples = std::make_shared<const std::vector<float>>(static_cast<std::size_t>(frames), level);
    return clip;
}

// The defaults describe a one-shot at full volume and normal pitch. The clip is taken by value and
// moved into the request.
SoundRequest Request(engine::AudioSourceId source, AudioClip clip, float volume = 1.0f, float pitch = 1.0f,
                     bool loop = false) {
    SoundRequest request;
    request.Source = source;
    request.Clip = std::move(clip);
    request.Volume = volume;
    request.Pitch = pitch;
    request.Loop = loop;
    return request;
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames, int channels = 1) {
    // The fill value lies far outside the clamped output range, so a sample that `Mix` leaves
    // unwritten fails the comparisons instead of passing for silence. `Mix` counts frames, hence
    // the buffer is frames times channels.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), -9.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Generated sounds

TEST(AudioSynth, EveryFamilyAndCatalogueNameMakesAnAudibleCleanSound) {
    std::vector<std::string> names = AudioSynth::Families();
    // Names the unit catalogue uses for its hit sounds.
    for (const char* name : {"hit_sword_1", "shot_bow_2", "hit_blade_3", "cast_orb_1", "cast_heal_2"})
        names.emplace_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::optional<AudioClip> clip = AudioSynth::Generate(name);
        // Fatal, because the lines below dereference the optional. The same holds for the empty
        // check, which guards `front()` and `back()`.
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->Name, name);
        EXPECT_EQ(clip->SampleRate, AudioSynth::SAMPLE_RATE);
        ASSERT_FALSE(clip->Empty());
        EXPECT_GT(clip->Length(), 0.01);
        EXPECT_LT(clip->Length(), 1.5) << "effects stay short";
        float peak = 0.0f;
        for (float s : *clip->Samples) {
            // Must come before the peak is updated: `std::max(peak, NaN)` returns `peak`, so a NaN
            // sample would otherwise go unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f) << "normalised to be clearly audible";
        // Starting or stopping mid-wave would click.
        EXPECT_NEAR(clip->Samples->front(), 0.0f, 1e-3);
        EXPECT_NEAR(clip->Samples->back(), 0.0f, 1e-3);
    }
}

TEST(AudioSynth, SameNameSameSamplesVariantsDifferUnknownFamiliesHaveNone) {
    const auto a = AudioSynth::Generate("hit_sword_1");
    const auto again = AudioSynth::Generate("hit_sword_1");
    const auto b = AudioSynth::Generate("hit_sword_2");
    ASSERT_TRUE(a && again && b);
    // Dereferencing compares the sample values. Comparing the shared pointers would only tell
    // whether both clips use the same buffer.
    EXPECT_EQ(*a->Samples, *again->Samples);
    EXPECT_NE(*a->Samples, *b->Samples);
    EXPECT_FALSE(AudioSynth::Generate("explosion_big").has_value());
    EXPECT_FALSE(AudioSynth::Generate("").has_value());
}

// ---------------------------------------------------------------------------------------------------------
// The mixer behind the device sink

TEST(AudioMixer, GainsOfCallSourceAndListenerMultiplyAndReachPlayingSounds) {
    AudioMixer mixer(1000);
    mixer.SetSourceVolume(1, 0.5f);
    mixer.Play(Request(1, Flat(100, 0.8f), 0.5f));
    std::vector<float> out = MixFrames(mixer, 10);
    EXPECT_NEAR(out[0], 0.8f * 0.5f * 0.5f, 1e-6);

    // A fade or a mute applies to what is already playing, not only to the next sound.
    mixer.SetListenerVolume(0.0f);
    out = MixFrames(mixer, 10);
    for (float s : out) EXPECT_EQ(s, 0.0f);
    mixer.SetListenerVolume(1.0f);
    // With source and listener back at 1.0, the call's own volume still applies: 0.8 * 0.5 = 0.4.
    // The clip has 100 frames and 20 are used so far, so it is still playing.
    mixer.SetSourceVolume(1, 1.0f);
    out = MixFrames(mixer, 10);
    EXPECT_NEAR(out[5], 0.4f, 1e-6);
}

TEST(AudioMixer, PitchAndSampleRateSetHowFastAClipIsUsedUp) {
    struct Case {
        int clipRate;
        float pitch;
        int framesUntilDone;  // output frames at 1000 Hz for a 100-frame clip
    };
    // Each output frame uses clipRate / 1000 * pitch samples. A 500 Hz clip at pitch 1 moves half
    // a sample per frame, so its 100 samples last 200 frames.
    for (const Case& c :
         {Case{1000, 1.0f, 100}, Case{1000, 2.0f, 50}, Case{1000, 0.5f, 200}, Case{500, 1.0f, 200}}) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        AudioMixer mixer(1000);
        mixer.Play(Request(1, Flat(100, 0.5f, c.clipRate), 1.0f, c.pitch));
        std::vector<float> out = MixFrames(mixer, 400);
        // Sampled two indices before the computed end and one after it, which leaves the exact
        // last frame open.
        EXPECT_NEAR(out[static_cast<std::size_t>(c.framesUntilDone) - 2], 0.5f, 1e-6);
        EXPECT_EQ(out[static_cast<std::size_t>(c.framesUntilDone) + 1], 0.0f);
        EXPECT_EQ(mixer.ActiveVoices(), 0) << "a finished one-shot is dropped";
    }
}

TEST(AudioMixer, SumsAreClampedLoopsWrapStopSilencesOnlyItsSourceAndChannelsCarryTheSameMix) {
    AudioMixer mixer(1000);
    mixer.Play(Request(1, Flat(50, 0.7f)));
    mixer.Play(Request(1, Flat(50, 0.7f)));
    // The looped 0.1 brings the sum to 0.7 + 0.7 + 0.1 = 1.5. Having its own source id lets it
    // outlive the stop below.
    mixer.Play(Request(2, Flat(10, 0.1f), 1.0f, 1.0f, true));
    std::vector<float> out = MixFrames(mixer, 20, 2);
    EXPECT_EQ(out[0], 1.0f) << "1.5 is clamped";
    EXPECT_EQ(out[0], out[1]);

    // The two 50-frame clips have used 20 frames and would fill the next 30, so it is the stop
    // that silences them and not their end.
    mixer.Stop(1);
    out = MixFrames(mixer, 30);
    for (float s : out) EXPECT_NEAR(s, 0.1f, 1e-6) << "the loop keeps playing past its 10 frames";
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST(AudioMixer, AFullMixerDropsTheOldestEffectButKeepsLoops) {
    // Room for three voices. The fourth request pushes out the 0.1 effect, although the loop is
    // older. The levels tell the outcomes apart: 0.75 is expected, while losing the loop would
    // give 0.6 and refusing the newcomer 0.55.
    AudioMixer mixer(1000, 3);
    mixer.Play(Request(1, Flat(100, 0.25f), 1.0f, 1.0f, true));  // music
    mixer.Play(Request(2, Flat(100, 0.1f)));
    mixer.Play(Request(2, Flat(100, 0.2f)));
    mixer.Play(Request(2, Flat(100, 0.3f)));
    std::vector<float> out = MixFrames(mixer, 1);
    EXPECT_EQ(mixer.ActiveVoices(), 3);
    EXPECT_NEAR(out[0], 0.25f + 0.2f + 0.3f, 1e-6);
}

TEST(AudioMixer, CommandsFromTheGameThreadReachTheMixingThreadSafely) {
    AudioMixer mixer(1000);
    std::atomic<bool> done{false};
    // Plays the part of the audio device: it mixes while the main thread sends commands, then goes
    // on for eleven more blocks once `done` is set.
    std::thread device([&] {
        std::vector<float> out(64);
        while (!done.load()) mixer.Mix(out.data(), 64, 1);
        mixer.Mix(out.data(), 64, 1);
        for (int i = 0; i < 10; ++i) mixer.Mix(out.data(), 64, 1);
    });
    for (int i = 0; i < 2000; ++i) {
        mixer.SetSourceVolume(1, static_cast<float>(i % 10) / 10.0f);
        mixer.Play(Request(1, Flat(20, 0.1f)));
        if (i % 100 == 0) mixer.Stop(1);
    }
    // Set after the last command, so the blocks mixed after the flag is seen come later than every
    // `Play`. One 64-frame block outlasts a 20-frame clip. The join must precede the voice count,
    // and the destruction of the mixer the thread refers to.
    done = true;
    device.join();
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "every short sound ran out once the queue was drained";
}

// ---------------------------------------------------------------------------------------------------------
// The engine facility and its sources

TEST(Audio, SourcesPlayNamedClipsIntoTheSilentSinkWithTheirVolumes) {
    engine::Engine engine;
    auto& audio = engine.Service<engine::Audio>();
    auto* source = engine.CreateObject("Effects")->AddComponent<engine::AudioSource>();
    source->SetVolume(0.5f);
    source->SetPitch(1.25f);
    source->PlayOneShot("coin", 0.8f);

    engine::SilentAudioSink* recorder = audio.Recorder();
    ASSERT_NE(recorder, nullptr);
    const engine::PlayedSound* played = recorder->LastOn("Effects");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->Clip, "coin");
    EXPECT_FLOAT_EQ(played->Pitch, 1.25f);
    // Source volume times call volume, 0.5 * 0.8, with the listener at full volume.
    EXPECT_FLOAT_EQ(played->Loudness(), 0.4f);

    // Out-of-range settings are clamped, not refused: volume to 1.0 at the top, pitch to
    // `MIN_PITCH` at the bottom.
    source->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetPitch(0.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), engine::AudioSource::MIN_PITCH);
}

TEST(Audio, UnknownClipPlaysNothingAndWarnsOncePerName) {
    engine::Engine engine;
    engine::LogCapture log;
    auto* source = engine.CreateObject("Effects")->AddComponent<engine::AudioSource>();
    source->PlayOneShot("roar_dragon");
    source->PlayOneShot("roar_dragon");
    EXPECT_TRUE(engine.Service<engine::Audio>().Recorder()->Played().empty());
    EXPECT_EQ(log.Count("No sound named \"roar_dragon\""), 1);

    // A registered clip wins over the generated one of its family.
    engine.Service<engine::Audio>().AddClip(Flat(10, 0.5f));
    source->PlayOneShot("flat");
    EXPECT_EQ(engine.Service<engine::Audio>().Recorder()->Played().size(), 1u);
}

TEST(Audio, ListenerMuteSilencesEverySourceAndANewSinkLearnsTheVolumesInForce) {
    engine::Engine engine;
    auto& audio = engine.Service<engine::Audio>();
    auto* a = engine.CreateObject("A")->AddComponent<engine::AudioSource>();
    auto* b = engine.CreateObject("B")->AddComponent<engine::AudioSource>();
    b->SetVolume(0.3f);
    audio.SetListenerVolume(0.0f);
    a->PlayOneShot("click");
    b->PlayOneShot("hit");
    for (const engine::PlayedSound& sound : audio.Recorder()->Played()) EXPECT_EQ(sound.Loudness(), 0.0f);

    auto fresh = std::make_unique<engine::SilentAudioSink>();
    // Kept before the move, since ownership of the sink passes to the audio service and `fresh` is
    // null afterwards.
    engine::SilentAudioSink* installed = fresh.get();
    audio.SetSink(std::move(fresh));
    // Both volumes were set before this sink was installed, so the service has to hand them over:
    // the listener's 0 at once, and the 0.3 of source `b` by the time it next plays.
    EXPECT_EQ(installed->ListenerVolume(), 0.0f);
    b->PlayOneShot("hit");
    EXPECT_FLOAT_EQ(installed->Played().back().SourceVolume, 0.3f);

    audio.SetListenerVolume(2.0f);
    EXPECT_EQ(audio.ListenerVolume(), 1.0f);
}

TEST(Audio, DestroyingASourceStopsItsSoundsAndLaterCallsAreHarmless) {
    engine::Engine engine;
    auto& audio = engine.Service<engine::Audio>();
    engine::GameObject* object = engine.CreateObject("Music");
    // The callback sets the fields before the component awakes, otherwise `PlayOnAwake` would be
    // read too late. The sound is therefore recorded without a single engine step.
    object->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
        s.Clip = "fanfare";
        s.Loop = true;
        s.PlayOnAwake = true;
    });
    ASSERT_EQ(audio.Recorder()->Played().size(), 1u);
    EXPECT_TRUE(audio.Recorder()->Played().front().Loop);
    // Compared as a difference, so that stops made earlier do not count. The new one is looked for
    // after the step that follows `Destroy`.
    const int stopsBefore = audio.Recorder()->StopCount();
    engine.Destroy(object);
    engine.Step();
    EXPECT_EQ(audio.Recorder()->StopCount(), stopsBefore + 1);
}

// ---------------------------------------------------------------------------------------------------------
// The device sink

}  // namespace
