#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/tween.h"

namespace engine {
class AudioSource;
}

namespace game {

// Sound effects and music of the whole app, on three sources: battle effects, interface sounds and
// music. Clips are named; the engine's audio facility resolves the names. Muting happens at the
// app-wide listener, so every source falls silent together.
class AudioController : public engine::Component {
public:
    static constexpr double MUSIC_FADE_SECONDS = 1.0;

    // Created as children when not set before Awake.
    engine::AudioSource* GameplayAudioSource = nullptr;
    engine::AudioSource* UIAudioSource = nullptr;
    engine::AudioSource* MusicAudioSource = nullptr;
    std::string AudioButtonClick = "click";
    float ButtonMinPitch = 0.8f;
    float ButtonMaxPitch = 1.0f;

    void Awake() override;

    // Battle source, pitch 1, once at volume `level`.
    void PlayAudio(const std::string& clip, float level);
    // Battle source, pitch drawn from [ButtonMinPitch, ButtonMaxPitch].
    void PlayAudioRandomPitch(const std::string& clip);
    // Interface source, the click at volume 1.
    void PlayAudioClick();
    // Interface source.
    void PlayOneShot(const std::string& clip, float volume = 1.0f);
    // Battle source, one of `clips` drawn uniformly; nothing for an empty list.
    void PlayRandomAudio(const std::vector<std::string>& clips);
    // Silences the battle source; the next scene brings it back.
    void StopGameplayAudio();
    // Fades the music out over MUSIC_FADE_SECONDS.
    void StopMusic();
    void MuteSound(bool mute);

private:
    engine::AudioSource* MakeSource(const char* name);

    engine::TweenHandle musicFade_;
    engine::Subscription sceneChanged_;
};

}  // namespace game
