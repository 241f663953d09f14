/*
 * Shows one unit kind's live statistics and lets the player remove one of its units. Init looks up
 * the battle's controllers, subscribes to deaths and button presses, and ends in Refresh, which
 * rereads everything from the world model and the economy. Each later change comes back through
 * Refresh, so no counts are cached here. The static helpers decide when removal is allowed, and
 * the same test both enables the button and guards the press.
 */
#include "battle/roster/unit_popup.h"

#include <fmt/format.h>

#include <utility>

#include "battle/game_controller.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"
#include "units/character.h"

namespace game {

// Sums Unit level minus DeadCount over the kinds, leaving out the free first unit of each. One
// kind at level 3 with one dead gives 2, so the answer is false; at level 1 with none dead it
// gives 1, so the answer is true. An empty list also gives true.
bool UnitPopup::IsDownToLastUnit(const std::vector<UnitModel>& unitModels) {
    int total = 0;
    for (const UnitModel& model : unitModels) {
        total += model.UpgradeLevels[static_cast<std::size_t>(UpgradeType::Unit)] - model.DeadCount;
        // Leaving early makes the result depend on the order of the kinds: one whose free unit is
        // also dead adds a negative number, which counts only if the sum has not passed 1 before
        // it.
        if (total > 1) return false;
    }
    return true;
}

bool UnitPopup::CanDestroy(const std::vector<UnitModel>& unitModels, int unitId) {
    const UnitModel* model = nullptr;
    for (const UnitModel& candidate : unitModels) {
        if (candidate.UnitId == unitId) {
            model = &candidate;
            break;
        }
    }
    if (!model) return false;
    // A kind has level + 1 - DeadCount units alive, so level > DeadCount means at least two. Level
    // 2 with one dead leaves 2 and passes this half; level 2 with two dead leaves 1 and fails.
    return model->UpgradeLevels[static_cast<std::size_t>(UpgradeType::Unit)] > model->DeadCount &&
           !IsDownToLastUnit(unitModels);
}

// Adds up the damage of all kinds, then divides this kind's entry by the sum. With 50 out of 200
// the share is 50 / 200 * 100 = 25. A kind without an entry gets a zero share.
std::string UnitPopup::DamageShareText(const WorldModel& worldModel, int unitId) {
    BigNumber total;
    for (const auto& [kind, damage] : worldModel.DamageDictionary.Entries()) total += damage;
    const BigNumber* own = worldModel.DamageDictionary.Find(unitId);
    // No damage yet: no share rather than a division by zero.
    const BigNumber share =
        own && total > BigNumber::Zero() ? *own / total * BigNumber(100) : BigNumber::Zero();
    return "%" + Methods::NotateFloat(share, 2);
}

// The controllers are looked up before the closing Refresh, which reads them. Without a
// GameController all three stay null and the popup opens with its remove button disabled.
void UnitPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "UnitPopup");
    GameController* game = GameController::Instance;
    worldController = game ? game->WorldController : nullptr;
    economyController = game ? game->EconomyController : nullptr;
    spawnController = game ? game->SpawnController : nullptr;

    // Dropping the old subscriptions first keeps a second Init from running every handler twice.
    subscriptions.Clear();
    // A death of any kind triggers the refresh, because the damage share and the last-unit rule
    // depend on the whole army and not just on this kind.
    subscriptions += Character::CharacterDied.Subscribe([this](Character*) { Refresh(); });
    if (DestroyButton)
        subscriptions += DestroyButton->OnClick.Subscribe([this] { OnDestroyButtonClicked(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { CloseWithCallback(); });
    Refresh();
}

void UnitPopup::OnDestroy() {
    // CharacterDied belongs to the class and not to this popup, so a handler left behind would
    // call into a destroyed object.
    subscriptions.Clear();
}

// Safe to call repeatedly, since it only copies current state into the widgets. Each widget is
// tested on its own, so a template may leave some out.
void UnitPopup::Refresh() {
    const GameResources* resources =
        ControllerManager::Instance ? ControllerManager::Instance->GameResources : nullptr;
    // An unknown kind leaves the title, description and picture as they were.
    if (const UnitData* data = resources ? resources->GetUnitData(UnitId) : nullptr) {
        if (TitleText) TitleText->Text = data->Name;
        if (DescriptionText) DescriptionText->Text = data->Description;
        if (IconImage) IconImage->Sprite = data->Sprite;
    }
    WorldController* world = worldController.Get();
    if (!world) {
        // Without a world there is nothing to remove from; the statistics keep their previous
        // text.
        if (DestroyButton) DestroyButton->Interactable = false;
        return;
    }
    if (DamageDealtText) DamageDealtText->Text = Methods::Notate(world->GetDamageOfUnit(UnitId), 2);
    if (CountText) {
        const UnitModel* model = world->WorldModel.GetUnitModel(UnitId);
        // The level counts purchased units only, hence the + 1 for the first one. Level 4 with two
        // dead gives a total of 5 and 3 alive, shown as "3/5"; a kind the run does not own shows
        // "0/0".
        const int total = model ? model->UpgradeLevels[static_cast<std::size_t>(UpgradeType::Unit)] + 1 : 0;
        const int alive = model ? total - model->DeadCount : 0;
        CountText->Text = fmt::format("{}/{}", alive, total);
    }
    if (const EconomyController* economy = economyController.Get()) {
        if (SpeedText)
            SpeedText->Text =
                Methods::NotateFloat(economy->GetUpgradeValue(UnitId, UpgradeType::AttackSpeed), 2);
        if (PowerText)
            PowerText->Text = Methods::NotateFloat(economy->GetUpgradeValue(UnitId, UpgradeType::Power), 2);
        if (HealthText)
            HealthText->Text = Methods::NotateFloat(economy->GetUpgradeValue(UnitId, UpgradeType::Health), 2);
    }
    if (DamagePercentageText) DamagePercentageText->Text = DamageShareText(world->WorldModel, UnitId);
    if (DestroyButton) DestroyButton->Interactable = CanDestroy(world->GetUnitModels(), UnitId);
}

void UnitPopup::OnDestroyButtonClicked() {
    WorldController* world = worldController.Get();
    SpawnController* spawner = spawnController.Get();
    // Checked again: the last units of the army must stay even if a press slips through.
    if (!world || !spawner || !CanDestroy(world->GetUnitModels(), UnitId)) return;
    spawner->DestroyCharacter(UnitId);
    // Refreshing directly updates the count and the button at once, so a following press is judged
    // on the new state.
    Refresh();
}

// The template is wrapped so that UnitId is set on the new popup; Init needs it because its
// Refresh looks everything up by that id. The id is captured by value, so the wrapper does not
// depend on this call's arguments staying alive.
void OpenUnitPopup(PWPopupController& popups, int unitId, std::function<void()> onComplete) {
    popups.ShowPopup(
        TemplateWithValue<UnitPopup>(popups.UnitPopup, [unitId](UnitPopup& popup) { popup.UnitId = unitId; }),
        std::move(onComplete));
}

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color LABEL_COLOR{0.72f, 0.76f, 0.85f, 1.0f};
constexpr engine::Color DESTROY_COLOR{0.80f, 0.27f, 0.27f, 1.0f};
using popup_colors::CLOSE_COLOR;
constexpr engine::Color ICON_COLOR{0.30f, 0.34f, 0.46f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{900.0f, 1200.0f};
constexpr engine::Vec2 ROW_LABEL_SIZE{380.0f, 70.0f};
constexpr engine::Vec2 ROW_VALUE_SIZE{380.0f, 70.0f};
constexpr float ROW_FONT = 40.0f;

}  // namespace

engine::Prefab UnitPopup::Template() {
    return {"UnitPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();

                engine::UiImage* icon =
                    engine::CreateUiPanel(*panel, "UnitPopupIcon", ICON_COLOR, {0.0f, 440.0f},
                                          {200.0f, 200.0f}, engine::ImageShape::Circle);
                engine::UiText* title = engine::CreateUiLabel(*panel, "UnitPopupTitle", "", 64.0f, TEXT_COLOR,
                                                              {0.0f, 290.0f}, {820.0f, 90.0f}, true);
                engine::UiText* description = engine::CreateUiLabel(
                    *panel, "UnitPopupDescription", "", 34.0f, LABEL_COLOR, {0.0f, 200.0f}, {820.0f, 90.0f});

                // One row per statistic: a label on the left, the value on the right.
                float y = 90.0f;
                // Each call places a row at y and then moves y down by 85, so the call order is
                // the order on screen. The six rows run from 90 to -335; a seventh would land at
                // -420 and run into the remove button, which is 120 high around -470.
                auto row = [&](const char* label, const char* valueName) {
                    // The label and value columns are 380 wide around -200 and 200, which leaves
                    // 20 units between them.
                    engine::CreateUiLabel(*panel, std::string(valueName) + "Label", label, ROW_FONT,
                                          LABEL_COLOR, {-200.0f, y}, ROW_LABEL_SIZE);
                    engine::UiText* value = engine::CreateUiLabel(*panel, valueName, "", ROW_FONT, TEXT_COLOR,
                                                                  {200.0f, y}, ROW_VALUE_SIZE, true);
                    y -= 85.0f;
                    return value;
                };
                engine::UiText* count = row("Units", "UnitPopupCount");
                engine::UiText* speed = row("Attack speed", "UnitPopupSpeed");
                engine::UiText* power = row("Power", "UnitPopupPower");
                engine::UiText* health = row("Health", "UnitPopupHealth");
                engine::UiText* damage = row("Damage dealt", "UnitPopupDamageDealt");
                engine::UiText* share = row("Damage share", "UnitPopupDamagePercentage");

                engine::UiButton* destroy =
                    engine::CreateUiButton(*panel, "UnitPopupDestroyButton", "REMOVE ONE", 44.0f,
                                           DESTROY_COLOR, TEXT_COLOR, {0.0f, -470.0f}, {420.0f, 120.0f});
                engine::UiButton* close =
                    engine::CreateUiButton(*panel, "UnitPopupCloseButton", "X", 48.0f, CLOSE_COLOR,
                                           TEXT_COLOR, {380.0f, 530.0f}, {100.0f, 100.0f});

                // Hands the finished elements to the component. The local pointers captured by
                // reference are used only while this callback runs.
                root.AddComponentWith<UnitPopup>([&](UnitPopup& popup) {
                    popup.canvasGroup = group;
                    popup.IconImage = icon;
                    popup.TitleText = title;
                    popup.DescriptionText = description;
                    popup.CountText = count;
                    popup.SpeedText = speed;
                    popup.PowerText = power;
                    popup.HealthText = health;
                    popup.DamageDealtText = damage;
                    popup.DamagePercentageText = share;
                    popup.DestroyButton = destroy;
                    popup.CloseButton = close;
                });
            }};
}

}  // namespace game
