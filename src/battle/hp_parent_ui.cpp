/*
 * Keeps one pooled text label over each unit it has been told about. The spawn event takes a label
 * from the pool, resets its look and files it under the unit's life id; LateUpdate then moves it
 * and refreshes its text, and the death event removes the entry and returns the label. Place does
 * the per-label work for both the spawn and the frame loop. Entries hold handles, so a unit or
 * label that has gone away is noticed rather than followed.
 */
#include "battle/hp_parent_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_camera.h"
#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/hp_ui.h"
#include "economy/catalogue_records.h"
#include "economy/methods.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "units/character.h"

namespace game {

void HpParentUI::Awake() {
    if (!HpUITemplate.build) HpUITemplate = HpUI::Template();
    subscriptions += Character::CharacterSpawned.Subscribe([this](Character* c) { OnCharacterSpawned(c); });
    subscriptions += Character::CharacterDied.Subscribe([this](Character* c) { OnCharacterDied(c); });
}

// Unsubscribing comes first so that no spawn or death event can reach the map once it is being
// emptied.
void HpParentUI::OnDestroy() {
    subscriptions.Clear();
    HpUIs.clear();
}

engine::ObjectPool& HpParentUI::Pool() {
    if (!pool) pool = std::make_unique<engine::ObjectPool>(Object().Owner());
    return *pool;
}

// Fills in only what is not set yet, so a controller or camera assigned from outside wins. The
// controller's own Camera is tried first, then a BattleCamera component on its object. May still
// return null when no battle is open.
const BattleCamera* HpParentUI::ResolveCamera() {
    if (!CameraController && GameController::Instance)
        CameraController = GameController::Instance->CameraController;
    if (!Camera && CameraController) {
        Camera = CameraController->Camera;
        if (!Camera)
            Camera = engine::Handle<BattleCamera>(CameraController->Object().GetComponent<BattleCamera>());
    }
    return Camera.Get();
}

float HpParentUI::ZoomChangeRatio() {
    ResolveCamera();
    const float ratio = CameraController ? CameraController->ZoomChangeRatio : 1.0f;
    // A collapsed or broken ratio must not blow the labels up.
    return ratio > 0.0f && std::isfinite(ratio) ? ratio : 1.0f;
}

void HpParentUI::OnCharacterSpawned(Character* character) {
    // A unit announced again under the same life id keeps the label it already has.
    if (!character || HpUIs.count(character->GetLifeId())) return;
    engine::GameObject* object = Pool().Get(HpUITemplate, &Object());
    auto* label = object ? object->GetComponent<HpUI>() : nullptr;
    if (!label) {
        engine::Log::Warning("HpParentUI: the label template makes no HpUI");
        // An object without an HpUI still came from the pool and has to go back there.
        if (object) Pool().Release(object);
        return;
    }
    // Drawn beneath the other labels: the newest unit's label is the first child.
    std::vector<engine::GameObject*> others;
    // Children are copied first because SetAsLastSibling reorders the list being walked. Moving
    // the others to the end one by one keeps their order: A, B, new becomes B, new, A and then
    // new, A, B.
    for (engine::GameObject* child : Object().Children())
        if (child != object) others.push_back(child);
    for (engine::GameObject* child : others) child->SetAsLastSibling();

    if (label->HPText) {
        // Dividing by the zoom ratio sets the size for the zoom at spawn time: a ratio of 1.5
        // gives 30 / 1.5 = 20. Place does not touch the size afterwards.
        label->HPText->FontSize = HpUI::FONT_SIZE / ZoomChangeRatio();
        // A pooled label may still carry the colour and scale of the unit it served before, so
        // both are written even when no creative look is on.
        label->HPText->Color = {1.0f, 1.0f, 1.0f, 1.0f};
        if (Creative.IsColorChanged)
            label->HPText->Color = character->IsHome ? Creative.HomeColor : Creative.EnemyColor;
    }
    object->SetLocalScale(Creative.IsScaleChanged ? Creative.Scale : 1.0f);
    label->SetText("");
    // The fresh entry has hasText false, which makes Place write the health at once instead of
    // waiting for a change. The reference stays valid because map elements do not move.
    Entry& entry =
        HpUIs[character->GetLifeId()] = {engine::Handle<Character>(character), engine::Handle<HpUI>(label)};
    Place(entry);
}

void HpParentUI::OnCharacterDied(Character* character) {
    if (!character) return;
    const auto it = HpUIs.find(character->GetLifeId());
    if (it == HpUIs.end()) {
        engine::Log::Warning(fmt::format("{} not contained in HpUIs dictionary", character->Object().Name()));
        return;
    }
    // Read before the erase, which destroys the entry holding the handle. The result is null if
    // the label itself is gone, and Release accepts that.
    HpUI* label = it->second.label.Get();
    HpUIs.erase(it);
    Release(label);
}

void HpParentUI::Release(HpUI* label) {
    if (label) Pool().Release(&label->Object());
}

bool HpParentUI::Contains(const Character* character) const {
    return character && HpUIs.count(character->GetLifeId()) != 0;
}

HpUI* HpParentUI::LabelOf(const Character* character) const {
    if (!character) return nullptr;
    const auto it = HpUIs.find(character->GetLifeId());
    return it == HpUIs.end() ? nullptr : it->second.label.Get();
}

std::string HpParentUI::HealthText(const Character& character) {
    // Checked before the health is formatted, so this kind shows the same sign whatever its health
    // is.
    if (character.UnitData && character.UnitData->UnitId == GOLD_UNIT_ID) return "$";
    std::string text = Methods::Notate(character.Health, 0);
    // A living unit never reads 0: a crumb of health rounds down to it.
    return text == "0" ? "1" : text;
}

// The nearest canvas wins, starting from this object itself and going up through its parents.
engine::Vec2 HpParentUI::CanvasSize() const {
    for (const engine::GameObject* o = &Object(); o; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<engine::UiCanvas>()) return canvas->ReferenceSize;
    }
    return engine::UiCanvas::DEFAULT_REFERENCE_SIZE;
}

// Uses Camera as it stands, since a const method cannot resolve it; Place calls ResolveCamera
// first. Viewport (0.5, 0.5) on a 1080x2400 render with a 1080x1920 canvas is pixel (540, 1200);
// taking off the origin (0, 240) at scale 1 gives (540, 960), the canvas centre.
engine::Vec2 HpParentUI::WorldToCanvas(engine::Vec2 world, engine::Vec2 referenceSize) const {
    const BattleCamera* camera = Camera.Get();
    if (!camera) return {};
    const engine::Vec2 viewport = camera->WorldToViewportPoint(world);
    // The camera fills the render resolution; the canvas is fitted into it with bars on two sides.
    const auto& screen = engine::Screen::Settings();
    float width = static_cast<float>(screen.renderWidth);
    float height = static_cast<float>(screen.renderHeight);
    if (!BattleCamera::ScreenIsUsable()) {
        width = referenceSize.x;
        height = referenceSize.y;
    }
    const float scale = std::min(width / referenceSize.x, height / referenceSize.y);
    if (!(scale > 0.0f)) return {};
    const engine::Vec2 origin{(width - referenceSize.x * scale) * 0.5f,
                              (height - referenceSize.y * scale) * 0.5f};
    return {(viewport.x * width - origin.x) / scale, (viewport.y * height - origin.y) / scale};
}

HpParentUI::Placement HpParentUI::CurrentPlacement() const {
    Placement placement{CanvasSize(), {}};
    if (const auto* parentRect = Object().GetComponent<engine::UiRect>()) {
        const engine::Rect rect = parentRect->WorldRect();
        placement.origin = {rect.x, rect.y};
    }
    return placement;
}

// The frame loop passes one shared placement; the spawn path leaves it out and has it worked out
// here. A hidden unit returns early, so its label catches up on position and text when the unit is
// active again.
void HpParentUI::Place(Entry& entry, std::optional<Placement> placement) {
    Character* character = entry.character.Get();
    HpUI* label = entry.label.Get();
    if (!character || !label) return;
    // A unit taken back to its pool without dying keeps its entry until it returns or dies.
    const bool shown = character->Object().ActiveInHierarchy();
    if (label->Object().ActiveSelf() != shown) label->Object().SetActive(shown);
    if (!shown) return;
    ResolveCamera();
    if (!placement) placement = CurrentPlacement();
    engine::Vec2 point = WorldToCanvas(character->Object().Position(), placement->canvasSize);
    // Labels are anchored to this rect's bottom-left corner, so the canvas point is made relative
    // to it.
    point = {point.x - placement->origin.x, point.y - placement->origin.y};
    if (auto* rect = label->Object().GetComponent<engine::UiRect>()) rect->AnchoredPosition = point;
    // Formatting a health every frame for every unit is most of this; the label keeps its text otherwise.
    const void* unitData = character->UnitData;
    // This test comes after the move because a unit can walk without losing health. The unit data
    // is compared too, since HealthText depends on the kind as well as on the health.
    if (entry.hasText && entry.textHealth == character->Health && entry.textUnitData == unitData) return;
    label->SetText(HealthText(*character));
    entry.hasText = true;
    entry.textHealth = character->Health;
    entry.textUnitData = unitData;
}

void HpParentUI::LateUpdate() {
    // The canvas and this rect are the same for every label of the frame.
    const Placement placement = CurrentPlacement();
    for (auto it = HpUIs.begin(); it != HpUIs.end();) {
        if (!it->second.character) {
            // The unit is gone without a death (a scene change or a destroyed level): its label goes too.
            HpUI* label = it->second.label.Get();
            // The label is fetched before the erase, and the iterator erase returns is the only
            // valid way on from here.
            it = HpUIs.erase(it);
            Release(label);
            continue;
        }
        Place(it->second, placement);
        ++it;
    }
}

}  // namespace game
