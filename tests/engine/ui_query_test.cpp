/*
 * Checks the helpers that let a test address UI by name: FindUi, IsShown, TextOf and PressButton.
 * The fixture puts two screens with equal child names on one canvas and hides the one created
 * first, so a search that stopped at the first name match would return the wrong object.
 * Expectations follow what a player could see or press, which depends on active state, canvas
 * groups and rich text as well as on names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "ui_test_support.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::UiText;

// Adds no rectangle itself; these tests read the text and do not depend on where it lies.
UiText* AddText(Engine& engine, GameObject* parent, const std::string& name, const std::string& text) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* t = o->AddComponent<UiText>();
    t->Text = text;
    return t;
}

// A hidden shop screen and a shown menu, both with a "Close" button and a "Title".
class UiQuery : public ::testing::Test {
protected:
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    // Shop has to be created before Menu, so that its hidden "Close" and "Title" come first in the
    // tree.
    GameObject* shop = uitest::MakeBox(engine, "Shop", canvas, {0, 0, 1080, 1920});
    engine::UiButton* shopClose = uitest::MakeButton(engine, "Close", shop, {0, 0, 100, 100});
    GameObject* menu = uitest::MakeBox(engine, "Menu", canvas, {0, 0, 1080, 1920});
    engine::UiButton* menuClose = uitest::MakeButton(engine, "Close", menu, {0, 0, 100, 100});

    void SetUp() override {
        AddText(engine, shop, "Title", "Shop");
        AddText(engine, menu, "Title", "<b>Level <color=#FFD700>3</color></b>");
        shop->SetActive(false);
    }
};

TEST_F(UiQuery, FindsActiveObjectsEvenBehindAnInactiveNamesake) {
    EXPECT_EQ(engine::FindUi(engine, "Close"), &menuClose->Object());
    EXPECT_EQ(engine::FindUi(engine, "Shop"), nullptr);
    EXPECT_EQ(engine::FindUi(engine, "Nothing"), nullptr);
    // The formatting tags are removed from the result.
    EXPECT_EQ(engine::TextOf(engine, "Title"), "Level 3");
    EXPECT_TRUE(engine::IsShown(engine, "Title"));
    EXPECT_FALSE(engine::IsShown(engine, "Shop"));
}

TEST_F(UiQuery, PressButtonPressesOnlyWhatThePlayerCouldPress) {
    int shopClicks = 0, menuClicks = 0;
    auto a = shopClose->OnClick.Subscribe([&] { ++shopClicks; });
    auto b = menuClose->OnClick.Subscribe([&] { ++menuClicks; });
    engine::LogCapture capture;

    EXPECT_TRUE(engine::PressButton(engine, "Close"));
    EXPECT_EQ(menuClicks, 1);
    EXPECT_EQ(shopClicks, 0);

    EXPECT_FALSE(engine::PressButton(engine, "Title")) << "no button there";
    EXPECT_FALSE(engine::PressButton(engine, "Missing"));
    // The group sits on the menu and blocks the button below it, although the button's own
    // settings are unchanged.
    menu->AddComponent<engine::CanvasGroup>()->Interactable = false;
    EXPECT_FALSE(engine::PressButton(engine, "Close"));
    EXPECT_EQ(menuClicks, 1);
    // One warning for each refused press: Title, Missing and the blocked Close. The successful
    // press logged none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
    EXPECT_TRUE(capture.Contains("Missing"));
    EXPECT_TRUE(capture.Contains("cannot be pressed"));

    // A toggle counts as pressable too. It hangs on the canvas, outside the blocked menu, and the
    // press turns it on.
    auto* toggle = uitest::MakeBox(engine, "Music", canvas, {0, 0, 10, 10})->AddComponent<engine::UiToggle>();
    EXPECT_TRUE(engine::PressButton(engine, "Music"));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(UiQuery, TextOfReadsWhatThePlayerSees) {
    GameObject* field = uitest::MakeBox(engine, "Nickname", menu, {0, 0, 10, 10});
    AddText(engine, field, "Placeholder", "Enter a name");
    // A field returns its own text, not the placeholder below it, and keeps tags as typed
    // characters.
    field->AddComponent<engine::UiInputField>()->SetText("<b>Ada</b>");
    UiText* raw = AddText(engine, menu, "Raw", "<b>as typed</b>");
    raw->RichText = false;
    GameObject* button = uitest::MakeBox(engine, "Buy", menu, {0, 0, 10, 10});
    GameObject* inner = engine.CreateObject("Inner", button);
    // The text is two levels below the button, so the search must go deeper than direct children.
    // The sprite tag yields no characters, which leaves the leading space.
    AddText(engine, inner, "Price", "<sprite=0> 250");
    AddText(engine, button, "Hidden", "not this")->Object().SetActive(false);

    EXPECT_EQ(engine::TextOf(engine, "Nickname"), "<b>Ada</b>");
    EXPECT_EQ(engine::TextOf(engine, "Raw"), "<b>as typed</b>");
    EXPECT_EQ(engine::TextOf(engine, "Buy"), " 250");
    // Several texts lie below the menu by now; the result is the title, which was created first.
    EXPECT_EQ(engine::TextOf(engine, "Menu"), "Level 3");
    // An object without text and a missing object both give an empty string, so the result cannot
    // tell them apart.
    EXPECT_EQ(engine::TextOf(engine, "Close"), "");
    EXPECT_EQ(engine::TextOf(engine, "Missing"), "");
}

TEST_F(UiQuery, FadedOutIsNotShown) {
    auto* group = menu->AddComponent<engine::CanvasGroup>();
    // The title stays active; the alpha of a group above it is enough to hide it, and 0.3 is
    // enough to show it.
    group->Alpha = 0.0f;
    EXPECT_FALSE(engine::IsShown(engine, "Title"));
    group->Alpha = 0.3f;
    EXPECT_TRUE(engine::IsShown(engine, "Title"));
}

}  // namespace
