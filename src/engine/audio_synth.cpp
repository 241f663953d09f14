/*
 * Builds a sound from its name alone. The part before the first underscore picks a generator, the
 * rest sets a small pitch shift, and the whole name seeds the noise. Generators add sweeps and
 * noise into a zeroed buffer, then Finish fades the ends and scales the result to a common peak.
 * The levels inside a generator therefore only balance its own layers against each other.
 */
#include "engine/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

namespace engine {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float PEAK = 0.9f;
// Fade in and out over a few milliseconds: a sound that starts or stops mid-wave clicks.
constexpr float EDGE_SECONDS = 0.003f;

// Deterministic noise of our own, so generating a sound never moves the game's random sequence.
class Noise {
public:
    // Zero would stay zero through every shift and xor below, so it is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction moves that to -1..1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// The 32-bit FNV-1a hash. Its result is fixed by the algorithm, unlike std::hash, so a name gives
// the same sound on each platform's library; the unsigned cast removes any dependence on whether
// char is signed.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// 0.92 .. 1.08 from the variant part of the name.
float Detune(std::string_view variant) {
    if (variant.empty()) return 1.0f;
    // The remainder runs from 0 to 999: 0 gives 0.92, 500 about 1.0 and 999 gives 1.08.
    return 0.92f + 0.16f * static_cast<float>(Hash(variant) % 1000u) / 999.0f;
}

std::vector<float> Buffer(float seconds) {
    // The fraction is dropped: 0.03 s is 661.5 samples and gives 661.
    return std::vector<float>(static_cast<std::size_t>(seconds * AudioSynth::SAMPLE_RATE), 0.0f);
}

float Time(std::size_t i) {
    return static_cast<float>(i) / AudioSynth::SAMPLE_RATE;
}

// A tone whose frequency glides from `from` to `to` Hz, added into `out` from `start` seconds on.
void AddSweep(std::vector<float>& out, float start, float seconds, float from, float to, float level,
              float decay, float harmonics = 0.0f) {
    const std::size_t first = static_cast<std::size_t>(start * AudioSynth::SAMPLE_RATE);
    const std::size_t count = static_cast<std::size_t>(seconds * AudioSynth::SAMPLE_RATE);
    float phase = 0.0f;
    // A sweep that would run past the end of the buffer is cut off there.
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        const float t = Time(n);
        const float k = t / seconds;
        const float freq = from + (to - from) * k;
        // The phase is summed step by step because the frequency changes. Taking the sine of
        // frequency times elapsed time would make the glide cover twice the intended range.
        phase += TWO_PI * freq / AudioSynth::SAMPLE_RATE;
        float wave = std::sin(phase);
        if (harmonics > 0.0f)
            wave += harmonics * (std::sin(2.0f * phase) / 2.0f + std::sin(3.0f * phase) / 3.0f);
        // Decay is a rate per second: 220 over 0.03 s leaves e^-6.6, about 0.1 percent of the
        // level.
        out[first + n] += level * wave * std::exp(-decay * t);
    }
}

void AddNoise(std::vector<float>& out, Noise& noise, float seconds, float level, float decay,
              float smoothing) {
    const std::size_t count =
        std::min(out.size(), static_cast<std::size_t>(seconds * AudioSynth::SAMPLE_RATE));
    // The filter's last output. With smoothing 0.6 each step moves it 40 percent of the way to the
    // new noise value.
    float low = 0.0f;
    for (std::size_t n = 0; n < count; ++n) {
        // A one-pole low pass: higher smoothing gives a duller thud.
        low += (noise.Next() - low) * (1.0f - smoothing);
        out[n] += level * low * std::exp(-decay * Time(n));
    }
}

AudioClip Finish(std::string_view name, std::vector<float> samples) {
    // 3 ms is 66 samples at 22050 Hz. Half the length is the upper limit, so the two fades never
    // overlap in a very short sound.
    const std::size_t edge =
        std::min(samples.size() / 2, static_cast<std::size_t>(EDGE_SECONDS * AudioSynth::SAMPLE_RATE));
    for (std::size_t n = 0; n < edge; ++n) {
        const float k = static_cast<float>(n) / static_cast<float>(edge);
        samples[n] *= k;
        samples[samples.size() - 1 - n] *= k;
    }
    // Measured after the fades, so the samples that remain set the scale. A buffer of pure silence
    // is left alone, which avoids dividing by zero.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f) {
        for (float& s : samples) s *= PEAK / peak;
    }
    AudioClip clip;
    clip.Name = std::string(name);
    clip.SampleRate = AudioSynth::SAMPLE_RATE;
    clip.Samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return clip;
}

std::vector<float> Click(float detune, Noise& noise) {
    std::vector<float> out = Buffer(0.03f);
    AddSweep(out, 0.0f, 0.03f, 2200.0f * detune, 1600.0f * detune, 1.0f, 220.0f);
    AddNoise(out, noise, 0.01f, 0.3f, 400.0f, 0.2f);
    return out;
}

std::vector<float> Hit(float detune, Noise& noise) {
    std::vector<float> out = Buffer(0.16f);
    AddNoise(out, noise, 0.16f, 0.8f, 30.0f, 0.6f);
    AddSweep(out, 0.0f, 0.16f, 180.0f * detune, 70.0f * detune, 0.9f, 25.0f);
    return out;
}

std::vector<float> Shot(float detune, Noise& noise) {
    std::vector<float> out = Buffer(0.18f);
    AddSweep(out, 0.0f, 0.18f, 950.0f * detune, 260.0f * detune, 0.8f, 18.0f, 0.5f);
    AddNoise(out, noise, 0.05f, 0.4f, 60.0f, 0.3f);
    return out;
}

std::vector<float> Cast(float detune, Noise&) {
    std::vector<float> out = Buffer(0.3f);
    AddSweep(out, 0.0f, 0.3f, 420.0f * detune, 880.0f * detune, 0.7f, 8.0f);
    // Both ends lie at 1.5 times the first sweep, so the two layers glide in parallel a fifth
    // apart.
    AddSweep(out, 0.0f, 0.3f, 630.0f * detune, 1320.0f * detune, 0.35f, 10.0f);
    return out;
}

std::vector<float> Coin(float detune, Noise&) {
    std::vector<float> out = Buffer(0.32f);
    AddSweep(out, 0.0f, 0.08f, 988.0f * detune, 988.0f * detune, 0.8f, 10.0f, 0.3f);
    // Starts 0.01 s before the first note ends, so the two notes overlap slightly, and finishes
    // with the buffer at 0.32 s.
    AddSweep(out, 0.07f, 0.25f, 1319.0f * detune, 1319.0f * detune, 0.8f, 12.0f, 0.3f);
    return out;
}

std::vector<float> Fanfare(float detune, Noise&) {
    std::vector<float> out = Buffer(1.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C E G C
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.14 s apart and the first three last 0.16 s, so neighbours overlap by 0.02
        // s. The last runs from 0.42 to 0.97 s, inside the 1 s buffer.
        const float start = 0.14f * static_cast<float>(i);
        const float length = i == 3 ? 0.55f : 0.16f;
        AddSweep(out, start, length, notes[i] * detune, notes[i] * detune, 0.7f, i == 3 ? 3.0f : 6.0f, 0.6f);
    }
    return out;
}

using Generator = std::function<std::vector<float>(float, Noise&)>;

// The result points into a static table and stays valid; names must match exactly, including case.
const Generator* GeneratorFor(std::string_view family) {
    static const std::pair<std::string, Generator> table[] = {
        {"click", Click}, {"hit", Hit}, {"shot", Shot}, {"cast", Cast}, {"coin", Coin}, {"fanfare", Fanfare},
    };
    for (const auto& [name, generator] : table) {
        if (name == family) return &generator;
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& AudioSynth::Families() {
    // Has to list the same names as the table in GeneratorFor; a family added to one needs adding
    // to the other.
    static const std::vector<std::string> families{"click", "hit", "shot", "cast", "coin", "fanfare"};
    return families;
}

std::optional<AudioClip> AudioSynth::Generate(std::string_view name) {
    const std::size_t split = name.find('_');
    // Without an underscore the split is npos and substr takes the whole name, so a plain "coin"
    // is a family with no variant and no detune.
    const std::string_view family = name.substr(0, split);
    const std::string_view variant =
        split == std::string_view::npos ? std::string_view{} : name.substr(split + 1);
    const Generator* generator = GeneratorFor(family);
    if (!generator) return std::nullopt;
    Noise noise(Hash(name));
    return Finish(name, (*generator)(Detune(variant), noise));
}

}  // namespace engine
