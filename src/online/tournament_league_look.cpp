/*
 * Fills a league's image and name from the resource catalogue, treating sprite, colour and name
 * separately, so a gap in one does not hold back the others. Either widget may be null.
 */
#include "online/tournament_league_look.h"

#include <cstddef>

#include "economy/game_resources.h"
#include "economy/game_utilities_tournament.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"

namespace game {

void ShowLeagueLook(int league, engine::UiImage* image, engine::UiText* name) {
    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    // A negative league wraps to a huge index here; the known check keeps it from being used.
    const auto index = static_cast<std::size_t>(league);
    const bool known = league >= 0;
    // Without a catalogue entry the image keeps the look it had before.
    if (image && resources && known) {
        if (index < resources->LeagueSprites.size()) image->Sprite = resources->LeagueSprites[index];
        if (index < resources->LeagueColors.size()) image->Color = resources->LeagueColors[index];
    }
    if (name) {
        if (resources && known && index < resources->LeagueNames.size() &&
            !resources->LeagueNames[index].empty())
            name->Text = resources->LeagueNames[index];
        else
            name->Text = GameUtilities::GetLeagueName(league);
    }
}

}  // namespace game
