/*
 * Supplies ChooserPopup with what is particular to tiers: the choices, texts, pictures and crown
 * factors, read from the player record and the catalogue. Choose writes the picked tier back to
 * the record and announces it through TierChanged. The two static lookups take their sources as
 * arguments, so the main page's tier button can use them without a popup.
 */
#include "battle/tier_popup.h"

#include <fmt/format.h>

#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "profile/user_controller.h"

namespace game {

static_assert(TierPopup::MIN_TIER == 1, "the chooser counts its choices from 1");

int TierPopup::HighestLevelOf(UserController& user, int tier) {
    const auto& levels = user.GetTierHighestLevels();
    // Tiers count from 1 and the list from 0: tier 3 reads entry 2.
    if (tier < 1 || tier > static_cast<int>(levels.size())) return 1;
    return levels[static_cast<std::size_t>(tier - 1)];
}

std::string TierPopup::SpriteOf(const GameResources* resources, int tier) {
    if (!resources || resources->TierDatas.empty()) return {};
    const int count = static_cast<int>(resources->TierDatas.size());
    // Adding count before the second remainder keeps the index from going negative. With 5
    // entries, tier 7 gives 6 % 5 = 1, and tier 0 gives (-1 + 5) % 5 = 4.
    const int index = ((tier - 1) % count + count) % count;
    return resources->TierDatas[static_cast<std::size_t>(index)].Sprite;
}

int TierPopup::CurrentChoice() const {
    return userController->GetCurrentTier();
}

int TierPopup::HighestChoice() const {
    return userController->GetHighestTier();
}

int TierPopup::HighestLevelOfChoice(int tier) const {
    return HighestLevelOf(*userController, tier);
}

std::string TierPopup::TitleOf(int tier) const {
    return fmt::format("TIER {}", tier);
}

std::string TierPopup::LockedTextOf(int tier) const {
    // Names the tier before the locked one: for tier 4 the player is told to reach level 100 of
    // tier 3.
    return fmt::format("Reach Tier {} Level 100 to Unlock", tier - 1);
}

std::string TierPopup::SpriteOfChoice(int tier) const {
    return SpriteOf(gameResources, tier);
}

std::optional<double> TierPopup::CrownMultiplierOf(int tier) const {
    return EconomyController::GetTierCrownMultiplier(tier);
}

void TierPopup::Choose(int tier) {
    // Stored before the event goes out, because listeners such as TierButtonUI::Refresh read the
    // tier back from the record.
    userController->SetCurrentTier(tier);
    TierChanged.Raise();
}

void TierPopup::OnRefreshed(bool locked) {
    if (Badge) Badge->SetActive(!locked);
}

namespace {
constexpr engine::Color BADGE_COLOR{0.95f, 0.72f, 0.25f, 1.0f};
}  // namespace

engine::Prefab TierPopup::Template() {
    return {"TierPopup", [](engine::GameObject& root) {
                const Layout layout = BuildLayout(root, "Tier");
                engine::GameObject* badge =
                    &engine::CreateUiPanel(*layout.panel, "TierBadge", BADGE_COLOR, {170.0f, 300.0f},
                                           {110.0f, 110.0f}, engine::ImageShape::Circle)
                         ->Object();
                root.AddComponentWith<TierPopup>([&](TierPopup& popup) {
                    layout.AssignTo(popup);
                    popup.Badge = badge;
                });
            }};
}

}  // namespace game
