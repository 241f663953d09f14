#pragma once

#include <string>

#include "battle/chooser_popup.h"
#include "engine/game_object.h"

namespace game {

class EconomyController;
class GameResources;
class UserController;

// The episode chooser: steps through the episodes and makes an unlocked one the episode of the next run.
// Episodes above the highest one are shown locked.
class EpisodePopup : public ChooserPopup {
public:
    // The menu's economy controller; taken from the menu scene when not set.
    EconomyController* Economy = nullptr;

    // The best level of the episode in the player record; 1 for an episode the record has no entry for.
    static int HighestLevelOf(UserController& user, int episode);
    // The catalogue's picture of the episode, cycling through the entries.
    static std::string SpriteOf(const GameResources* resources, int episode);

    // "EpisodePopup" with "EpisodeLeftButton", "EpisodeRightButton", "EpisodeSelectButton",
    // "EpisodeCloseButton", "EpisodeLockGroup", "EpisodeTitle", "EpisodeHighestLevel",
    // "EpisodeCrownMultiplier" and "EpisodeImage".
    static engine::Prefab Template();

protected:
    const char* ClassName() const override { return "EpisodePopup"; }
    int CurrentChoice() const override;
    int HighestChoice() const override;
    int HighestLevelOfChoice(int episode) const override;
    std::string TitleOf(int episode) const override;
    std::string LockedTextOf(int episode) const override;
    std::string SpriteOfChoice(int episode) const override;
    std::optional<double> CrownMultiplierOf(int episode) const override;
    void Choose(int episode) override;
    void OnInit() override;
};

}  // namespace game
