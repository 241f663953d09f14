#include "render/sdl_audio_sink.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace render {

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink());
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioSink::Callback;
    want.userdata = sink.get();
    SDL_AudioSpec have{};
    // Rate and format stay ours (SDL converts if the device differs); the channel count may follow the
    // device, and the mixer writes the same mix into every channel.
    sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (sink->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    sink->channels_ = have.channels > 0 ? have.channels : 1;
    SDL_PauseAudioDevice(sink->device_, 0);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    if (device_ == 0) return;
    // Closing waits for a running callback, so the mixer is never touched after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Callback(void* user, Uint8* stream, int bytes) {
    auto* sink = static_cast<SdlAudioSink*>(user);
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<unsigned>(sink->channels_));
    sink->mixer_.Mix(reinterpret_cast<float*>(stream), frames, sink->channels_);
}

std::unique_ptr<engine::AudioSink> OpenSdlAudioSink() {
    std::string error;
    if (std::unique_ptr<SdlAudioSink> sink = SdlAudioSink::Open(error)) return sink;
    engine::Log::Warning("No sound: the audio device could not be opened ({})", error);
    return std::make_unique<engine::SilentAudioSink>();
}

ScopedSdlAudio::ScopedSdlAudio(engine::Engine& engine) : engine_(engine) {
    engine_.Service<engine::Audio>().SetSink(OpenSdlAudioSink());
}

ScopedSdlAudio::~ScopedSdlAudio() {
    engine_.Service<engine::Audio>().SetSink(nullptr);
}

}  // namespace render
