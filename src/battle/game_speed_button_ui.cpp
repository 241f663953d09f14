/*
 * Runs the battle's speed button, from building its elements to choosing the multiplier passed to
 * the economy controller. Create assembles the hidden looks, Awake hooks up the taps, and Start
 * finds the controllers, restores saved advert time and sets the first speed. After that, taps,
 * advert results and the per-frame countdown change the toggles, remainingTime or isAdLoaded.
 * DecideState derives the button state from those fields and redraws through Show, while
 * ChosenSpeed turns them into a speed. A field therefore has to be changed before either is
 * called.
 */
#include "battle/game_speed_button_ui.h"

#include <string>

#include "battle/game_controller.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/util.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/advert_source.h"
#include "shell/controller_manager.h"

namespace game {

void GameSpeedButtonUI::Awake() {
    if (RewardedButton)
        buttonClicks += RewardedButton->OnClick.Subscribe([this] { OnRewardedButtonClicked(); });
    if (ActiveButton) buttonClicks += ActiveButton->OnClick.Subscribe([this] { OnPauseButtonClicked(); });
    if (BoughtButton) buttonClicks += BoughtButton->OnClick.Subscribe([this] { OnPauseButtonClicked(); });
}

// Any controller may be absent: without a user controller nothing counts as bought and the run
// count reads 0, and without an economy controller speed changes are dropped.
void GameSpeedButtonUI::Start() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        configController = registry->ConfigController;
    }
    gameController = GameController::Instance;
    if (gameController) economyController = gameController->EconomyController;
    if (AdvertSource* adverts = AdvertSource::Instance) {
        rewardedLoaded = adverts->OnRewardedAdLoaded.Subscribe([this] {
            isAdLoaded = true;
            DecideState();
        });
    }
    stateChanged = GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    // A state entered before the subscription would go unnoticed, so the current one is fed in by
    // hand; a button started during a pause must not count advert time down.
    if (gameController) OnStateChanged(gameController->CurrentState());
    // Covers an advert that finished loading before the subscription above.
    isAdLoaded = AdvertSource::RewardedReady();

    // An owner of both purchases starts at the top step, x3.0, so the first tap on the toggle
    // wraps round to x1.0.
    if (BoughtBoth()) {
        speed3State = Speed3State::Faster;
        SetGameSpeed(BOUGHT_X3_SPEED);
    } else if (BoughtFirst()) {
        isSlowedDown = false;
        SetGameSpeed(BOUGHT_SPEED);
    }
    // Picks up advert time left from earlier. Purchase owners load it too: their countdown runs on
    // in Update although their speed does not come from it.
    if (userController && userController->GetGameSpeedRemainingTime() > 0) {
        remainingTime = static_cast<float>(userController->GetGameSpeedRemainingTime());
        // A purchase owner keeps the purchase's speed: the advert speed is never above it.
        if (!BoughtFirst()) SetGameSpeed(ADVERT_SPEED);
    }
    DecideState();
}

// The click, advert and state handlers capture this, so they are released before the component
// goes away.
void GameSpeedButtonUI::OnDestroy() {
    buttonClicks.Clear();
    rewardedLoaded.Unsubscribe();
    stateChanged.Unsubscribe();
    advert.Cancel();
}

bool GameSpeedButtonUI::BoughtFirst() const {
    return userController && userController->IsGameSpeedBought();
}

// The x3 purchase counts only on top of the first one. BoughtFirst also guarantees that
// userController is not null for the second call.
bool GameSpeedButtonUI::BoughtBoth() const {
    return BoughtFirst() && userController->IsGameSpeedX3Bought();
}

int GameSpeedButtonUI::RunCount() const {
    return userController ? userController->GetRunCount() : 0;
}

// Takes the first match in order of precedence: both purchases, the first purchase, advert time,
// early runs, advert readiness. With no purchase, a run count of 1 and 20 seconds left, the state
// is Active, because time is tested before the run count. When the time is gone the same player
// gets Disabled, as 1 <= FIRST_RUNS. From run count 2 on, isAdLoaded picks Loaded or Loading.
void GameSpeedButtonUI::DecideState() {
    if (BoughtBoth()) {
        gameSpeedButtonState = GameSpeedButtonState::BoughtX3;
    } else if (BoughtFirst()) {
        gameSpeedButtonState = GameSpeedButtonState::Bought;
    } else if (remainingTime > 0.0f) {
        gameSpeedButtonState = GameSpeedButtonState::Active;
    } else if (RunCount() <= FIRST_RUNS) {
        gameSpeedButtonState = GameSpeedButtonState::Disabled;
    } else {
        gameSpeedButtonState = isAdLoaded ? GameSpeedButtonState::Loaded : GameSpeedButtonState::Loading;
    }
    if (IsCreativeMode) gameSpeedButtonState = GameSpeedButtonState::Disabled;
    Show();
}

// Disabled matches none of the groups, so without a purchase that state leaves the whole button
// invisible.
void GameSpeedButtonUI::Show() {
    const GameSpeedButtonState state = gameSpeedButtonState;
    if (LoadingGroup) LoadingGroup->SetActive(state == GameSpeedButtonState::Loading);
    if (LoadedGroup) LoadedGroup->SetActive(state == GameSpeedButtonState::Loaded);
    if (ActiveGroup) ActiveGroup->SetActive(state == GameSpeedButtonState::Active);
    if (BoughtGroup) BoughtGroup->SetActive(BoughtFirst());

    bool fast = false;
    bool slowed = false;
    if (BoughtBoth()) {
        fast = speed3State == Speed3State::Default;
        slowed = !fast;
        if (BoughtText) {
            BoughtText->Text = speed3State == Speed3State::Faster ? "x3.0"
                               : speed3State == Speed3State::Fast ? "x1.5"
                                                                  : "x1.0";
        }
    } else if (BoughtFirst()) {
        fast = !isSlowedDown;
        slowed = isSlowedDown;
        if (BoughtText) BoughtText->Text = isSlowedDown ? "x1.0" : "x1.5";
    } else if (state == GameSpeedButtonState::Active) {
        // Advert time shares isSlowedDown with the single purchase. Its text is not set here
        // because Update rewrites it together with the clock.
        fast = !isSlowedDown;
        slowed = isSlowedDown;
    }
    if (FastImage) FastImage->SetActive(fast);
    if (SlowedImage) SlowedImage->SetActive(slowed);
}

// Works out the multiplier without applying it, in the same precedence as DecideState. With both
// purchases only speed3State counts and isSlowedDown is ignored. Advert time does not stack with a
// purchase: one purchase plus 100 seconds of advert time gives 1.5, not 2.25.
float GameSpeedButtonUI::ChosenSpeed() const {
    if (BoughtBoth()) {
        switch (speed3State) {
            case Speed3State::Default:
                return 1.0f;
            case Speed3State::Fast:
                return BOUGHT_SPEED;
            case Speed3State::Faster:
                return BOUGHT_X3_SPEED;
        }
    }
    if (BoughtFirst()) return isSlowedDown ? 1.0f : BOUGHT_SPEED;
    if (remainingTime > 0.0f) return isSlowedDown ? 1.0f : ADVERT_SPEED;
    return 1.0f;
}

void GameSpeedButtonUI::SetGameSpeed(float speed) {
    if (economyController) economyController->SetGameSpeed(speed);
}

void GameSpeedButtonUI::PauseGame(bool paused) {
    if (!gameController) return;
    // An advert closing after the run ended must not bring the run back to Playing.
    const GameState state = gameController->CurrentState();
    // Pausing passes only from Playing and resuming only from Paused, so a close that arrives in
    // EndGame stops here.
    if (paused ? state != GameState::Playing : state != GameState::Paused) return;
    gameController->PauseGame(paused);
}

// Update reads this flag to hold the advert countdown, so the end of a run stops the clock just as
// a pause does. Other states leave the flag as it was.
void GameSpeedButtonUI::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Playing:
            isGamePaused = false;
            break;
        case GameState::Paused:
        case GameState::EndGame:
            isGamePaused = true;
            break;
        default:
            break;
    }
}

// Steps the speed; neither branch pauses the battle. With both purchases the taps cycle x1.0,
// x1.5, x3.0 and back to x1.0, otherwise they flip between x1.0 and x1.5.
void GameSpeedButtonUI::OnPauseButtonClicked() {
    if (BoughtBoth()) {
        switch (speed3State) {
            case Speed3State::Default:
                speed3State = Speed3State::Fast;
                break;
            case Speed3State::Fast:
                speed3State = Speed3State::Faster;
                break;
            case Speed3State::Faster:
                speed3State = Speed3State::Default;
                break;
        }
    } else {
        isSlowedDown = !isSlowedDown;
    }
    // The toggle has already moved, so ChosenSpeed gives the new step and DecideState writes the
    // matching text.
    SetGameSpeed(ChosenSpeed());
    DecideState();
}

void GameSpeedButtonUI::OnRewardedButtonClicked() {
    AdvertSource* adverts = AdvertSource::Instance;
    // One advert at a time: a second tap while one is showing is ignored.
    if (!adverts || advert.IsWatching()) return;
    // An interstitial in place of the missing rewarded advert counts as watched once it opens.
    const bool rewardedReady = adverts->IsRewardedVideoLoaded();
    if (!rewardedReady && !adverts->IsInterstitialLoaded()) return;
    // Pauses only after both early returns, so a tap that finds no advert leaves the battle
    // running. OnAdvertClosed undoes the pause.
    PauseGame(true);
    const auto closed = [this](bool rewarded) { OnAdvertClosed(rewarded); };
    if (rewardedReady) {
        advert.ShowRewarded(RewardedType::GameSpeed, closed);
    } else {
        advert.ShowInterstitial(closed);
    }
}

void GameSpeedButtonUI::OnAdvertClosed(bool rewarded) {
    // Resumes whether or not the reward was earned.
    PauseGame(false);
    isAdLoaded = AdvertSource::RewardedReady();
    if (rewarded) {
        // The new time replaces the old value instead of adding to it. Without a config controller
        // it is 300 seconds, five minutes.
        remainingTime = configController ? configController->RewardedGameSpeedDuration : 300.0f;
        if (userController) userController->SetGameSpeedRemainingTime(static_cast<int>(remainingTime));
        // Clears an earlier slow-down so the reward is felt at once; left set, ChosenSpeed would
        // still return 1.0 for a player without purchases.
        isSlowedDown = false;
        SetGameSpeed(ChosenSpeed());
    }
    // Needed after an unrewarded close as well, since the refreshed isAdLoaded may turn Loaded
    // back into Loading.
    DecideState();
}

void GameSpeedButtonUI::Update() {
    // Asked only while no advert is known to be ready. A yes turns Loading into Loaded, which
    // offers the interstitial that OnRewardedButtonClicked can fall back on.
    if (!isAdLoaded && AdvertSource::CanSubstituteInterstitial(engine::Time::RealTime())) {
        isAdLoaded = true;
        DecideState();
    }
    if (remainingTime > 0.0f) {
        // Stores whole seconds by truncation: 42.7 left is saved as 42. In the last second the
        // record already holds 0 while the local float still runs.
        if (userController) userController->SetGameSpeedRemainingTime(static_cast<int>(remainingTime));
        const int shown =
            userController ? userController->GetGameSpeedRemainingTime() : static_cast<int>(remainingTime);
        if (ActiveText) {
            ActiveText->Text =
                std::string(isSlowedDown ? "<color=white>x1</color>\r\n" : "<color=white>x1.5</color>\r\n") +
                "<size=34>" + Util::GetMinutesSecondsFromSecondsShort(shown) + "</size>";
        }
        // Unscaled time keeps the reward's length independent of the speed it buys: 300 seconds
        // last 300 real seconds at x1.5, not 200.
        if (!isGamePaused) remainingTime -= engine::Time::UnscaledDeltaTime();
        if (remainingTime <= 0.0f) {
            // Drops the last frame's overshoot: 0.010 left minus a 0.016 frame would otherwise
            // leave -0.006 for RemainingTime to report.
            remainingTime = 0.0f;
            if (userController) userController->SetGameSpeedRemainingTime(0);
            // Back to what the purchases give: normal speed without them.
            SetGameSpeed(ChosenSpeed());
            DecideState();
        }
    } else if (gameSpeedButtonState == GameSpeedButtonState::Active) {
        DecideState();
    }
}

namespace {

constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color LOADING_COLOR{0.35f, 0.37f, 0.42f, 1.0f};
constexpr engine::Color LOADED_COLOR{0.95f, 0.62f, 0.18f, 1.0f};
constexpr engine::Color ACTIVE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color BOUGHT_COLOR{0.30f, 0.50f, 0.90f, 1.0f};
constexpr engine::Color IMAGE_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
// Shared by the root, the groups and their buttons, so one look replaces another in place.
constexpr engine::Vec2 BUTTON_SIZE{180.0f, 140.0f};
constexpr engine::Vec2 IMAGE_SIZE{44.0f, 44.0f};

}  // namespace

// Builds all four looks up front as overlapping children of one root, and Show only switches them
// on and off. The two images are created last so that they are drawn over the groups.
GameSpeedButtonUI* GameSpeedButtonUI::Create(engine::GameObject& parent, engine::Vec2 position) {
    engine::GameObject* root = engine::CreateUiElement(parent, "GameSpeedButton", position, BUTTON_SIZE);

    engine::GameObject* loading = engine::CreateUiElement(*root, "GameSpeedLoading", {}, BUTTON_SIZE);
    engine::UiButton* waiting = engine::CreateUiButton(*loading, "GameSpeedLoadingButton", "x1.5 ...", 34.0f,
                                                       LOADING_COLOR, TEXT_COLOR, {}, BUTTON_SIZE);
    waiting->Interactable = false;

    engine::GameObject* loaded = engine::CreateUiElement(*root, "GameSpeedLoaded", {}, BUTTON_SIZE);
    engine::UiButton* rewarded = engine::CreateUiButton(*loaded, "GameSpeedRewardedButton", "AD x1.5", 34.0f,
                                                        LOADED_COLOR, TEXT_COLOR, {}, BUTTON_SIZE);

    engine::GameObject* active = engine::CreateUiElement(*root, "GameSpeedActive", {}, BUTTON_SIZE);
    // The button's own caption stays empty; the label above it carries the text that Update
    // rewrites.
    engine::UiButton* activeButton = engine::CreateUiButton(*active, "GameSpeedActiveButton", "", 30.0f,
                                                            ACTIVE_COLOR, TEXT_COLOR, {}, BUTTON_SIZE);
    engine::UiText* activeText = engine::CreateUiLabel(*active, "GameSpeedActiveText", "", 40.0f, TEXT_COLOR,
                                                       {0.0f, -6.0f}, BUTTON_SIZE, true);

    engine::GameObject* bought = engine::CreateUiElement(*root, "GameSpeedBought", {}, BUTTON_SIZE);
    engine::UiButton* boughtButton = engine::CreateUiButton(*bought, "GameSpeedBoughtButton", "", 30.0f,
                                                            BOUGHT_COLOR, TEXT_COLOR, {}, BUTTON_SIZE);
    engine::UiText* boughtText = engine::CreateUiLabel(*bought, "GameSpeedBoughtText", "", 44.0f, TEXT_COLOR,
                                                       {0.0f, -14.0f}, BUTTON_SIZE, true);

    // Both images can share one spot because Show turns on at most one of them.
    const engine::Vec2 imagePosition{0.0f, 40.0f};
    engine::UiImage* fast = engine::CreateUiPanel(*root, "GameSpeedFastImage", IMAGE_COLOR, imagePosition,
                                                  IMAGE_SIZE, engine::ImageShape::RoundedRectangle);
    engine::UiImage* slowed = engine::CreateUiPanel(*root, "GameSpeedSlowedImage", IMAGE_COLOR, imagePosition,
                                                    IMAGE_SIZE, engine::ImageShape::Circle);
    // The images and labels lie over the buttons and would catch their taps if they were raycast
    // targets.
    fast->RaycastTarget = slowed->RaycastTarget = false;
    activeText->RaycastTarget = boughtText->RaycastTarget = false;

    // The fields are filled through the initialiser because Awake subscribes to the buttons and
    // skips those that are null.
    auto* ui = root->AddComponentWith<GameSpeedButtonUI>([&](GameSpeedButtonUI& b) {
        b.LoadingGroup = loading;
        b.LoadedGroup = loaded;
        b.ActiveGroup = active;
        b.BoughtGroup = bought;
        b.FastImage = &fast->Object();
        b.SlowedImage = &slowed->Object();
        b.ActiveText = activeText;
        b.BoughtText = boughtText;
        b.RewardedButton = rewarded;
        b.ActiveButton = activeButton;
        b.BoughtButton = boughtButton;
    });
    // Hidden until the first decision in Start.
    loading->SetActive(false);
    loaded->SetActive(false);
    active->SetActive(false);
    bought->SetActive(false);
    fast->Object().SetActive(false);
    slowed->Object().SetActive(false);
    return ui;
}

}  // namespace game
