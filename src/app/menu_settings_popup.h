#pragma once

#include <functional>

#include "app/settings_popup.h"

namespace game {

// The menu's settings: effects, nickname, badge (for diamond battle-pass owners), cloud save and the
// community.
class MenuSettingsPopup : public SettingsPopupCommon {
public:
    engine::UiButton* NicknameButton = nullptr;
    engine::UiButton* BadgeButton = nullptr;
    engine::UiButton* CloudSaveButton = nullptr;

    void Init(std::function<void()> onComplete) override;

    void OnNicknameButtonClicked();
    void OnBadgeButtonClicked();
    void OnCloudSaveButtonClicked();

    // A panel with "FxButton" (text "FxText"), "NicknameButton", "BadgeButton", "CloudSaveButton",
    // "CommunityButton" and "CloseButton".
    static engine::Prefab Template();
};

}  // namespace game
