#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono samples in [-1, 1] at SampleRate. The samples are shared read-only, so a
// mixing thread can keep a clip alive while the game drops or replaces it.
struct AudioClip {
    std::string Name;
    int SampleRate = 0;
    std::shared_ptr<const std::vector<float>> Samples;

    std::size_t FrameCount() const { return Samples ? Samples->size() : 0; }
    bool Empty() const { return FrameCount() == 0 || SampleRate <= 0; }
    double Length() const { return Empty() ? 0.0 : static_cast<double>(FrameCount()) / SampleRate; }
};

}  // namespace engine
