#include "battle/tier_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/controller_manager.h"
#include "app/text_sprites.h"
#include "battle/episode_button_ui.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"

namespace game {

int TierPopup::HighestLevelOf(UserController& user, int tier) {
    const auto& levels = user.GetTierHighestLevels();
    if (tier < 1 || tier > static_cast<int>(levels.size())) return 1;
    return levels[static_cast<std::size_t>(tier - 1)];
}

std::string TierPopup::SpriteOf(const GameResources* resources, int tier) {
    if (!resources || resources->TierDatas.empty()) return {};
    const int count = static_cast<int>(resources->TierDatas.size());
    const int index = ((tier - 1) % count + count) % count;
    return resources->TierDatas[static_cast<std::size_t>(index)].Sprite;
}

void TierPopup::Awake() {
    if (LeftButton) clicks += LeftButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(-1); });
    if (RightButton) clicks += RightButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(1); });
    if (SelectButton) clicks += SelectButton->OnClick.Subscribe([this] { OnSelectButtonClicked(); });
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
}

void TierPopup::OnDestroy() {
    clicks.Clear();
}

void TierPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "TierPopup");
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    cursorTier = std::clamp(userController ? userController->GetCurrentTier() : MIN_TIER, MIN_TIER, MAX_TIER);
    closing = false;
    Refresh();
}

bool TierPopup::IsLocked() const {
    return !userController || cursorTier > userController->GetHighestTier();
}

void TierPopup::Refresh() {
    if (LeftButton) LeftButton->Object().SetActive(cursorTier > MIN_TIER);
    if (RightButton) RightButton->Object().SetActive(cursorTier < MAX_TIER);
    const bool locked = IsLocked();
    if (LockGroup) LockGroup->SetActive(locked);
    if (Badge) Badge->SetActive(!locked);
    if (TierImage) {
        TierImage->Object().SetActive(!locked);
        TierImage->Sprite = SpriteOf(gameResources, cursorTier);
    }
    if (SelectButton) SelectButton->Object().SetActive(!locked);
    if (CrownMultiplierText) {
        CrownMultiplierText->Object().SetActive(!locked);
        SetTextSprite(CrownMultiplierText, TextSprite::Crown);
        CrownMultiplierText->Text =
            CrownMultiplierLabel(EconomyController::GetTierCrownMultiplier(cursorTier));
    }
    if (HighestLevelText) {
        HighestLevelText->Text =
            locked ? fmt::format("Reach Tier {} Level 100 to Unlock", cursorTier - 1)
                   : fmt::format("Highest Level: {}", HighestLevelOf(*userController, cursorTier));
    }
    if (TitleText) TitleText->Text = fmt::format("TIER {}", cursorTier);
}

void TierPopup::OnDirectionButtonClicked(int direction) {
    if (closing) return;
    cursorTier = std::clamp(cursorTier + (direction < 0 ? -1 : 1), MIN_TIER, MAX_TIER);
    Refresh();
}

void TierPopup::OnSelectButtonClicked() {
    if (closing || IsLocked()) return;
    closing = true;
    userController->SetCurrentTier(cursorTier);
    TierChanged.Raise();
    CloseWithCallback();
}

void TierPopup::OnCloseButtonClicked() {
    if (closing) return;
    closing = true;
    CloseWithCallback();
}

namespace {
constexpr engine::Color PANEL_COLOR{0.15f, 0.17f, 0.24f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color ARROW_COLOR{0.30f, 0.33f, 0.42f, 1.0f};
constexpr engine::Color SELECT_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color CLOSE_COLOR{0.75f, 0.28f, 0.26f, 1.0f};
constexpr engine::Color LOCK_COLOR{0.05f, 0.05f, 0.08f, 0.8f};
constexpr engine::Color BADGE_COLOR{0.95f, 0.72f, 0.25f, 1.0f};
}  // namespace

engine::Prefab TierPopup::Template() {
    return {"TierPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {900.0f, 1100.0f})->Object();
                engine::UiText* title = engine::CreateUiLabel(*panel, "TierTitle", "", 72.0f, TEXT_COLOR,
                                                              {0.0f, 440.0f}, {700.0f, 100.0f}, true);
                engine::UiImage* image = engine::CreateUiPanel(*panel, "TierImage", {1.0f, 1.0f, 1.0f, 1.0f},
                                                               {0.0f, 130.0f}, {460.0f, 460.0f});
                engine::GameObject* badge =
                    &engine::CreateUiPanel(*panel, "TierBadge", BADGE_COLOR, {170.0f, 300.0f},
                                           {110.0f, 110.0f}, engine::ImageShape::Circle)
                         ->Object();
                engine::GameObject* lock = &engine::CreateUiPanel(*panel, "TierLockGroup", LOCK_COLOR,
                                                                  {0.0f, 130.0f}, {460.0f, 460.0f})
                                                ->Object();
                engine::CreateUiLabel(*lock, "TierLockIcon", "LOCKED", 60.0f, TEXT_COLOR, {},
                                      {400.0f, 100.0f}, true);
                engine::UiText* highest = engine::CreateUiLabel(*panel, "TierHighestLevel", "", 48.0f,
                                                                TEXT_COLOR, {0.0f, -170.0f}, {800.0f, 80.0f});
                engine::UiText* multiplier = engine::CreateUiLabel(
                    *panel, "TierCrownMultiplier", "", 48.0f, TEXT_COLOR, {0.0f, -250.0f}, {800.0f, 80.0f});
                engine::UiButton* left =
                    engine::CreateUiButton(*panel, "TierLeftButton", "<", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                           {-360.0f, 130.0f}, {120.0f, 160.0f});
                engine::UiButton* right =
                    engine::CreateUiButton(*panel, "TierRightButton", ">", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                           {360.0f, 130.0f}, {120.0f, 160.0f});
                engine::UiButton* select =
                    engine::CreateUiButton(*panel, "TierSelectButton", "SELECT", 52.0f, SELECT_COLOR,
                                           TEXT_COLOR, {0.0f, -400.0f}, {420.0f, 130.0f});
                engine::UiButton* close =
                    engine::CreateUiButton(*panel, "TierCloseButton", "X", 52.0f, CLOSE_COLOR, TEXT_COLOR,
                                           {380.0f, 480.0f}, {100.0f, 100.0f});
                root.AddComponentWith<TierPopup>([&](TierPopup& popup) {
                    popup.canvasGroup = group;
                    popup.LeftButton = left;
                    popup.RightButton = right;
                    popup.SelectButton = select;
                    popup.CloseButton = close;
                    popup.LockGroup = lock;
                    popup.Badge = badge;
                    popup.TitleText = title;
                    popup.HighestLevelText = highest;
                    popup.CrownMultiplierText = multiplier;
                    popup.TierImage = image;
                });
            }};
}

}  // namespace game
