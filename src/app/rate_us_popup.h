#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class UserController;

// One star of the rating row: a button that reports its id, drawn lit or dark.
class RateUsStarBehaviour : public engine::Component {
public:
    int StarId = 0;
    // The star glyph; its colour is the lit look.
    engine::UiText* Icon = nullptr;
    engine::Color LitColor{1.0f, 0.78f, 0.2f, 1.0f};
    engine::Color DarkColor{0.34f, 0.36f, 0.42f, 1.0f};
    engine::Event<int> StarClicked;

    // Binds to the UiButton on this object, if it has one.
    void Awake() override;
    // A hidden star comes back dark.
    void OnDisable() override;

    bool IsLit() const { return lit_; }
    void SetLit(bool lit);
    // What a tap does: raises StarClicked(StarId).
    void Click();

private:
    bool lit_ = false;
    engine::Subscription buttonClick_;
};

// Asks for a store rating. Four or five stars lead to the store page and never ask again; fewer only
// close the popup.
class RateUsPopup : public Popup {
public:
    static constexpr int STORE_RATING_THRESHOLD = 3;  // ratings above it go to the store

    std::vector<RateUsStarBehaviour*> rateUsStars;
    // Disabled until a star has been tapped.
    engine::UiButton* rateButton = nullptr;
    engine::UiButton* laterButton = nullptr;
    int rateValue = 0;  // stars lit

    void Init(std::function<void()> onComplete) override;

    void OnStarClicked(int starId);
    void OnRateButtonClicked();
    void OnLaterButtonClicked();

    // The popup's element tree on the 1080x1920 canvas: a panel with a title, a line of help, five
    // stars "Star1".."Star5", "LaterButton" and "RateButton".
    static engine::Prefab Template();

private:
    UserController* userController = nullptr;
    engine::SubscriptionBag subscriptions_;
};

}  // namespace game
