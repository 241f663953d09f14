#pragma once

#include <string>
#include <string_view>

#include "engine/audio_sink.h"
#include "engine/component.h"

namespace engine {

class Audio;

// A place sounds play from, with its own volume and pitch. Its sounds go through the engine's Audio
// facility; changing the volume also reaches sounds still playing. Destroying it stops its sounds.
class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 3.0f;

    // For Play: the clip by name, and whether it repeats (music).
    std::string Clip;
    bool Loop = false;
    bool PlayOnAwake = false;

    void Awake() override;
    void OnDestroy() override;

    float Volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // Clamped to [MIN_PITCH, MAX_PITCH]; applies to sounds started afterwards.
    void SetPitch(float pitch);

    // Plays the clip once at the source's pitch, its loudness scaled by `volumeScale`.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);
    // Starts Clip (stopping what the source played before).
    void Play();
    void Stop();

private:
    Audio* audio_ = nullptr;
    AudioSourceId id_ = 0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

}  // namespace engine
