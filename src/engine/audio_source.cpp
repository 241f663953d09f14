/*
 * Passes a component's sound calls to Audio under the id opened in Awake; until then, and after
 * OnDestroy, audio_ is null and playing or stopping does nothing.
 */
#include "engine/audio_source.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void AudioSource::Awake() {
    audio_ = &Object().Owner().Service<Audio>();
    id_ = audio_->OpenSource(Object().Name(), volume_);
    // Must follow OpenSource, since Play needs both audio_ and the id.
    if (PlayOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (audio_) audio_->CloseSource(id_);
    audio_ = nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_) audio_->SetSourceVolume(id_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (!audio_) return;
    // There is no Stop first, so one-shots overlap whatever the source is already playing.
    if (const AudioClip* found = audio_->FindClip(clip))
        audio_->Play(id_, *found, volumeScale, pitch_, false);
}

void AudioSource::Play() {
    if (!audio_ || Clip.empty()) return;
    // Comes before the lookup, so a name without a clip still silences the source.
    audio_->Stop(id_);
    if (const AudioClip* found = audio_->FindClip(Clip)) audio_->Play(id_, *found, 1.0f, pitch_, Loop);
}

void AudioSource::Stop() {
    if (audio_) audio_->Stop(id_);
}

}  // namespace engine
