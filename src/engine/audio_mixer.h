#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio_sink.h"

namespace engine {

// A software mixer behind a device sink. The game's calls (main thread) only queue commands; the
// device's thread takes the queue at the start of each Mix and owns the playing voices, so neither side
// waits on the other for more than a swap.
class AudioMixer : public AudioSink {
public:
    static constexpr int DEFAULT_MAX_VOICES = 32;

    explicit AudioMixer(int sampleRate, int maxVoices = DEFAULT_MAX_VOICES);

    void Play(const SoundRequest& request) override;
    void Stop(AudioSourceId source) override;
    void SetSourceVolume(AudioSourceId source, float volume) override;
    void SetListenerVolume(float volume) override;

    // Device thread: writes `frames` frames of `channels` interleaved samples, the same mono mix in every
    // channel, clamped to [-1, 1].
    void Mix(float* out, int frames, int channels);

    int SampleRate() const { return sampleRate_; }
    // Voices after the last Mix; read it on the mixing thread (or after it stopped).
    int ActiveVoices() const { return static_cast<int>(voices_.size()); }

private:
    enum class CommandKind { Play, Stop, SourceVolume, ListenerVolume };
    struct Command {
        CommandKind kind;
        AudioSourceId source = 0;
        float value = 0.0f;
        SoundRequest request;
    };
    struct Voice {
        AudioSourceId source = 0;
        AudioClip clip;
        double position = 0.0;  // in clip frames
        double step = 1.0;      // clip frames per output frame
        float volume = 1.0f;
        bool loop = false;
    };

    void Push(Command command);
    void Apply(Command& command);
    void Start(SoundRequest&& request);

    const int sampleRate_;
    const int maxVoices_;

    std::mutex mutex_;
    std::vector<Command> queue_;  // guarded by mutex_

    // Mixing thread only.
    std::vector<Command> taken_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::unordered_map<AudioSourceId, float> sourceVolumes_;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
