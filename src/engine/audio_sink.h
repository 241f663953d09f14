#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/audio_clip.h"

namespace engine {

using AudioSourceId = std::uint32_t;

// One playing of a clip on a source. Volume is the call's own scale; the source's volume and the
// listener's are applied on top by the sink, so changing them also reaches sounds already playing.
struct SoundRequest {
    AudioSourceId Source = 0;
    std::string SourceName;
    AudioClip Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
};

// Where sounds go: a device, or nowhere. Called on the main thread only.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    virtual void Play(const SoundRequest& request) = 0;
    // Every sound of the source stops.
    virtual void Stop(AudioSourceId source) = 0;
    virtual void SetSourceVolume(AudioSourceId source, float volume) = 0;
    // The app-wide volume over every source: 0 mutes everything at once.
    virtual void SetListenerVolume(float volume) = 0;
};

// What a silent sink was asked to play, with the volumes in force at that moment.
struct PlayedSound {
    std::string Source;
    std::string Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    float SourceVolume = 1.0f;
    float ListenerVolume = 1.0f;

    // How loud it would have been: 0 when the call, its source or the listener is silent.
    float Loudness() const { return Volume * SourceVolume * ListenerVolume; }
};

// The sink of headless runs: plays nothing and remembers the latest requests, so tests and tools can
// see what the game tried to play.
class SilentAudioSink : public AudioSink {
public:
    // A long headless run plays many sounds; only the newest are kept.
    static constexpr std::size_t MAX_RECORDED = 4096;

    void Play(const SoundRequest& request) override;
    void Stop(AudioSourceId source) override;
    void SetSourceVolume(AudioSourceId source, float volume) override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }

    // Oldest first.
    const std::deque<PlayedSound>& Played() const { return played_; }
    // The newest request on the named source, or null.
    const PlayedSound* LastOn(const std::string& sourceName) const;
    int StopCount() const { return stops_; }
    float ListenerVolume() const { return listenerVolume_; }
    float SourceVolume(AudioSourceId source) const;
    void Clear();

private:
    std::deque<PlayedSound> played_;
    std::unordered_map<AudioSourceId, float> sourceVolumes_;
    float listenerVolume_ = 1.0f;
    int stops_ = 0;
};

}  // namespace engine
