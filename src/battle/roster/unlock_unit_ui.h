#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One offered unit kind on the unlock popup's choice page; its button chooses it.
class UnlockUnitUI : public engine::Component {
public:
    engine::UiImage* IconImage = nullptr;
    engine::UiText* NameText = nullptr;
    engine::UiText* DescriptionText = nullptr;
    engine::UiButton* Button = nullptr;
    engine::Event<int> UnitSelected;

    void OnDestroy() override;

    // Fills the card from the kind's data and names it "UnlockUnitUI_<unitId>", its button
    // "UnlockUnitButton_<unitId>".
    void Init(int unitId);
    void SetInteractable(bool interactable);

    int UnitId() const { return _unitId; }
    static std::string CardName(int unitId);
    static std::string ButtonName(int unitId);

private:
    int _unitId = -1;
    engine::Subscription clicked;
};

}  // namespace game
