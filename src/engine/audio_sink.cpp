/*
 * Records each play request together with the volumes set at that moment, and counts stops,
 * without producing any sound.
 */
#include "engine/audio_sink.h"

namespace engine {

void SilentAudioSink::Play(const SoundRequest& request) {
    PlayedSound sound;
    sound.Source = request.SourceName;
    sound.Clip = request.Clip.Name;
    sound.Volume = request.Volume;
    sound.Pitch = request.Pitch;
    sound.Loop = request.Loop;
    // Copied into the record, so later volume changes leave it as it was.
    sound.SourceVolume = SourceVolume(request.Source);
    sound.ListenerVolume = listenerVolume_;
    played_.push_back(std::move(sound));
    // Each call adds one record, so removing one is enough to hold the limit.
    if (played_.size() > MAX_RECORDED) played_.pop_front();
}

void SilentAudioSink::Stop(AudioSourceId) {
    ++stops_;
}

void SilentAudioSink::SetSourceVolume(AudioSourceId source, float volume) {
    sourceVolumes_[source] = volume;
}

const PlayedSound* SilentAudioSink::LastOn(const std::string& sourceName) const {
    for (auto it = played_.rbegin(); it != played_.rend(); ++it) {
        if (it->Source == sourceName) return &*it;
    }
    return nullptr;
}

float SilentAudioSink::SourceVolume(AudioSourceId source) const {
    auto it = sourceVolumes_.find(source);
    return it == sourceVolumes_.end() ? 1.0f : it->second;
}

// The volumes stay, because they are settings in force and not part of the record.
void SilentAudioSink::Clear() {
    played_.clear();
    stops_ = 0;
}

}  // namespace engine
