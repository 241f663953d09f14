/*
 * Follows the path from the menu settings to the sign-up form and presses its terms button,
 * checking that the address opened is the one held in GameSettings. The app's controllers are
 * built for real, and UrlOpener's record of opened addresses is what the test reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/app_scenes.h"
#include "app/game_settings.h"
#include "engine/engine.h"
#include "engine/ui/ui_query.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "support/game_statics.h"

namespace {

// The account popup sits below the app, so the app hands it the operator's terms address.
TEST(CloudSaveTerms, TheAccountPopupOpensTheTermsAddressOfTheSettings) {
    test::ResetGameStatics();
    {
        // The inner scope destroys the engine and what it owns before the statics are reset below.
        auto engine = std::make_unique<engine::Engine>();
        game::CreateControllerRegistry(*engine);
        game::ControllerManager::Instance->UserController->InitUser();
        engine->Step();
        game::GameSettings::Get().TermsUrl = "https://terms.test/read-me";

        game::PWPopupController& popups = *game::ControllerManager::Instance->PopupController;
        popups.ShowPopup(popups.MenuSettingsPopup);
        engine->Advance(0.3);
        ASSERT_TRUE(engine::PressButton(*engine, "CloudSaveButton"));
        engine->Advance(0.3);
        ASSERT_TRUE(engine::PressButton(*engine, "SwitchToSignUpButton"));
        ASSERT_TRUE(engine::PressButton(*engine, "TermsOfServiceButton"));
        // Asserted, not just expected, because the next line indexes the first entry.
        ASSERT_EQ(platform::UrlOpener::Opened().size(), 1u);
        EXPECT_EQ(platform::UrlOpener::Opened()[0], "https://terms.test/read-me");
    }
    game::GameSettings::Reset();
    test::ResetGameStatics();
}

}  // namespace
