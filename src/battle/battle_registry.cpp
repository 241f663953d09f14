/*
 * Builds the object tree that holds the app-wide controllers and hands each one to the registry
 * component at its root. The order matters in places: the root comes first as parent of the rest,
 * the popup controller exists before its templates are assigned, and the network controller is
 * initialised last. The two canvas helpers serve this tree and are open to other callers too.
 */
#include "battle/battle_registry.h"

#include "analytics/analytics_controller.h"
#include "battle/end_game_popup.h"
#include "battle/episode_popup.h"
#include "battle/game_content.h"
#include "battle/resume_popup.h"
#include "battle/roster/unit_popup.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/tier_popup.h"
#include "economy/config_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "online/badge_popup.h"
#include "online/cloud_save_found_popup.h"
#include "online/cloud_save_popup.h"
#include "online/cloud_save_warning_popup.h"
#include "online/event_join_popup.h"
#include "online/functions_controller.h"
#include "online/network_controller.h"
#include "online/nickname_popup.h"
#include "online/tournament_claim_popup.h"
#include "online/tournament_join_popup.h"
#include "online/tournament_popup.h"
#include "profile/user_controller.h"
#include "progression/card_help_popup.h"
#include "progression/card_info_popup.h"
#include "progression/card_new_popup.h"
#include "progression/workshop_help_popup.h"
#include "progression/workshop_information_popup.h"
#include "shell/controller_manager.h"
#include "shell/device_services.h"
#include "shell/launch_options.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"

namespace game {

engine::GameObject* CreateCanvas(engine::Engine& engine, const char* name, int sortingOrder,
                                 engine::GameObject* parent) {
    engine::GameObject* canvas = engine.CreateObject(name, parent);
    // The object gets its canvas and a stretched rectangle together, so children that stretch to
    // their parent have a full-size area to fill.
    canvas->AddComponent<engine::UiCanvas>()->SortingOrder = sortingOrder;
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    return canvas;
}

engine::UiImage* CreateFullScreenImage(engine::Engine& engine, const char* name, engine::GameObject* parent,
                                       engine::Color color) {
    engine::GameObject* object = engine.CreateObject(name, parent);
    // Stretching is relative to the parent's rectangle, so the parent should itself cover the
    // screen, as an object from CreateCanvas does.
    object->AddComponent<engine::UiRect>()->StretchToParent();
    auto* image = object->AddComponent<engine::UiImage>();
    image->Color = color;
    return image;
}

engine::GameObject* CreateBattleRegistry(engine::Engine& engine) {
    engine::GameObject* root = engine.CreateObject("ControllerManager");
    auto* registry = root->AddComponent<ControllerManager>();
    // The component marks itself destroyed when it is surplus. The root is then returned without
    // controllers under it, so a caller can't take the returned object as proof of a filled
    // registry.
    if (registry->IsDestroyed()) return root;  // a registry already serves this process

    registry->AnalyticsController =
        engine.CreateObject("AnalyticsController", root)->AddComponent<AnalyticsController>();
    registry->UserController = engine.CreateObject("UserController", root)->AddComponent<UserController>();
    registry->ConfigController = engine.CreateObject("ConfigController", root)
                                     ->AddComponentWith<ConfigController>([](ConfigController& config) {
                                         // DefaultsFile is only set when the launch names a
                                         // content folder; otherwise the controller keeps the
                                         // value it was created with.
                                         const auto& contentDir = LaunchOptions::Current().contentDir;
                                         if (!contentDir.empty())
                                             config.DefaultsFile =
                                                 contentDir / ConfigController::DEFAULTS_FILE;
                                     });

    // Its layer of 1000 lies over the popups' 100, so a fade also covers an open popup.
    engine::GameObject* fadeCanvas = CreateCanvas(engine, "SceneLoadingController", FADE_CANVAS_ORDER, root);
    auto* loader = fadeCanvas->AddComponent<SceneLoadingController>();
    // The image takes the loader's own darkColor, which is why the loader component is added
    // before the image is made.
    loader->DarkImage = CreateFullScreenImage(engine, "SceneFade", fadeCanvas, loader->darkColor);
    // The image starts inactive, or it would cover the screen before any scene change.
    loader->DarkImage->Object().SetActive(false);
    registry->SceneLoadingController = loader;

    // One call adds the device controllers to the root itself rather than to child objects, and
    // returns pointers to them for the registry to keep.
    const DeviceServices devices = AddDeviceServices(*root);
    registry->AudioController = devices.AudioController;
    registry->VibrationController = devices.VibrationController;
    registry->NotificationController = devices.NotificationController;
    registry->CountryFlagController = devices.CountryFlagController;

    // The result is dereferenced at once, so Create must return a controller here.
    PWPopupController& popups = *PWPopupController::Create(*root, POPUP_CANVAS_ORDER);
    // Each slot receives what its popup class's Template() returns. A new popup needs its slot
    // filled here as well, or this function leaves that slot as the controller created it.
    popups.EndGamePopup = EndGamePopup::Template();
    popups.ResumePopup = ResumePopup::Template();
    popups.EpisodePopup = EpisodePopup::Template();
    popups.TierPopup = TierPopup::Template();
    popups.UnitPopup = UnitPopup::Template();
    popups.UnlockBallPopup = UnlockUnitPopup::Template();
    popups.NewCardPopup = NewCardPopup::Template();
    popups.CardInfoPopup = CardInfoPopup::Template();
    popups.CardHelpPopup = CardHelpPopup::Template();
    popups.WorkshopInformationPopup = WorkshopInformationPopup::Template();
    popups.WorkshopHelpPopup = WorkshopHelpPopup::Template();
    popups.CloudSaveFoundPopup = CloudSaveFoundPopup::Template();
    popups.NicknamePopup = NicknamePopup::Template();
    popups.BadgePopup = BadgePopup::Template();
    popups.CloudSavePopup = CloudSavePopup::Template();
    popups.CloudSaveWarningPopup = CloudSaveWarningPopup::Template();
    popups.TournamentJoinPopup = TournamentJoinPopup::Template();
    popups.TournamentPopup = TournamentPopup::Template();
    popups.TournamentClaimPopup = TournamentClaimPopup::Template();
    popups.EventJoinPopup = EventJoinPopup::Template();
    registry->PopupController = &popups;

    // The online clients talk to the backend the launch names; without one every request fails at once.
    const std::string& backendUrl = LaunchOptions::Current().backendUrl;
    // The callback captures by reference, so it must run while this function's locals are alive.
    // NetworkController and FunctionsController get the same address and so talk to the same
    // backend.
    registry->NetworkController = engine.CreateObject("NetworkController", root)
                                      ->AddComponentWith<NetworkController>(
                                          [&](NetworkController& network) { network.BaseUrl = backendUrl; });
    registry->FunctionsController =
        engine.CreateObject("FunctionsController", root)
            ->AddComponentWith<FunctionsController>(
                [&](FunctionsController& functions) { functions.BaseUrl = backendUrl; });

    registry->GameResources = engine.CreateObject("GameResources", root)->AddComponent<GameResources>();
    // The catalogue may not be loaded yet, in which case GameResources is still registered but
    // gets no catalogue from here.
    if (const Catalogue* catalogue = GameContent::LoadedCatalogue()) {
        std::string error;
        registry->GameResources->SetCatalogue(*catalogue, error);
    }
    // By now the address is set and the registry's other fields above are filled, so anything Init
    // looks up there can be found. Keep new controllers above this call.
    registry->NetworkController->Init();
    return root;
}

}  // namespace game
