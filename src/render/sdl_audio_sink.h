#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio_mixer.h"
#include "engine/audio_sink.h"

namespace engine {
class Engine;
}

namespace render {

// Plays the game's sounds on the default playback device. The game's calls queue commands in the
// mixer; SDL's audio thread mixes in its callback.
class SdlAudioSink : public engine::AudioSink {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int BUFFER_FRAMES = 512;  // about 12 ms: short enough for a click to feel instant

    // Null with the reason in `error` when there is no playback device.
    static std::unique_ptr<SdlAudioSink> Open(std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void Play(const engine::SoundRequest& request) override { mixer_.Play(request); }
    void Stop(engine::AudioSourceId source) override { mixer_.Stop(source); }
    void SetSourceVolume(engine::AudioSourceId source, float volume) override {
        mixer_.SetSourceVolume(source, volume);
    }
    void SetListenerVolume(float volume) override { mixer_.SetListenerVolume(volume); }

private:
    SdlAudioSink() : mixer_(SAMPLE_RATE) {}
    static void Callback(void* user, Uint8* stream, int bytes);

    engine::AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 1;
};

// The device sink, or, when no device opens, the silent sink after one log line: a machine without
// sound still plays the game.
std::unique_ptr<engine::AudioSink> OpenSdlAudioSink();

// Sound for the life of a window: installs the device sink in the engine's audio facility and puts the
// silent one back when it goes out of scope, which closes the device.
class ScopedSdlAudio {
public:
    explicit ScopedSdlAudio(engine::Engine& engine);
    ~ScopedSdlAudio();
    ScopedSdlAudio(const ScopedSdlAudio&) = delete;
    ScopedSdlAudio& operator=(const ScopedSdlAudio&) = delete;

private:
    engine::Engine& engine_;
};

}  // namespace render
