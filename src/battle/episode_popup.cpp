#include "battle/episode_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/controller_manager.h"
#include "app/menu_scene_controller.h"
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

int EpisodePopup::HighestLevelOf(UserController& user, int episode) {
    const auto& levels = user.GetEpisodeHighestLevels();
    if (episode < 1 || episode > static_cast<int>(levels.size())) return 1;
    return levels[static_cast<std::size_t>(episode - 1)];
}

std::string EpisodePopup::SpriteOf(const GameResources* resources, int episode) {
    if (!resources || resources->EpisodeDatas.empty()) return {};
    const int count = static_cast<int>(resources->EpisodeDatas.size());
    const int index = ((episode - 1) % count + count) % count;
    return resources->EpisodeDatas[static_cast<std::size_t>(index)].Sprite;
}

void EpisodePopup::Awake() {
    if (LeftButton) clicks += LeftButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(-1); });
    if (RightButton) clicks += RightButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(1); });
    if (SelectButton) clicks += SelectButton->OnClick.Subscribe([this] { OnSelectButtonClicked(); });
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
}

void EpisodePopup::OnDestroy() {
    clicks.Clear();
}

void EpisodePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "EpisodePopup");
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    if (!Economy && MenuSceneController::Instance) Economy = MenuSceneController::Instance->EconomyController;
    cursorEpisode = userController ? std::max(1, userController->GetCurrentEpisode()) : 1;
    closing = false;
    Refresh();
}

bool EpisodePopup::IsLocked() const {
    return !userController || cursorEpisode > userController->GetHighestEpisode();
}

void EpisodePopup::Refresh() {
    if (LeftButton) LeftButton->Object().SetActive(cursorEpisode > 1);
    const bool locked = IsLocked();
    if (LockGroup) LockGroup->SetActive(locked);
    if (EpisodeImage) {
        EpisodeImage->Object().SetActive(!locked);
        EpisodeImage->Sprite = SpriteOf(gameResources, cursorEpisode);
    }
    if (SelectButton) SelectButton->Object().SetActive(!locked);
    if (CrownMultiplierText) {
        CrownMultiplierText->Object().SetActive(!locked);
        SetTextSprite(CrownMultiplierText, TextSprite::Crown);
        if (Economy)
            CrownMultiplierText->Text =
                CrownMultiplierLabel(Economy->GetEpisodeCrownMultiplier(cursorEpisode));
    }
    if (HighestLevelText) {
        HighestLevelText->Text =
            locked ? fmt::format("Clear Episode {} to Unlock", cursorEpisode - 1)
                   : fmt::format("Highest Level: {}", HighestLevelOf(*userController, cursorEpisode));
    }
    if (TitleText) TitleText->Text = fmt::format("EPISODE {}", cursorEpisode);
}

void EpisodePopup::OnDirectionButtonClicked(int direction) {
    if (closing) return;
    cursorEpisode = std::max(1, cursorEpisode + (direction < 0 ? -1 : 1));
    Refresh();
}

void EpisodePopup::OnSelectButtonClicked() {
    // A locked episode cannot become the current one, whatever pressed the button.
    if (closing || IsLocked()) return;
    closing = true;
    userController->SetCurrentEpisode(cursorEpisode);
    CloseWithCallback();
}

void EpisodePopup::OnCloseButtonClicked() {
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
}  // namespace

engine::Prefab EpisodePopup::Template() {
    return {"EpisodePopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {900.0f, 1100.0f})->Object();
                engine::UiText* title = engine::CreateUiLabel(*panel, "EpisodeTitle", "", 72.0f, TEXT_COLOR,
                                                              {0.0f, 440.0f}, {700.0f, 100.0f}, true);
                engine::UiImage* image = engine::CreateUiPanel(
                    *panel, "EpisodeImage", {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 130.0f}, {460.0f, 460.0f});
                engine::GameObject* lock = &engine::CreateUiPanel(*panel, "EpisodeLockGroup", LOCK_COLOR,
                                                                  {0.0f, 130.0f}, {460.0f, 460.0f})
                                                ->Object();
                engine::CreateUiLabel(*lock, "EpisodeLockIcon", "LOCKED", 60.0f, TEXT_COLOR, {},
                                      {400.0f, 100.0f}, true);
                engine::UiText* highest = engine::CreateUiLabel(*panel, "EpisodeHighestLevel", "", 48.0f,
                                                                TEXT_COLOR, {0.0f, -170.0f}, {800.0f, 80.0f});
                engine::UiText* multiplier =
                    engine::CreateUiLabel(*panel, "EpisodeCrownMultiplier", "", 48.0f, TEXT_COLOR,
                                          {0.0f, -250.0f}, {800.0f, 80.0f});
                engine::UiButton* left =
                    engine::CreateUiButton(*panel, "EpisodeLeftButton", "<", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                           {-360.0f, 130.0f}, {120.0f, 160.0f});
                engine::UiButton* right =
                    engine::CreateUiButton(*panel, "EpisodeRightButton", ">", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                           {360.0f, 130.0f}, {120.0f, 160.0f});
                engine::UiButton* select =
                    engine::CreateUiButton(*panel, "EpisodeSelectButton", "SELECT", 52.0f, SELECT_COLOR,
                                           TEXT_COLOR, {0.0f, -400.0f}, {420.0f, 130.0f});
                engine::UiButton* close =
                    engine::CreateUiButton(*panel, "EpisodeCloseButton", "X", 52.0f, CLOSE_COLOR, TEXT_COLOR,
                                           {380.0f, 480.0f}, {100.0f, 100.0f});
                root.AddComponentWith<EpisodePopup>([&](EpisodePopup& popup) {
                    popup.canvasGroup = group;
                    popup.LeftButton = left;
                    popup.RightButton = right;
                    popup.SelectButton = select;
                    popup.CloseButton = close;
                    popup.LockGroup = lock;
                    popup.TitleText = title;
                    popup.HighestLevelText = highest;
                    popup.CrownMultiplierText = multiplier;
                    popup.EpisodeImage = image;
                });
            }};
}

}  // namespace game
