/*
 * Turns queued play, stop and volume commands into one mono mix, copied to each output channel. A
 * command passes through Push into the queue, and the next Mix applies it before producing
 * samples. Commands run in the order they were queued, so a Stop followed by a Play on the same
 * source silences the old sound and keeps the new one.
 */
#include "engine/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

AudioMixer::AudioMixer(int sampleRate, int maxVoices) : sampleRate_(sampleRate), maxVoices_(maxVoices) {
    assert(sampleRate > 0 && maxVoices > 0);
    // Start never lets the list grow past maxVoices, so adding a voice while mixing does not
    // reallocate it.
    voices_.reserve(static_cast<std::size_t>(maxVoices));
}

void AudioMixer::Play(const SoundRequest& request) {
    // Mix relies on this check: it dereferences the samples without a null test and wraps loops by
    // the clip's length, which must not be zero.
    if (request.Clip.Empty()) return;
    Command command{CommandKind::Play};
    command.request = request;
    Push(std::move(command));
}

void AudioMixer::Stop(AudioSourceId source) {
    Push({CommandKind::Stop, source});
}

void AudioMixer::SetSourceVolume(AudioSourceId source, float volume) {
    Push({CommandKind::SourceVolume, source, volume});
}

void AudioMixer::SetListenerVolume(float volume) {
    Push({CommandKind::ListenerVolume, 0, volume});
}

void AudioMixer::Push(Command command) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(command));
}

void AudioMixer::Apply(Command& command) {
    switch (command.kind) {
        case CommandKind::Play:
            Start(std::move(command.request));
            break;
        case CommandKind::Stop:
            std::erase_if(voices_, [&](const Voice& v) { return v.source == command.source; });
            break;
        case CommandKind::SourceVolume:
            sourceVolumes_[command.source] = command.value;
            break;
        case CommandKind::ListenerVolume:
            listenerVolume_ = command.value;
            break;
    }
}

void AudioMixer::Start(SoundRequest&& request) {
    if (static_cast<int>(voices_.size()) >= maxVoices_) {
        // A burst of effects must not cut the music: the oldest one-shot gives way, and when only loops
        // play, the new sound is dropped.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // New voices go to the back and erasing keeps the order, so the first voice that does not
        // loop is also the oldest.
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    Voice voice;
    voice.source = request.Source;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz output advances 0.5 clip frames per output frame,
    // and at pitch 2 it advances 1.0. The floor of 0.01 keeps the step positive, so a one-shot
    // reaches its end.
    voice.step = static_cast<double>(std::max(request.Pitch, 0.01f)) * request.Clip.SampleRate / sampleRate_;
    voice.clip = std::move(request.Clip);
    voice.volume = request.Volume;
    voice.loop = request.Loop;
    voices_.push_back(std::move(voice));
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    {
        std::lock_guard lock(mutex_);
        // The list swapped in was cleared by the previous Mix but keeps its capacity, so the two
        // buffers take turns and the lock covers no mixing work.
        taken_.swap(queue_);
    }
    for (Command& command : taken_) Apply(command);
    taken_.clear();

    scratch_.assign(static_cast<std::size_t>(frames), 0.0f);
    for (Voice& voice : voices_) {
        auto volumeIt = sourceVolumes_.find(voice.source);
        const float gain = voice.volume * (volumeIt == sourceVolumes_.end() ? 1.0f : volumeIt->second);
        const std::vector<float>& samples = *voice.clip.Samples;
        const double length = static_cast<double>(samples.size());
        for (int i = 0; i < frames; ++i) {
            if (voice.position >= length) {
                if (!voice.loop) break;
                // Keeps the overshoot instead of restarting at 0: with 100 samples, position 100.5
                // becomes 0.5. The remainder also copes with a step longer than the whole clip.
                voice.position = std::fmod(voice.position, length);
            }
            // Linear interpolation keeps pitched sounds free of the grit of nearest-sample stepping.
            const std::size_t index = static_cast<std::size_t>(voice.position);
            // Position 2.25 gives 75 percent of sample 2 and 25 percent of sample 3. After the
            // last sample a loop blends into its first one and a one-shot into silence.
            const float frac = static_cast<float>(voice.position - static_cast<double>(index));
            const float a = samples[index];
            const float b =
                index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
            scratch_[static_cast<std::size_t>(i)] += (a + (b - a) * frac) * gain;
            voice.position += voice.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip.Samples->size());
    });

    for (int i = 0; i < frames; ++i) {
        // Clamping comes after the listener volume: two voices adding up to 1.6 at listener volume
        // 0.5 give 0.8, with nothing cut off.
        const float sample = std::clamp(scratch_[static_cast<std::size_t>(i)] * listenerVolume_, -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i) * channels + c] = sample;
    }
}

}  // namespace engine
