#pragma once

#include <functional>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;

// The details of an owned card: its name, copies, picture, what it does at its stars, and its value at
// each of the seven star levels with the current one lit. The opener writes Card before Init.
class CardInfoPopup : public Popup {
public:
    static constexpr int LEVEL_ROWS = 7;
    static constexpr engine::Color ROW_COLOR{171.0f / 255.0f, 171.0f / 255.0f, 171.0f / 255.0f, 1.0f};
    static constexpr engine::Color CURRENT_LEVEL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color CURRENT_VALUE_COLOR{37.0f / 255.0f, 242.0f / 255.0f, 1.0f, 1.0f};

    CardEnum Card = CardEnum::None;
    engine::UiText* TitleText = nullptr;
    engine::UiText* CountText = nullptr;
    engine::UiImage* CardImage = nullptr;
    // Behind the picture, in the card's rarity colour.
    engine::UiImage* FrameImage = nullptr;
    engine::UiText* DescriptionText = nullptr;
    std::vector<engine::GameObject*> Stars;
    // Row i shows star level i + 1.
    std::vector<engine::UiText*> LevelTexts;
    std::vector<engine::UiText*> ValueTexts;
    engine::UiButton* CloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    static engine::Prefab Template();

private:
    engine::SubscriptionBag subscriptions;
};

// Opens the details of `card` from the registry's CardInfoPopup template.
void OpenCardInfoPopup(PWPopupController& popups, CardEnum card, std::function<void()> onComplete = {});

}  // namespace game
