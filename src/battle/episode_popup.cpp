/*
 * Supplies the episode-specific answers that the shared chooser popup asks for: current and
 * highest choice, titles, pictures and crown factors. Progress is read from and written to the
 * user controller, while prices come from the economy. The two static lookups also serve callers
 * that have no popup open.
 */
#include "battle/episode_popup.h"

#include <fmt/format.h>

#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "profile/user_controller.h"

namespace game {

int EpisodePopup::HighestLevelOf(UserController& user, int episode) {
    const auto& levels = user.GetEpisodeHighestLevels();
    // Episodes count from 1 but the list from 0: with three entries, episode 3 reads index 2,
    // while episodes 0 and 4 fall back to level 1.
    if (episode < 1 || episode > static_cast<int>(levels.size())) return 1;
    return levels[static_cast<std::size_t>(episode - 1)];
}

std::string EpisodePopup::SpriteOf(const GameResources* resources, int episode) {
    if (!resources || resources->EpisodeDatas.empty()) return {};
    const int count = static_cast<int>(resources->EpisodeDatas.size());
    // Adding count before the second remainder keeps the index from going negative. With 5
    // entries, episode 7 gives 6 % 5 = 1, and episode 0 gives (-1 + 5) % 5 = 4.
    const int index = ((episode - 1) % count + count) % count;
    return resources->EpisodeDatas[static_cast<std::size_t>(index)].Sprite;
}

void EpisodePopup::OnInit() {
    // The menu scene's own economy prices the episodes.
    if (!Economy) Economy = Object().Owner().FindComponent<EconomyController>();
}

int EpisodePopup::CurrentChoice() const {
    return userController->GetCurrentEpisode();
}

int EpisodePopup::HighestChoice() const {
    return userController->GetHighestEpisode();
}

int EpisodePopup::HighestLevelOfChoice(int episode) const {
    return HighestLevelOf(*userController, episode);
}

std::string EpisodePopup::TitleOf(int episode) const {
    return fmt::format("EPISODE {}", episode);
}

std::string EpisodePopup::LockedTextOf(int episode) const {
    return fmt::format("Clear Episode {} to Unlock", episode - 1);
}

std::string EpisodePopup::SpriteOfChoice(int episode) const {
    return SpriteOf(gameResources, episode);
}

std::optional<double> EpisodePopup::CrownMultiplierOf(int episode) const {
    // An empty result means the factor is unknown, which differs from a factor of zero.
    if (!Economy) return std::nullopt;
    return Economy->GetEpisodeCrownMultiplier(episode);
}

void EpisodePopup::Choose(int episode) {
    userController->SetCurrentEpisode(episode);
}

engine::Prefab EpisodePopup::Template() {
    return {"EpisodePopup", [](engine::GameObject& root) {
                const Layout layout = BuildLayout(root, "Episode");
                root.AddComponentWith<EpisodePopup>([&](EpisodePopup& popup) { layout.AssignTo(popup); });
            }};
}

}  // namespace game
