/*
 * Drives one roulette slot with three independent tweens: the outline flash, the outline fade and
 * the scale pulse. Each starter kills the tween it is about to replace and resets the value first,
 * so a restart begins from a known state. All of them run on real time.
 */
#include "battle/roster/lucky_unit_element_ui.h"

#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/game_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "shell/controller_manager.h"

namespace game {

void LuckyUnitElementUI::OnDestroy() {
    StopAnimations();
}

void LuckyUnitElementUI::Init(int unitId, bool isSelected) {
    StopAnimations();
    UnitId = unitId;
    IsSelected = isSelected;
    const GameResources* resources =
        ControllerManager::Instance ? ControllerManager::Instance->GameResources : nullptr;
    const UnitData* data = resources ? resources->GetUnitData(unitId) : nullptr;
    if (UnitImage && data) UnitImage->Sprite = data->Sprite;
    if (NameText) NameText->Text = data ? data->Name : std::string();
    if (OutlineImage) OutlineImage->Color = FLASH_COLOR_CLEAR;
    // A pulse killed halfway leaves the object enlarged, so the scale is put back here.
    Object().SetLocalScale(1.0f);
}

void LuckyUnitElementUI::StartFlash() {
    if (!OutlineImage) return;
    flash.Kill();
    OutlineImage->Color = FLASH_COLOR_CLEAR;
    flash = engine::ColorTo(OutlineImage, _flashColor, FLASH_DURATION);
    // Six legs of 0.4 s take 2.4 s; an even count makes the yoyo end on the clear colour.
    flash.SetLoops(FLASH_LOOPS, engine::LoopType::Yoyo).SetRealtime();
}

void LuckyUnitElementUI::Light(bool stayLit) {
    if (!OutlineImage) return;
    flash.Kill();
    // Flash and fade both write the outline colour, so a survivor of either would overwrite the
    // new light.
    fade.Kill();
    OutlineImage->Color = _flashColor;
    if (stayLit) return;
    fade = engine::FadeTo(OutlineImage, 0.0f, LIGHT_FADE_DURATION);
    fade.SetRealtime();
}

void LuckyUnitElementUI::Pulse() {
    pulse.Kill();
    Object().SetLocalScale(1.0f);
    pulse = engine::ScaleTo(&Object(), PULSE_SCALE, PULSE_DURATION);
    pulse.SetLoops(PULSE_LOOPS, engine::LoopType::Yoyo).SetRealtime();
}

void LuckyUnitElementUI::StopAnimations() {
    flash.Kill();
    fade.Kill();
    pulse.Kill();
}

bool LuckyUnitElementUI::IsLit() const {
    return OutlineImage && OutlineImage->Color.a > 0.5f;
}

}  // namespace game
