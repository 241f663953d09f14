#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup.h"
#include "shell/pw_popup_controller.h"
#include "support/game_statics.h"

namespace progression_test {

// The menu's world as far as the progression pages see it: a registry with the player, the remote
// settings' defaults, the shipped catalogue and the popup controller, and a menu economy. A test builds
// the page it looks at under Page() and sets the popup templates it opens on Popups().
class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine->CreateObject("ControllerManager");
        registry = root->AddComponent<game::ControllerManager>();
        registry->UserController =
            engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
        registry->ConfigController =
            engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
        registry->GameResources =
            engine->CreateObject("GameResources", root)->AddComponent<game::GameResources>();
        std::string error;
        ASSERT_TRUE(game::GameResources::LoadCatalogue(BRASSMOOR_SOURCE_DIR "/data", catalogue, error))
            << error;
        ASSERT_TRUE(registry->GameResources->SetCatalogue(catalogue, error)) << error;

        registry->PopupController = game::PWPopupController::Create(*root, 100);
        User().InitUser();
        menuCanvas = Canvas("MenuCanvas", 0, nullptr);
        page = engine->CreateObject("Page", menuCanvas);
        page->AddComponent<engine::UiRect>()->StretchToParent();
    }
    void TearDown() override {
        engine.reset();
        test::ResetGameStatics();
    }

    game::UserController& User() { return *registry->UserController; }
    game::ConfigController& Config() { return *registry->ConfigController; }
    game::GameResources& Resources() { return *registry->GameResources; }
    game::PWPopupController& Popups() { return *registry->PopupController; }
    engine::GameObject& Page() { return *page; }
    game::Popup* ActivePopup() { return Popups().ActivePopup(); }

    // The menu scene's economy, made on first use.
    game::EconomyController& Economy() {
        if (economy == nullptr)
            economy = engine->CreateObject("EconomyController")->AddComponent<game::EconomyController>();
        return *economy;
    }

    // The text as written, inline picture tags and all, and its colour; only shown objects count.
    std::string Text(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        const auto* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        return text ? text->Text : "<no text " + name + ">";
    }
    engine::Color ColorOf(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        const auto* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        return text ? text->Color : engine::Color{};
    }

    // Lets popups finish their open and close animations (they run in real time).
    void Settle(double seconds = 1.0) { engine->Advance(seconds); }

    std::unique_ptr<engine::Engine> engine;
    game::ControllerManager* registry = nullptr;
    game::Catalogue catalogue;

private:
    engine::GameObject* Canvas(const char* name, int order, engine::GameObject* parent) {
        engine::GameObject* canvas = engine->CreateObject(name, parent);
        canvas->AddComponent<engine::UiCanvas>()->SortingOrder = order;
        canvas->AddComponent<engine::UiRect>()->StretchToParent();
        return canvas;
    }

    engine::GameObject* menuCanvas = nullptr;
    engine::GameObject* page = nullptr;
    game::EconomyController* economy = nullptr;
};

}  // namespace progression_test
