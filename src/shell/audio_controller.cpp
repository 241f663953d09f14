/*
 * Routes the app's sounds to child sources that Awake sets up, so Awake must run before anything
 * is played. Battle effects share one source, whose pitch and volume persist between calls.
 * StopGameplayAudio therefore silences later effects too, until a scene change restores the
 * volume.
 */
#include "shell/audio_controller.h"

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace game {

engine::AudioSource* AudioController::MakeSource(const char* name) {
    return Object().Owner().CreateObject(name, &Object())->AddComponent<engine::AudioSource>();
}

void AudioController::Awake() {
    if (!GameplayAudioSource) GameplayAudioSource = MakeSource("GameplayAudioSource");
    if (!UIAudioSource) UIAudioSource = MakeSource("UIAudioSource");
    if (!MusicAudioSource) MusicAudioSource = MakeSource("MusicAudioSource");
    // StopGameplayAudio quiets the battle that is ending; the controller outlives it, and without this
    // every later battle would stay silent.
    sceneChanged_ = Object().Owner().Scenes().ActiveSceneChanged.Subscribe(
        [this](const std::string&, const std::string&) { GameplayAudioSource->SetVolume(1.0f); });
}

void AudioController::PlayAudio(const std::string& clip, float level) {
    // Undoes the pitch an earlier PlayAudioRandomPitch left on the shared source.
    GameplayAudioSource->SetPitch(1.0f);
    GameplayAudioSource->PlayOneShot(clip, level);
}

void AudioController::PlayAudioRandomPitch(const std::string& clip) {
    GameplayAudioSource->SetPitch(engine::Random::Range(ButtonMinPitch, ButtonMaxPitch));
    GameplayAudioSource->PlayOneShot(clip);
}

void AudioController::PlayAudioClick() {
    UIAudioSource->PlayOneShot(AudioButtonClick, 1.0f);
}

void AudioController::PlayOneShot(const std::string& clip, float volume) {
    UIAudioSource->PlayOneShot(clip, volume);
}

void AudioController::PlayRandomAudio(const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    // Relies on the upper end being excluded: three clips give an index from 0 to 2.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    GameplayAudioSource->PlayOneShot(clips[static_cast<std::size_t>(index)]);
}

void AudioController::StopGameplayAudio() {
    GameplayAudioSource->SetVolume(0.0f);
}

void AudioController::StopMusic() {
    // Ends an earlier fade first, so two tweens never drive the same volume.
    musicFade_.Kill();
    // A local copy keeps the lambdas on the source the fade began with, even if the member is
    // reassigned.
    engine::AudioSource* music = MusicAudioSource;
    // OutQuad falls quickly at first: from volume 1, half a second in, it is at 0.25.
    musicFade_ = Object()
                     .Owner()
                     .Tweens()
                     .To<float>([music] { return music->Volume(); },
                                [music](float v) { music->SetVolume(v); }, 0.0f, MUSIC_FADE_SECONDS)
                     .SetEase(engine::Ease::OutQuad)
                     .SetRealtime()
                     .SetLink(music);
}

void AudioController::MuteSound(bool mute) {
    // Source volumes stay untouched, so unmuting brings each back at its own level.
    Object().Owner().Service<engine::Audio>().SetListenerVolume(mute ? 0.0f : 1.0f);
}

}  // namespace game
