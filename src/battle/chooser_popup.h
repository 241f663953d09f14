#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/popup.h"

namespace engine {
class CanvasGroup;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GameResources;
class UserController;

// A chooser that steps a cursor through numbered choices (episodes, tiers) and makes an unlocked one
// the player's current choice. Choices above the highest the player reached are shown locked: lock
// shown, picture, select button and crown multiplier hidden. The kinds say what is counted and stored.
class ChooserPopup : public Popup {
public:
    engine::UiButton* LeftButton = nullptr;
    engine::UiButton* RightButton = nullptr;
    engine::UiButton* SelectButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::GameObject* LockGroup = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownMultiplierText = nullptr;
    engine::UiImage* Image = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete) override;

    // direction -1 or +1.
    void OnDirectionButtonClicked(int direction);
    void OnSelectButtonClicked();
    void OnCloseButtonClicked();

    int Cursor() const { return cursor; }

    // The elements every chooser shows, named "<prefix>Title", "<prefix>Image", "<prefix>LockGroup",
    // "<prefix>HighestLevel", "<prefix>CrownMultiplier", "<prefix>LeftButton", "<prefix>RightButton",
    // "<prefix>SelectButton" and "<prefix>CloseButton" under one "Panel".
    struct Layout {
        engine::CanvasGroup* group = nullptr;
        engine::GameObject* panel = nullptr;
        engine::UiButton* left = nullptr;
        engine::UiButton* right = nullptr;
        engine::UiButton* select = nullptr;
        engine::UiButton* close = nullptr;
        engine::GameObject* lock = nullptr;
        engine::UiText* title = nullptr;
        engine::UiText* highest = nullptr;
        engine::UiText* multiplier = nullptr;
        engine::UiImage* image = nullptr;

        void AssignTo(ChooserPopup& popup) const;
    };
    static Layout BuildLayout(engine::GameObject& root, const std::string& prefix);

protected:
    static constexpr int FIRST_CHOICE = 1;

    // The popup's name for the crash-report breadcrumb.
    virtual const char* ClassName() const = 0;
    virtual int LastChoice() const { return INT_MAX; }
    // From the player record.
    virtual int CurrentChoice() const = 0;
    virtual int HighestChoice() const = 0;
    virtual int HighestLevelOfChoice(int choice) const = 0;
    virtual std::string TitleOf(int choice) const = 0;
    virtual std::string LockedTextOf(int choice) const = 0;
    virtual std::string SpriteOfChoice(int choice) const = 0;
    // None when it cannot be told (no economy); the text then keeps what it had.
    virtual std::optional<double> CrownMultiplierOf(int choice) const = 0;
    // Stores the chosen one as the player's current choice.
    virtual void Choose(int choice) = 0;
    // Before the first refresh of an opening.
    virtual void OnInit() {}
    // After each refresh: kinds with more to show.
    virtual void OnRefreshed(bool /*locked*/) {}

    bool IsLocked() const;

    UserController* userController = nullptr;
    const GameResources* gameResources = nullptr;

private:
    void Refresh();

    int cursor = FIRST_CHOICE;
    bool closing = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
