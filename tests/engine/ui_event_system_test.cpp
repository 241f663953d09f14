/*
 * Checks how UiEventSystem picks the element under a point and routes presses, drags and text to
 * it. The fixture builds one overlapping scene on three canvases; HitName asks the static Raycast
 * alone, while Tap sends a press and a release through events. Button reactions are read from
 * ButtonLog strings, which grow during a test, so later expectations repeat the earlier letters.
 * The last two tests add a scroll view and an input field to the same scene to check dragging and
 * focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "ui_test_support.h"

namespace {

using engine::CanvasGroup;
using engine::Engine;
using engine::GameObject;
using engine::UiButton;
using engine::UiEventSystem;
using engine::UiImage;
using engine::Vec2;

// Two overlapping buttons, a card whose icon covers part of it, and a popup canvas drawn over a
// banner canvas although created first.
class UiEventSystemTest : public ::testing::Test {
protected:
    Engine engine;
    // Takes engine by reference, so engine must be declared before it.
    UiEventSystem events{engine};
    GameObject* top = uitest::MakeCanvas(engine, "Top", 10);
    GameObject* mid = uitest::MakeCanvas(engine, "Mid", 5);
    GameObject* back = uitest::MakeCanvas(engine, "Back", 0);
    // Declaration order is creation order, and later siblings are drawn above earlier ones. Moving
    // Over before Under would change who wins their overlap from 300 to 500.
    UiButton* under = uitest::MakeButton(engine, "Under", back, {100, 100, 400, 400});
    GameObject* ghost = uitest::MakeBox(engine, "Ghost", back, {100, 100, 100, 100});
    UiButton* over = uitest::MakeButton(engine, "Over", back, {300, 300, 400, 400});
    UiButton* card = uitest::MakeButton(engine, "Card", back, {600, 1000, 300, 300});
    GameObject* icon = uitest::MakeBox(engine, "Icon", &card->Object(), {50, 50, 100, 100});
    GameObject* banner = uitest::MakeBox(engine, "Banner", mid, {0, 1500, 1080, 100});
    UiButton* popup = uitest::MakeButton(engine, "Popup", top, {0, 1500, 1080, 200});
    // The handlers capture the address of their log, so a log has to stay in place once it watches
    // a button.
    uitest::ButtonLog underLog, overLog, cardLog;

    void SetUp() override {
        // Both graphics on the ghost must let presses through: the image is switched off here, the
        // text is left at its default.
        ghost->GetComponent<UiImage>()->RaycastTarget = false;
        auto* label = ghost->AddComponent<engine::UiText>();
        label->Text = "not a target by default";
        underLog.Watch(under);
        overLog.Watch(over);
        cardLog.Watch(card);
    }
    // "-" stands for no hit, so a miss can sit in the same table as the names.
    std::string HitName(Vec2 p) {
        GameObject* hit = UiEventSystem::Raycast(engine, p);
        return hit ? hit->Name() : "-";
    }
    void Tap(Vec2 p) {
        events.PointerDown(p);
        events.PointerUp(p);
    }
};

TEST_F(UiEventSystemTest, RaycastFindsTheTopmostTargetInDrawOrder) {
    struct Case {
        Vec2 point;
        const char* hit;
    };
    // Under covers 100 to 500 and Over 300 to 700 on both axes, so 350 is in the overlap and 650
    // only in Over. x 950 is past the card's right edge at 900.
    const std::vector<Case> cases = {
        {{150, 150}, "Under"},   // the ghost above it takes no presses
        {{350, 350}, "Over"},    // later sibling wins the overlap
        {{650, 650}, "Over"},    //
        {{660, 1060}, "Icon"},   // child above its parent
        {{610, 1010}, "Card"},   //
        {{950, 1250}, "-"},      //
        {{500, 1550}, "Popup"},  // higher sorting order, although created first
        {{500, 1650}, "Popup"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitName(c.point), c.hit) << c.point.x << "," << c.point.y;
    }
}

TEST_F(UiEventSystemTest, RaycastSkipsWhatCannotBeHitButNotWhatIsTransparent) {
    // Alpha 0 does not take the button out of raycasts, but BlocksRaycasts does. Disabling the
    // group drops its setting, and Over is hit again.
    over->Object().AddComponent<CanvasGroup>()->Alpha = 0.0f;
    EXPECT_EQ(HitName({350, 350}), "Over");
    over->Object().GetComponent<CanvasGroup>()->BlocksRaycasts = false;
    EXPECT_EQ(HitName({350, 350}), "Under");
    over->Object().GetComponent<CanvasGroup>()->SetEnabled(false);
    EXPECT_EQ(HitName({350, 350}), "Over");
    over->Object().SetActive(false);
    EXPECT_EQ(HitName({350, 350}), "Under");
    top->SetActive(false);
    EXPECT_EQ(HitName({500, 1550}), "Banner");
    // Back has order 0, so -1 puts Mid below it.
    mid->GetComponent<engine::UiCanvas>()->SortingOrder = -1;
    back->AddComponent<UiImage>();  // the back canvas now covers the screen, above the banner
    EXPECT_EQ(HitName({500, 1550}), "Back");
}

TEST_F(UiEventSystemTest, ClickNeedsReleaseOverTheSameElement) {
    Tap({350, 350});
    EXPECT_EQ(overLog.events, "duc");
    EXPECT_EQ(underLog.events, "");

    events.PointerDown({350, 350});
    EXPECT_TRUE(over->IsPressed());
    EXPECT_EQ(events.Pressed(), &over->Object());
    // Nothing lies at this point: the button gets its up but no click.
    events.PointerUp({950, 1250});
    // The literals join to "ducdu", the first tap followed by this press.
    EXPECT_EQ(overLog.events,
              "duc"
              "du");
    EXPECT_FALSE(over->IsPressed());

    Tap({660, 1060});  // the icon hands the press to its button
    EXPECT_EQ(cardLog.events, "duc");
}

TEST_F(UiEventSystemTest, ABlockedButtonStillTakesThePressFromWhatLiesBelow) {
    // Over remains a raycast target, so the press ends there instead of falling through to Under.
    over->Interactable = false;
    Tap({350, 350});
    EXPECT_EQ(overLog.events, "");
    EXPECT_EQ(underLog.events, "");
    // The card's own Interactable stays true; the group alone is enough to block it, also for a
    // press that lands on the icon.
    card->Object().AddComponent<CanvasGroup>()->Interactable = false;
    Tap({660, 1060});
    EXPECT_EQ(cardLog.events, "");
}

TEST_F(UiEventSystemTest, DragOverAScrollViewScrollsAndCancelsTheClick) {
    GameObject* view = uitest::MakeBox(engine, "List", back, {0, 0, 1080, 300});
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    GameObject* content = engine.CreateObject("Content", view);
    uitest::Place(content, {0, -700, 1080, 1000});  // its top at the viewport's top
    scroll->Content = content;
    UiButton* row = uitest::MakeButton(engine, "Row", content, {0, 800, 1080, 100});  // (0,100)-(1080,200)
    UiButton* hidden = uitest::MakeButton(engine, "HiddenRow", content, {0, 0, 1080, 100});  // below the view
    uitest::ButtonLog rowLog, hiddenLog;
    rowLog.Watch(row);
    hiddenLog.Watch(hidden);
    auto contentY = [&] { return content->GetComponent<engine::UiRect>()->WorldRect().y; };

    // HiddenRow lies at y -700 to -600, so without clipping this point would hit it.
    EXPECT_EQ(HitName({500, -650}), "-") << "the viewport clips its content";

    events.PointerDown({500, 150});
    // A move of (4, 6) is about 7 units and stays a tap; the 20 units further down start a drag.
    events.PointerMove({504, 156});  // a shaky finger is still a tap
    events.PointerUp({504, 156});
    EXPECT_EQ(rowLog.events, "duc");
    EXPECT_FLOAT_EQ(contentY(), -700);

    events.PointerDown({500, 150});
    events.PointerMove({500, 170});
    EXPECT_TRUE(events.Dragging());
    EXPECT_EQ(rowLog.events,
              "duc"
              "du")
        << "the drag takes the pointer from the button at once";
    // The content takes the full 20 units, including the part that was needed to recognise the
    // drag.
    EXPECT_FLOAT_EQ(contentY(), -680);
    events.PointerMove({500, 250});
    events.PointerUp({500, 250});
    // The row has moved by 100 to y 200 to 300, so the release at 250 is over it again. There is
    // still no click, because the drag already ended its press.
    EXPECT_EQ(rowLog.events,
              "duc"
              "du");
    EXPECT_FLOAT_EQ(contentY(), -600);
    EXPECT_EQ(hiddenLog.events, "");
}

TEST_F(UiEventSystemTest, InputFieldTakesFocusAndLosesItToAPressElsewhere) {
    GameObject* o = uitest::MakeBox(engine, "Nickname", back, {100, 800, 600, 100});
    auto* field = o->AddComponent<engine::UiInputField>();
    std::vector<std::string> ended;
    auto sub = field->OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });

    // No field has the focus yet, so the text goes nowhere.
    events.TypeText("lost");
    EXPECT_EQ(field->Text(), "");
    Tap({200, 850});
    // An ASSERT, because the rest of the test means nothing without the focus.
    ASSERT_EQ(events.Focused(), field);
    events.TypeText("Ada");
    events.Backspace();
    Tap({200, 850});  // pressing the field again keeps editing
    EXPECT_TRUE(ended.empty());
    // One press does two things: it ends the edit in the field and clicks the button it landed on.
    Tap({350, 350});
    EXPECT_EQ(field->Text(), "Ad");
    EXPECT_EQ(ended, (std::vector<std::string>{"Ad"}));
    EXPECT_EQ(events.Focused(), nullptr);
    EXPECT_EQ(overLog.events, "duc");

    Tap({200, 850});
    // Submit ends the edit without a press elsewhere, and the event comes even though nothing was
    // typed this time.
    events.Submit();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(events.Focused(), nullptr);
}

}  // namespace
