#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "online/loading_spin.h"
#include "online/functions_dto.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiInputField;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

// Registers the name the player shows in tournament leaderboards. Done with an empty field registers
// the current name; the name counts as set only once the backend took it.
class NicknamePopup : public Popup {
public:
    static constexpr double SPIN_DURATION = LoadingSpin::LOADING_SPIN_DURATION;
    static constexpr int MIN_LENGTH = 3;
    // The backend refuses longer names, so the field stops there.
    static constexpr int MAX_LENGTH = 20;
    static constexpr float INFORMATION_HEIGHT = 567.2035f;
    static constexpr const char* NICKNAME_PATTERN = "^[a-zA-Z0-9]+$";
    static constexpr const char* TOO_SHORT_WARNING = "At least 3 character needed!";
    static constexpr const char* INVALID_WARNING = "Invalid character!";
    static constexpr const char* NETWORK_WARNING = "Network error!";

    engine::UiInputField* InputField = nullptr;
    engine::UiText* WarningText = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;
    // Grows to the information height while a warning or the indicator shows.
    engine::UiRect* Content = nullptr;
    engine::UiButton* DoneButton = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    void OnDoneButtonClicked();
    void OnCloseButtonClicked();

    bool IsLoading() const { return spin.IsActive(); }
    // The warning shown now, "" when none.
    const std::string& Warning() const { return warning; }
    engine::Vec2 DefaultSize() const { return defaultSize; }

    // The warning a name gets before anything is sent, nullopt when it may be sent.
    static std::optional<std::string> CheckNickname(const std::string& nickname);

    static engine::Prefab Template();

private:
    void Send(const std::string& nickname);
    void OnAnswer(bool success, const std::optional<SetNicknameResponseDTO>& response);
    void ShowWarning(const std::string& text);
    void HideWarning();
    void ShowLoading();
    void HideLoading();
    void ShowInformationSize();
    void RestoreSize();

    engine::Vec2 defaultSize{};
    std::string warning;
    std::string sentNickname;
    bool wasInputEmpty = false;
    bool isWaiting = false;
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
