#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio_clip.h"
#include "engine/audio_sink.h"

namespace engine {

class Engine;

// The engine's sound facility (engine.Service<Audio>()): the sink sounds go to, the app-wide listener
// volume, the open sources and the clips by name. Headless runs keep the silent sink; the window front
// end installs a device sink. Main thread only.
class Audio {
public:
    explicit Audio(Engine& engine);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Null puts back the silent sink. The new sink learns the listener and source volumes in force.
    void SetSink(std::unique_ptr<AudioSink> sink);
    AudioSink& Sink() { return *sink_; }
    // The installed sink when it is the silent one (it records what was played), else null.
    SilentAudioSink* Recorder();

    float ListenerVolume() const { return listenerVolume_; }
    // Clamped to [0, 1].
    void SetListenerVolume(float volume);

    // A registered clip of the name, else the generated sound of its family (made once), else null with
    // one warning per name.
    const AudioClip* FindClip(std::string_view name);
    // Replaces any clip of the same name.
    void AddClip(AudioClip clip);

    AudioSourceId OpenSource(std::string name, float volume);
    // Stops the source's sounds and forgets it.
    void CloseSource(AudioSourceId source);
    void SetSourceVolume(AudioSourceId source, float volume);
    void Play(AudioSourceId source, const AudioClip& clip, float volume, float pitch, bool loop);
    void Stop(AudioSourceId source);

private:
    struct SourceState {
        std::string name;
        float volume = 1.0f;
    };

    std::unique_ptr<AudioSink> sink_;
    float listenerVolume_ = 1.0f;
    AudioSourceId nextSource_ = 1;
    std::unordered_map<AudioSourceId, SourceState> sources_;
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
