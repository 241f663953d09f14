#pragma once

namespace game {

// What the end-of-run popup is told before it opens: whether the run ended by completing its episode.
// The popup opener writes it without knowing the popup's class.
class EpisodeOutcome {
public:
    virtual ~EpisodeOutcome() = default;
    bool IsEpisodeCompleted = false;
};

}  // namespace game
