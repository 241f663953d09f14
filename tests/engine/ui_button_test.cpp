/*
 * Builds a small menu and sends presses to its button and toggle through code, checking which
 * events are raised and when a press is refused. Each test makes its own Menu, and ButtonLog
 * collects one letter per event, d for down, u for up and c for click, so order and number can be
 * compared as a string. Whether a press is accepted depends on the control itself, its objects up
 * the hierarchy and the enabled CanvasGroups among them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_toggle.h"
#include "ui_test_support.h"

namespace {

using engine::CanvasGroup;
using engine::Engine;
using engine::GameObject;
using engine::UiButton;
using engine::UiToggle;

// Canvas > Panel > Button, the shape of every menu.
struct Menu {
    // Must stay first: members are initialised in order of declaration and the ones below use the
    // engine. It is also destroyed last.
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    GameObject* panel = uitest::MakeBox(engine, "Panel", canvas, {0, 0, 1080, 1920});
    UiButton* button = uitest::MakeButton(engine, "Play", panel, {100, 100, 300, 120});
};

TEST(UiButton, PressRaisesDownUpClickInOrder) {
    Menu m;
    uitest::ButtonLog log;
    log.Watch(m.button);
    // Starts as true so that the false expected later proves the click handler ran.
    bool pressedDuringClick = true;
    // The subscription has to be kept in a variable, or it would end before the press.
    auto sub = m.button->OnClick.Subscribe([&] { pressedDuringClick = m.button->IsPressed(); });
    EXPECT_TRUE(m.button->Press());
    EXPECT_EQ(log.events, "duc");
    EXPECT_FALSE(pressedDuringClick);
    EXPECT_FALSE(m.button->IsPressed());
}

TEST(UiButton, PressIsRefusedWheneverTheButtonCannotBeUsed) {
    struct Case {
        const char* name;
        std::function<void(Menu&)> block;
        bool pressable;
    };
    // A group set to not interactable blocks the button from any level, its own object included. A
    // disabled group is ignored, and an Alpha of 0 hides without blocking.
    const std::vector<Case> cases = {
        {"untouched", [](Menu&) {}, true},
        {"not interactable", [](Menu& m) { m.button->Interactable = false; }, false},
        {"object inactive", [](Menu& m) { m.button->Object().SetActive(false); }, false},
        {"ancestor inactive", [](Menu& m) { m.panel->SetActive(false); }, false},
        {"component disabled", [](Menu& m) { m.button->SetEnabled(false); }, false},
        {"destroyed this frame", [](Menu& m) { m.engine.Destroy(&m.button->Object()); }, false},
        {"ancestor group not interactable",
         [](Menu& m) { m.canvas->AddComponent<CanvasGroup>()->Interactable = false; }, false},
        {"own group not interactable",
         [](Menu& m) { m.button->Object().AddComponent<CanvasGroup>()->Interactable = false; }, false},
        {"disabled group has no say",
         [](Menu& m) {
             auto* g = m.panel->AddComponent<CanvasGroup>();
             g->Interactable = false;
             g->SetEnabled(false);
         },
         true},
        {"faded out group still interactable",
         [](Menu& m) { m.panel->AddComponent<CanvasGroup>()->Alpha = 0.0f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh menu, since the block function changes it for good.
        Menu m;
        uitest::ButtonLog log;
        log.Watch(m.button);
        c.block(m);
        // Asked before pressing, so the query and the press are shown to agree for the same state.
        EXPECT_EQ(m.button->CanBePressed(), c.pressable);
        EXPECT_EQ(m.button->Press(), c.pressable);
        EXPECT_EQ(log.events, c.pressable ? "duc" : "");
        m.engine.Step();  // let the destroy case finish inside a frame
    }
}

TEST(UiButton, ButtonHiddenWhileHeldStillRaisesPointerUpOnce) {
    Menu m;
    uitest::ButtonLog log;
    log.Watch(m.button);
    m.button->HandlePointerDown({});
    EXPECT_TRUE(m.button->IsPressed());
    // Hiding an ancestor ends the press. The pointer up and click that still arrive afterwards
    // must add neither a second u nor a c.
    m.panel->SetActive(false);
    EXPECT_FALSE(m.button->IsPressed());
    m.button->HandlePointerUp({});
    m.button->HandleClick({});
    EXPECT_EQ(log.events, "du");
}

TEST(UiButton, HandlerThatDestroysTheButtonStopsTheClick) {
    Menu m;
    uitest::ButtonLog log;
    log.Watch(m.button);
    auto sub = m.button->OnPointerDown.Subscribe([&] { m.engine.Destroy(&m.button->Object()); });
    // Press returns true because the pointer down was accepted, though the click never follows.
    // The up is still raised, so listeners get a matching pair.
    EXPECT_TRUE(m.button->Press());
    EXPECT_EQ(log.events, "du");
    m.engine.Step();
    // The object can be looked up until a frame has run; Destroy alone does not remove it at once.
    EXPECT_EQ(m.engine.Find("Play"), nullptr);
}

TEST(CanvasGroup, EffectiveAlphaMultipliesEnabledGroupsUpTheChain) {
    Menu m;
    GameObject* label = m.engine.CreateObject("Label", &m.button->Object());
    // With no groups on the object or above it, the product is 1.
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*label), 1.0f);
    m.canvas->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    auto* panelGroup = m.panel->AddComponent<CanvasGroup>();
    panelGroup->Alpha = 0.5f;
    m.button->Object().AddComponent<CanvasGroup>()->Alpha = 2.0f;  // clamped to 1
    // 0.5 * 0.5 * 1 is 0.25; an unclamped 2 on the button would give 0.5.
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*label), 0.25f);
    // Only the object and its ancestors count, so the groups below the canvas do not matter.
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*m.canvas), 0.5f);
    // A disabled group drops out of the product, leaving the 0.5 of the canvas.
    panelGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*label), 0.5f);
    EXPECT_TRUE(engine::GroupsAllowInteraction(*label));
    EXPECT_TRUE(engine::GroupsBlockRaycasts(*label));
}

TEST(UiToggle, ClickFlipsAndNotifiesOnlyOnChange) {
    Menu m;
    auto* toggle = uitest::MakeBox(m.engine, "Sound", m.panel, {0, 0, 80, 80})->AddComponent<UiToggle>();
    std::vector<bool> seen;
    auto sub = toggle->OnValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    // Passing false changes the state without raising OnValueChanged.
    toggle->SetIsOn(true, false);  // restoring a saved setting says nothing
    EXPECT_TRUE(toggle->IsOn());
    // The toggle is already on, so nothing changes and nothing is reported.
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->Press());
    EXPECT_TRUE(toggle->Press());
    // Only the two presses appear: on to off, then off to on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    m.panel->AddComponent<CanvasGroup>()->Interactable = false;
    EXPECT_FALSE(toggle->Press());
    // A refused press leaves the state as it was.
    EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
