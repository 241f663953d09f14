/*
 * Shows the result of a finished run, updates the player's record and leads back to the menu. Init
 * takes a copy of the run's crowns and potions, shows the group of the current game type and hands
 * over to one of the Fill methods, which write both texts and record. The home button leaves at
 * once, while the rewarded button first shows an advert and adds the run's reward once more if it
 * was watched. Both ways out share the leaving flag, so only one of them runs per opening.
 * Template builds the element tree and connects it to the popup's fields.
 */
#include "battle/end_game_popup.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>
#include <vector>

#include "battle/game_controller.h"
#include "battle/world_controller.h"
#include "economy/methods.h"
#include "economy/number_format.h"
#include "economy/text_sprites.h"
#include "economy/util.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "profile/user_controller.h"
#include "shell/advert_source.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// The whole amount in digits, the way a player reads a count; beyond what a double holds exactly, the
// game's notation.
std::string PlainAmount(BigNumber amount) {
    // Rounded to a whole number first, so 1234.6 is shown as 1235. A value too large for a double
    // is not finite and also takes the notation below.
    const double value = amount.ToDouble();
    if (std::isfinite(value) && std::fabs(value) < 1e15)
        return NumberFormat::English().FormatFixed(std::round(value), 0);
    return Methods::Notate(amount, 2);
}

// The list entry at `index`, growing the list with `fill` when an older record has fewer entries.
std::int32_t& EntryAt(std::vector<std::int32_t>& list, int index, std::int32_t fill) {
    // With 2 entries and index 4 the list grows to 5, and entries 2 to 4 all get the fill value.
    // The index must not be negative, and the returned reference holds only until the list grows
    // again.
    if (static_cast<int>(list.size()) <= index) list.resize(static_cast<std::size_t>(index) + 1, fill);
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

// The buttons must be assigned before this runs. A missing one is simply left without a handler.
void EndGamePopup::Awake() {
    if (HomeButton) clicks += HomeButton->OnClick.Subscribe([this] { HomeButtonClicked(); });
    if (RewardedButton) clicks += RewardedButton->OnClick.Subscribe([this] { RewardedButtonClicked(); });
}

// The click, advert-loaded and advert-closed callbacks all capture this popup, so each is released
// before it goes away.
void EndGamePopup::OnDestroy() {
    clicks.Clear();
    advertLoaded.Unsubscribe();
    advert.Cancel();
}

int EndGamePopup::CurrentEpisode() const {
    // Episodes count from 1; a broken record must not index before the lists.
    return userController ? std::max(1, userController->GetCurrentEpisode()) : 1;
}

void EndGamePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "EndGamePopup");
    if (ControllerManager* registry = ControllerManager::Instance) userController = registry->UserController;
    if (GameController* game = GameController::Instance) worldController = game->WorldController;
    // The run is over: the menu no longer offers to resume it.
    if (userController) userController->SetUserInGame(false);
    // Type and rewards are copied here, so an advert that closes later pays out by the same values
    // the popup showed. Without a world controller both rewards are zero.
    gameType = GameController::GameType;
    runCrown = worldController ? worldController->Crown : BigNumber::Zero();
    runPotion = worldController ? worldController->Potion : BigNumber::Zero();
    // Cleared on each opening, or a popup used a second time would ignore its buttons.
    leaving = false;

    // The four groups lie over one another, so each is switched on or off explicitly and only the
    // one for this game type stays visible.
    if (DefaultGroup) DefaultGroup->SetActive(gameType == GameType::Default);
    if (Dungeon.Group) Dungeon.Group->SetActive(gameType == GameType::EventDungeon);
    if (Boss.Group) Boss.Group->SetActive(gameType == GameType::EventBoss);
    if (TournamentGroup) TournamentGroup->SetActive(gameType == GameType::Tournament);

    // Set once for the present state and again whenever an advert loads. This comes before the
    // Fill methods, which may hide the whole button.
    ShowRewardedButton();
    if (AdvertSource* adverts = AdvertSource::Instance)
        advertLoaded = adverts->OnRewardedAdLoaded.Subscribe([this] { ShowRewardedButton(); });

    // Called once per opening: the Fill methods count attempts and add rewards, so a second call
    // would count and pay again.
    switch (gameType) {
        case GameType::Default:
            FillDefault();
            break;
        case GameType::EventDungeon:
            // Stored event levels count from 0 and are shown from 1: level 0 reads "Dungeon 1".
            FillEvent(
                Dungeon, "Dungeon Event Completed",
                fmt::format("Dungeon {}", (userController ? userController->GetEventDungeonLevel() : 0) + 1));
            break;
        case GameType::EventBoss:
            FillEvent(Boss, "Boss Event Completed",
                      fmt::format("Boss {}", (userController ? userController->GetEventBossLevel() : 0) + 1));
            break;
        case GameType::Tournament:
            FillTournament();
            break;
    }
}

void EndGamePopup::ShowRewardedButton() {
    if (!RewardedButton) return;
    // Touches only the button's usability and its two looks, never the visibility of the button
    // object. A button hidden by a Fill method therefore stays hidden when an advert loads later.
    const bool ready = AdvertSource::RewardedReady();
    RewardedButton->Interactable = ready;
    if (RewardedLoadedLook) RewardedLoadedLook->SetActive(ready);
    if (RewardedLoadingLook) RewardedLoadingLook->SetActive(!ready);
}

// Counts the attempt and the best level first, then reports the run, fills the texts and last
// unlocks the next episode. The report and the replay test thus see the record as it was before
// the unlock.
void EndGamePopup::FillDefault() {
    const int episode = CurrentEpisode();
    const int index = episode - 1;
    // Without a world controller the run counts as level 1, so the texts still have a value.
    const int runLevel = worldController ? worldController->WorldModel.Level : 1;
    int attempts = 1;
    int highestLevel = runLevel;
    // An episode below the highest one reached is a replay: episode 3 with highest 5 is, episode 5
    // is not. It has to be read before the unlock below raises the highest episode.
    const bool replay = userController && episode < userController->GetHighestEpisode();
    if (userController) {
        std::vector<std::int32_t>& attemptCounts = userController->GetEpisodeAttemptCounts();
        // EntryAt returns a reference, so the increment changes the list itself. An episode
        // without an entry starts from 0 and reports attempt 1.
        attempts = ++EntryAt(attemptCounts, index, 0);
        userController->SetEpisodeAttemptCounts(attemptCounts);
        std::vector<std::int32_t>& highestLevels = userController->GetEpisodeHighestLevels();
        // Missing entries start at level 1. The best level only rises: a run to level 7 against a
        // best of 9 leaves 9, and 9 is what the text shows.
        std::int32_t& best = EntryAt(highestLevels, index, 1);
        if (runLevel > best) best = runLevel;
        highestLevel = best;
        userController->SetEpisodeHighestLevels(highestLevels);
    }
    const std::string runId = worldController ? worldController->WorldModel.RunId : std::string();
    // Sent for failed runs as well, with EpisodeStatus telling how the run ended.
    GameEvents::EpisodeCompleted(runId, episode, attempts, runLevel, EpisodeStatus, replay);

    if (DefaultFailGroup) DefaultFailGroup->SetActive(!IsEpisodeCompleted);
    if (DefaultSuccessGroup) DefaultSuccessGroup->SetActive(IsEpisodeCompleted);
    if (EpisodeText && IsEpisodeCompleted) EpisodeText->Text = fmt::format("Episode {} Completed", episode);
    if (LevelText) LevelText->Text = fmt::format("Level {}", runLevel);
    if (HighestLevelText) HighestLevelText->Text = fmt::format("Highest Level: {}", highestLevel);
    // Kept apart from runCrown, because only the displayed amount may be doubled.
    BigNumber shownCrown = runCrown;

    // With adverts bought off, the rewarded button goes away and the home button moves to its own
    // position for that layout.
    if (userController && userController->IsRemoveAdsBought()) {
        if (HomeButton) {
            if (auto* rect = HomeButton->Object().GetComponent<engine::UiRect>())
                rect->AnchoredPosition = {0.0f, REMOVE_ADS_HOME_Y};
        }
        if (RewardedButton) RewardedButton->Object().SetActive(false);
        // The doubling an advert would buy comes without one.
        userController->SetCrown(userController->GetCrown() + runCrown);
        // The text doubles the amount while the balance receives one further runCrown, the same
        // sum OnAdvertClosed adds. A run of 250 crowns adds 250 here and shows 500.
        shownCrown = runCrown * BigNumber(2.0);
    }
    SetTextSprite(CrownRewardText, TextSprite::Crown);
    if (CrownRewardText) CrownRewardText->Text = "<sprite=0>" + Methods::Notate(shownCrown, 2);

    // Unlocks only when the next episode is new. Finishing episode 3 with highest 3 sets both
    // current and highest to 4, whereas finishing episode 2 with highest 3 changes neither.
    if (IsEpisodeCompleted && userController && userController->GetHighestEpisode() < episode + 1) {
        userController->SetCurrentEpisode(episode + 1);
        userController->SetHighestEpisode(episode + 1);
        std::vector<std::int32_t>& highestLevels = userController->GetEpisodeHighestLevels();
        // The new episode starts at level 1; the list is indexed by episode - 1, and an entry a broken
        // record already holds for it is kept rather than shifting the others.
        EntryAt(highestLevels, episode, 1);
        userController->SetEpisodeHighestLevels(highestLevels);
        std::vector<std::int32_t>& attemptCounts = userController->GetEpisodeAttemptCounts();
        EntryAt(attemptCounts, index, 0) = 0;
        userController->SetEpisodeAttemptCounts(attemptCounts);
        // Inside the unlock branch, so replaying episode 1 after episode 2 is open does not send
        // it again.
        if (episode == 1) GameEvents::Episode1Completed();
    }
}

// Shared by dungeon and boss events, which differ only in their elements and texts. Each element
// may be null and is then passed over.
void EndGamePopup::FillEvent(const EventElements& elements, const std::string& completedText,
                             const std::string& stepText) {
    if (elements.FailGroup) elements.FailGroup->SetActive(!IsEpisodeCompleted);
    if (elements.SuccessGroup) elements.SuccessGroup->SetActive(IsEpisodeCompleted);
    SetTextSprite(elements.PotionRewardText, TextSprite::Potion);
    if (elements.PotionRewardText) elements.PotionRewardText->Text = "<sprite=0> " + PlainAmount(runPotion);
    // A completed event shows the completion text, a failed one the number of the step that was
    // tried.
    if (elements.InfoText) elements.InfoText->Text = IsEpisodeCompleted ? completedText : stepText;
    const int gems = worldController ? worldController->EventRewardGem : 0;
    // The gems are paid out here, as the popup opens, and do not depend on an advert. With no gems
    // the balance is left alone, but the text still shows 0.
    if (gems > 0 && userController) userController->SetGem(userController->GetGem() + gems);
    SetTextSprite(elements.GemText, TextSprite::Gem);
    if (elements.GemText) elements.GemText->Text = fmt::format("<sprite=0> {}", gems);
}

void EndGamePopup::FillTournament() {
    // A tournament advert would grant nothing: no button for it.
    if (RewardedButton) RewardedButton->Object().SetActive(false);
    if (!userController) return;
    const int wave = userController->GetTournamentWave();
    // A wave equal to the best is neither stored nor sent. The new best is stored even if the
    // tournament has already finished.
    if (wave > userController->GetHighestTournamentWave()) {
        userController->SetHighestTournamentWave(wave);
        // Widened to 64 bits before subtracting. A negative result means the finish time has
        // passed, and the wave is then not sent.
        const std::int64_t left =
            static_cast<std::int64_t>(userController->GetTournamentFinishTime()) - Util::GetUTCNow();
        if (left >= 0) {
            ControllerManager* registry = ControllerManager::Instance;
            if (registry && registry->FunctionsController) {
                registry->FunctionsController->SendTournamentPoint(wave);
            } else {
                engine::Log::Warning("EndGamePopup: no backend functions; wave {} is not sent", wave);
            }
        }
    }
    // Written after the update above, so a new record appears in both lines.
    if (WaveText) WaveText->Text = fmt::format("Wave {}", wave);
    if (HighestWaveText)
        HighestWaveText->Text = fmt::format("Highest Wave: {}", userController->GetHighestTournamentWave());
}

void EndGamePopup::RewardedButtonClicked() {
    if (leaving) return;
    // Picks the reward type the advert is shown for. Default runs take the last case, and so would
    // a tournament, but FillTournament hides the button there.
    const RewardedType type = gameType == GameType::EventDungeon ? RewardedType::DungeonMultiplier
                              : gameType == GameType::EventBoss  ? RewardedType::BossMultiplier
                                                                 : RewardedType::CoinMultiplier;
    advert.ShowRewarded(type, [this](bool rewarded) { OnAdvertClosed(rewarded); });
}

void EndGamePopup::OnAdvertClosed(bool rewarded) {
    // Closed early: no reward, the popup stays and the player can still go home.
    if (!rewarded || leaving) return;
    if (userController) {
        // Events pay potions and default runs pay crowns, each once more the amount copied in
        // Init. Event gems are not doubled.
        switch (gameType) {
            case GameType::EventDungeon:
            case GameType::EventBoss:
                userController->SetPotion(userController->GetPotion() + runPotion);
                break;
            case GameType::Default:
                userController->SetCrown(userController->GetCrown() + runCrown);
                break;
            case GameType::Tournament:
                break;
        }
    }
    // Set before the menu opens, so neither a tap on home nor another advert result can act during
    // the closing.
    leaving = true;
    OpenMenu();
    CloseWithCallback();
}

void EndGamePopup::HomeButtonClicked() {
    // A second tap while the popup fades must not open the menu or run the callback twice.
    if (leaving) return;
    // Going home adds nothing: whatever the run earned without an advert was settled when the
    // popup opened.
    leaving = true;
    OpenMenu();
    CloseWithCallback();
}

void EndGamePopup::OpenMenu() {
    ControllerManager* registry = ControllerManager::Instance;
    // The normal way goes through the loading controller with a black transition. Without one the
    // scene is loaded directly, so the player is not stuck on this popup.
    if (registry && registry->SceneLoadingController) {
        registry->SceneLoadingController->OpenScene(MENU_SCENE, SceneTransition::Black);
    } else {
        engine::Log::Error("EndGamePopup: no scene loader; the menu opens without a fade");
        Object().Owner().Scenes().LoadScene(MENU_SCENE);
    }
}

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color FAIL_COLOR{0.85f, 0.30f, 0.28f, 1.0f};
constexpr engine::Color SUCCESS_COLOR{0.35f, 0.80f, 0.40f, 1.0f};
constexpr engine::Color HOME_COLOR{0.30f, 0.50f, 0.90f, 1.0f};
constexpr engine::Color REWARDED_COLOR{0.95f, 0.62f, 0.18f, 1.0f};
constexpr engine::Color LOADING_COLOR{0.35f, 0.37f, 0.42f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{900.0f, 1100.0f};
constexpr engine::Vec2 GROUP_SIZE{900.0f, 700.0f};
constexpr engine::Vec2 LINE_SIZE{820.0f, 90.0f};
// The two buttons stand at -290 and -440, which is 150 apart, so a height of 130 leaves a gap of
// 20 between them.
constexpr engine::Vec2 BUTTON_SIZE{420.0f, 130.0f};

// Each game type's group gets the same place and size, since Init shows just one of them.
engine::GameObject* RunGroup(engine::GameObject& parent, const std::string& name) {
    return engine::CreateUiElement(parent, name, {0.0f, 120.0f}, GROUP_SIZE);
}

// A fail banner and a success banner; the success one can carry its own text.
std::pair<engine::GameObject*, engine::GameObject*> Banners(engine::GameObject& group,
                                                            const std::string& prefix) {
    // Both banners share one position because the Fill methods switch on exactly one of them. The
    // fail title is fixed, while the success banner is returned empty for the caller to fill.
    engine::GameObject* fail =
        engine::CreateUiElement(group, prefix + "FailGroup", {0.0f, 270.0f}, LINE_SIZE);
    engine::CreateUiLabel(*fail, prefix + "FailTitle", "Defeated", 76.0f, FAIL_COLOR, {}, LINE_SIZE, true);
    engine::GameObject* success =
        engine::CreateUiElement(group, prefix + "SuccessGroup", {0.0f, 270.0f}, LINE_SIZE);
    return {fail, success};
}

// The prefix goes into every element name, which keeps the dungeon and boss copies apart in the
// same panel.
EndGamePopup::EventElements EventGroup(engine::GameObject& panel, const std::string& prefix) {
    EndGamePopup::EventElements e;
    e.Group = RunGroup(panel, prefix + "Group");
    auto [fail, success] = Banners(*e.Group, prefix);
    engine::CreateUiLabel(*success, prefix + "SuccessTitle", "Victory", 76.0f, SUCCESS_COLOR, {}, LINE_SIZE,
                          true);
    e.FailGroup = fail;
    e.SuccessGroup = success;
    // The three texts start empty and are written by FillEvent, at heights 150, 20 and -100 below
    // the banner at 270.
    e.InfoText = engine::CreateUiLabel(*e.Group, prefix + "InfoText", "", 58.0f, TEXT_COLOR, {0.0f, 150.0f},
                                       LINE_SIZE);
    e.PotionRewardText = engine::CreateUiLabel(*e.Group, prefix + "PotionRewardText", "", 58.0f, TEXT_COLOR,
                                               {0.0f, 20.0f}, LINE_SIZE, true);
    e.GemText = engine::CreateUiLabel(*e.Group, prefix + "GemText", "", 58.0f, TEXT_COLOR, {0.0f, -100.0f},
                                      LINE_SIZE, true);
    return e;
}

}  // namespace

// The builder creates the elements first and adds the popup component last, when there are
// pointers to hand to it.
engine::Prefab EndGamePopup::Template() {
    return {
        "EndGamePopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* canvasGroup = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();

            engine::GameObject* defaultGroup = RunGroup(*panel, "DefaultGroup");
            auto [defaultFail, defaultSuccess] = Banners(*defaultGroup, "Default");
            // Placed inside the success banner, so it disappears with the banner after a failed
            // run. This is why FillDefault sets its text only on success.
            engine::UiText* episode = engine::CreateUiLabel(*defaultSuccess, "EpisodeText", "", 70.0f,
                                                            SUCCESS_COLOR, {}, LINE_SIZE, true);
            engine::UiText* level = engine::CreateUiLabel(*defaultGroup, "EndLevelText", "", 60.0f,
                                                          TEXT_COLOR, {0.0f, 150.0f}, LINE_SIZE, true);
            engine::UiText* highest = engine::CreateUiLabel(*defaultGroup, "HighestLevelText", "", 48.0f,
                                                            TEXT_COLOR, {0.0f, 50.0f}, LINE_SIZE);
            engine::UiText* crown = engine::CreateUiLabel(*defaultGroup, "CrownRewardText", "", 64.0f,
                                                          TEXT_COLOR, {0.0f, -80.0f}, LINE_SIZE, true);

            EventElements dungeon = EventGroup(*panel, "Dungeon");
            EventElements boss = EventGroup(*panel, "Boss");

            engine::GameObject* tournament = RunGroup(*panel, "TournamentGroup");
            engine::UiText* wave = engine::CreateUiLabel(*tournament, "WaveText", "", 70.0f, TEXT_COLOR,
                                                         {0.0f, 200.0f}, LINE_SIZE, true);
            engine::UiText* highestWave = engine::CreateUiLabel(*tournament, "HighestWaveText", "", 52.0f,
                                                                TEXT_COLOR, {0.0f, 80.0f}, LINE_SIZE);

            // The button has no caption of its own. Its two children carry the looks, and
            // ShowRewardedButton shows one or the other.
            engine::UiButton* rewarded =
                engine::CreateUiButton(*panel, "RewardedButton", "", 44.0f, REWARDED_COLOR, TEXT_COLOR,
                                       {0.0f, -290.0f}, BUTTON_SIZE);
            engine::GameObject* loadedLook =
                &engine::CreateUiLabel(rewarded->Object(), "RewardedLoaded", "AD x2", 48.0f, TEXT_COLOR, {},
                                       BUTTON_SIZE, true)
                     ->Object();
            // This panel has the button's full size and covers its colour while no advert is
            // ready.
            engine::GameObject* loadingLook =
                &engine::CreateUiPanel(rewarded->Object(), "RewardedLoading", LOADING_COLOR, {}, BUTTON_SIZE)
                     ->Object();
            engine::CreateUiLabel(*loadingLook, "RewardedLoadingText", "Loading...", 40.0f, TEXT_COLOR, {},
                                  BUTTON_SIZE);
            engine::UiButton* home = engine::CreateUiButton(*panel, "HomeButton", "HOME", 52.0f, HOME_COLOR,
                                                            TEXT_COLOR, {0.0f, -440.0f}, BUTTON_SIZE);
            // The texts grow with the run ("Episode 12 Completed", long crown amounts): each stays on
            // its own line instead of wrapping into the one below.
            for (engine::UiText* text : root.GetComponentsInChildren<engine::UiText>(true))
                text->ShrinkToFit = true;

            // Awake subscribes to HomeButton and RewardedButton, so both have to be set before it
            // runs. A new element needs its line here too, or the popup sees null and skips it
            // without a message.
            root.AddComponentWith<EndGamePopup>([&](EndGamePopup& popup) {
                popup.canvasGroup = canvasGroup;
                popup.DefaultGroup = defaultGroup;
                popup.DefaultFailGroup = defaultFail;
                popup.DefaultSuccessGroup = defaultSuccess;
                popup.EpisodeText = episode;
                popup.LevelText = level;
                popup.HighestLevelText = highest;
                popup.CrownRewardText = crown;
                popup.Dungeon = dungeon;
                popup.Boss = boss;
                popup.TournamentGroup = tournament;
                popup.WaveText = wave;
                popup.HighestWaveText = highestWave;
                popup.HomeButton = home;
                popup.RewardedButton = rewarded;
                popup.RewardedLoadedLook = loadedLook;
                popup.RewardedLoadingLook = loadingLook;
            });
        }};
}

}  // namespace game
