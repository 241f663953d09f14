#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class UpgradeButtonUI;

// The army panel's card of one unit kind: its picture and name and its four upgrade buttons. Tapping
// the picture opens the kind's unit popup.
class UnitUI : public engine::Component {
public:
    std::vector<UpgradeButtonUI*> UpgradeButtonUIs;
    engine::UiImage* IconImage = nullptr;
    // The picture's button; when unset, the UiButton on the picture.
    engine::UiButton* IconButton = nullptr;
    engine::UiText* TitleText = nullptr;

    void OnDestroy() override;

    void Init(int unitId);
    void OnIconClicked();

    int UnitId() const { return _unitId; }
    // "UnitUI_<unitId>" and "UnitIcon_<unitId>".
    static std::string CardName(int unitId);
    static std::string IconName(int unitId);

private:
    int _unitId = -1;
    engine::Subscription iconClicked;
};

}  // namespace game
