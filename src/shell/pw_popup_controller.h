#pragma once

#include <cstdint>
#include <functional>

#include "engine/game_object.h"
#include "shell/popup_controller.h"

namespace game {

// Declared with the catalogue (economy/catalogue_types.h), above the shell; openers only pass it on.
enum class EventTypeEnum : std::int32_t;

// What the event join popup is told before it opens: which event. The opener writes it without knowing
// the popup's class.
class EventJoinTarget {
public:
    virtual ~EventJoinTarget() = default;
    EventTypeEnum EventType{};
};

// The game's popup opener: one template per popup kind and one opening operation per kind. Every
// operation closes the active popup first; onComplete runs when the new popup closes.
class PWPopupController : public PopupController {
public:
    // Templates, empty until the popup they describe exists.
    engine::Prefab UnlockBallPopup;
    engine::Prefab EndGamePopup;
    engine::Prefab ResumePopup;
    engine::Prefab UnitPopup;
    engine::Prefab WorkshopInformationPopup;
    engine::Prefab SettingsPopup;
    engine::Prefab NewCardPopup;
    engine::Prefab EpisodePopup;
    engine::Prefab CardInfoPopup;
    engine::Prefab OfferPopup;
    engine::Prefab WorkshopHelpPopup;
    engine::Prefab CardHelpPopup;
    engine::Prefab DailyTaskPopup;
    engine::Prefab MenuSettingsPopup;
    engine::Prefab EventJoinPopup;
    engine::Prefab CreativeUnitSelectPopup;
    engine::Prefab CreativeUnitsSelectPopup;
    engine::Prefab CloudSavePopup;
    engine::Prefab CloudSaveFoundPopup;
    engine::Prefab TournamentJoinPopup;
    engine::Prefab TournamentPopup;
    engine::Prefab TournamentClaimPopup;
    engine::Prefab NicknamePopup;
    engine::Prefab CloudSaveWarningPopup;
    engine::Prefab TierPopup;
    engine::Prefab BattlePassBuyPopup;
    engine::Prefab CrownMultiplierPopup;
    engine::Prefab BundlePopup;
    engine::Prefab BadgePopup;

    // The controller on a canvas of its own under `parent`, drawn at `sortingOrder`, with its dark overlay
    // (transparent and hidden until a popup opens). The templates are the caller's to set.
    static PWPopupController* Create(engine::GameObject& parent, int sortingOrder);

    // Any popup that needs nothing written into it before Init.
    void ShowPopup(const engine::Prefab& popupTemplate, std::function<void()> onComplete = {});

    void ShowUnlockBallPopup(std::function<void()> onComplete = {});
    void ShowOfferPopup(std::function<void()> onComplete = {});
    void ShowEndGamePopup(bool isEpisodeCompleted, std::function<void()> onComplete = {});
    void ShowTournamentPopup(std::function<void()> onComplete = {});
    void ShowTournamentJoinPopup(std::function<void()> onComplete = {});
    void ShowBattlePassBuyPopup(std::function<void()> onComplete = {});
    void ShowCrownMultiplierPopup(std::function<void()> onComplete = {});
    void ShowBadgePopup(std::function<void()> onComplete = {});
    void ShowEventJoinPopup(EventTypeEnum type, std::function<void()> onComplete = {});
    // The openers that write a value (card, workshop data, unit, join flag, sync answer, bundle) arrive
    // with their popups.
};

}  // namespace game
