#pragma once

#include <functional>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "shell/popup.h"

namespace engine {
class CanvasGroup;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;

// The card just bought: rarity, name, picture, stars and what it does, with a "NEW!" mark the first
// time the player holds it. Its parts come in one after another. The opener writes Card before Init.
class NewCardPopup : public Popup {
public:
    static constexpr double CARD_FADE_DURATION = 0.2;
    static constexpr double RARITY_FADE_DURATION = 0.1;
    static constexpr double NEW_MARK_FADE_DURATION = 0.1;
    static constexpr double DESCRIPTION_FADE_DURATION = 0.1;
    static constexpr double CLAIM_GROW_DURATION = 0.3;
    static constexpr double GLOW_PULSE_DURATION = 0.8;
    static constexpr float GLOW_ALPHA = 0.35f;

    CardEnum Card = CardEnum::None;
    engine::UiText* RarityText = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiImage* CardImage = nullptr;
    engine::UiImage* FrameImage = nullptr;
    std::vector<engine::GameObject*> Stars;
    engine::UiText* DescriptionText = nullptr;
    engine::GameObject* NewMark = nullptr;
    engine::UiImage* GlowImage = nullptr;
    // The card itself (frame, picture, name and stars), faded in as one.
    engine::CanvasGroup* CardGroup = nullptr;
    engine::CanvasGroup* RarityGroup = nullptr;
    engine::CanvasGroup* NewMarkGroup = nullptr;
    engine::CanvasGroup* DescriptionGroup = nullptr;
    engine::UiButton* ClaimButton = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    bool IsNewMarkShown() const { return isNew; }
    // The reveal has run to its end.
    bool IsRevealed() const { return revealed; }

    static engine::Prefab Template();

private:
    void PlayReveal();

    bool isNew = false;
    bool revealed = false;
    engine::TweenHandle reveal;
    engine::TweenHandle glow;
    engine::SubscriptionBag subscriptions;
};

// Opens the new-card popup of `card` from the registry's NewCardPopup template.
void OpenNewCardPopup(PWPopupController& popups, CardEnum card, std::function<void()> onComplete = {});

}  // namespace game
