/*
 * Checks and clamps what the game asks for, then hands it to the current sink, which does the
 * playing. Source volumes and the listener volume are kept here as well as in the sink, so a sink
 * installed later can be given them. Calls on a source id that is not open do nothing.
 */
#include "engine/audio.h"

#include <algorithm>
#include <utility>

#include "engine/audio_synth.h"
#include "engine/log.h"

namespace engine {

Audio::Audio(Engine&) : sink_(std::make_unique<SilentAudioSink>()) {}

void Audio::SetSink(std::unique_ptr<AudioSink> sink) {
    // The sink is never null after this, which the other methods rely on when they call it
    // unchecked.
    sink_ = sink ? std::move(sink) : std::make_unique<SilentAudioSink>();
    sink_->SetListenerVolume(listenerVolume_);
    // Only volumes carry over; sounds that were playing on the old sink are not started again on
    // the new one.
    for (const auto& [id, source] : sources_) sink_->SetSourceVolume(id, source.volume);
}

SilentAudioSink* Audio::Recorder() {
    return dynamic_cast<SilentAudioSink*>(sink_.get());
}

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    sink_->SetListenerVolume(listenerVolume_);
}

const AudioClip* Audio::FindClip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
    if (std::optional<AudioClip> made = AudioSynth::Generate(name)) {
        return &clips_.emplace(std::string(name), std::move(*made)).first->second;
    }
    // The insert reports true only the first time a name is added, which limits the warning to one
    // per name.
    if (warned_.insert(std::string(name)).second) Log::Warning("No sound named \"{}\"", name);
    return nullptr;
}

void Audio::AddClip(AudioClip clip) {
    // Copied out first, since the clip that holds the name is moved away in the next call.
    std::string name = clip.Name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

AudioSourceId Audio::OpenSource(std::string name, float volume) {
    const AudioSourceId id = nextSource_++;
    volume = std::clamp(volume, 0.0f, 1.0f);
    sources_.emplace(id, SourceState{std::move(name), volume});
    sink_->SetSourceVolume(id, volume);
    return id;
}

void Audio::CloseSource(AudioSourceId source) {
    if (sources_.erase(source) == 0) return;
    sink_->Stop(source);
}

void Audio::SetSourceVolume(AudioSourceId source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    sink_->SetSourceVolume(source, it->second.volume);
}

void Audio::Play(AudioSourceId source, const AudioClip& clip, float volume, float pitch, bool loop) {
    auto it = sources_.find(source);
    if (it == sources_.end() || clip.Empty()) return;
    SoundRequest request;
    request.Source = source;
    request.SourceName = it->second.name;
    request.Clip = clip;
    // Only negative scales are cut off; a scale above 1 passes through and boosts the sound.
    request.Volume = std::max(volume, 0.0f);
    request.Pitch = pitch;
    request.Loop = loop;
    sink_->Play(request);
}

void Audio::Stop(AudioSourceId source) {
    if (sources_.count(source)) sink_->Stop(source);
}

}  // namespace engine
