/*
 * Shows what one event level pays, or that it has already been cleared. Create builds a row with
 * its labels and stores the level in it; Set then fills in the texts for the tier and switches
 * between the two prizes and the completed mark. Set can be called again whenever the tier or the
 * progress changes.
 */
#include "online/event_reward_ui.h"

#include <algorithm>

#include "economy/text_sprites.h"
#include "engine/game_object.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {
namespace {

constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::int64_t EventRewardUI::PotionPrize(int tier, int level) {
    // The cast comes first so the whole product is worked out in 64 bits. Tier 2, level 5 pays 2 x
    // 5 x 10 = 100.
    return static_cast<std::int64_t>(tier) * level * POTIONS_PER_TIER_LEVEL;
}

// Relies on Level, which Create has set. Prizes are written even for a cleared row, then hidden.
void EventRewardUI::Set(int tier, bool isCompleted) {
    completed = isCompleted;
    if (Background) Background->Color = isCompleted ? COMPLETED_COLOR : ROW_COLOR;
    if (LevelText) LevelText->Text = "Lvl " + std::to_string(Level);
    if (PotionText) {
        SetTextSprite(PotionText, TextSprite::Potion);
        PotionText->Text = "<sprite=0> " + std::to_string(PotionPrize(tier, Level));
        PotionText->Object().SetActive(!isCompleted);
    }
    if (GemText) {
        SetTextSprite(GemText, TextSprite::Gem);
        // Gems depend on the level alone, unlike potions, which also grow with the tier.
        GemText->Text = "<sprite=0> " + std::to_string(Level);
        GemText->Object().SetActive(!isCompleted);
    }
    if (CompletedMark) CompletedMark->SetActive(isCompleted);
}

std::string EventRewardUI::ObjectName(int level) {
    return "EventReward_" + std::to_string(level);
}

EventRewardUI* EventRewardUI::Create(engine::GameObject& parent, int level, engine::Vec2 position,
                                     engine::Vec2 size) {
    const std::string suffix = "_" + std::to_string(level);
    engine::UiImage* background = engine::CreateUiPanel(parent, ObjectName(level), ROW_COLOR, position, size);
    engine::GameObject& row = background->Object();
    // Text shrinks with low rows: a height of 76 keeps 36, a height of 35 gives 21.
    const float fontSize = std::min(36.0f, size.y * 0.6f);
    engine::UiText* levelText =
        engine::CreateUiLabel(row, "EventRewardLevel" + suffix, "", fontSize, TEXT_COLOR,
                              {-size.x * 0.35f, 0.0f}, {size.x * 0.25f, size.y}, true);
    engine::UiText* potion = engine::CreateUiLabel(row, "EventRewardPotion" + suffix, "", fontSize,
                                                   TEXT_COLOR, {0.0f, 0.0f}, {size.x * 0.3f, size.y});
    engine::UiText* gem = engine::CreateUiLabel(row, "EventRewardGem" + suffix, "", fontSize, TEXT_COLOR,
                                                {size.x * 0.3f, 0.0f}, {size.x * 0.25f, size.y});
    // The mark lies across the space of both prizes, so it and they must not be visible together.
    engine::GameObject* mark =
        &engine::CreateUiLabel(row, "EventRewardCompleted" + suffix, "COMPLETED", fontSize, TEXT_COLOR,
                               {size.x * 0.15f, 0.0f}, {size.x * 0.5f, size.y}, true)
             ->Object();
    mark->SetActive(false);
    return row.AddComponentWith<EventRewardUI>([&](EventRewardUI& reward) {
        reward.Level = level;
        reward.Background = background;
        reward.LevelText = levelText;
        reward.PotionText = potion;
        reward.GemText = gem;
        reward.CompletedMark = mark;
    });
}

}  // namespace game
