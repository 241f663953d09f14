#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_clip.h"

namespace engine {

// The game ships no sound files: its effects are synthesised on first use. A name picks its sound by
// the family before the first '_' ("hit_sword_2" is a hit); the rest of the name shifts the pitch a
// little, so the variants of one family differ the way recorded takes do. Same name, same samples.
class AudioSynth {
public:
    static constexpr int SAMPLE_RATE = 22050;

    // The families: "click", "hit", "shot", "cast", "coin", "fanfare".
    static const std::vector<std::string>& Families();
    // Null for a name of no family.
    static std::optional<AudioClip> Generate(std::string_view name);
};

}  // namespace engine
