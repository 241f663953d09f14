/*
 * Exercises the slider, the input field and the scroll view mostly through direct calls on the
 * components. The slider and text tables build a fresh Engine per row, so their rows are
 * independent; the wheel table runs on one list and carries its offset from row to row. The scroll
 * tests share the List fixture, whose geometry yields the expected numbers: the viewport's top is
 * at 700 and the content can travel 1500 - 500 = 1000 units. Event checks collect what the
 * handlers receive in vectors and compare the count or contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "ui_test_support.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::UiInputField;
using engine::UiRect;
using engine::UiScrollView;
using engine::UiSlider;
using engine::Vec2;

TEST(UiSlider, SetValueClampsRoundsAndNotifiesOnChange) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The slider starts at 5, so a row that expects 5 means no change. 2.5 becoming 3 pins halves
    // to rounding up, where rounding to even would give 2. With min 10 and max 0 the limits still
    // hold, and 12 ends at 10. NaN fails every ordering comparison, so a clamp built on
    // comparisons could let it through; infinity clamps like any large number.
    const std::vector<Case> cases = {
        {"inside", 0, 10, false, 2.5f, 2.5f},
        {"below", 0, 10, false, -3, 0},
        {"above", 0, 10, false, 99, 10},
        {"whole numbers round", 0, 10, true, 2.5f, 3},
        {"whole numbers stay inside", 0.5f, 9.5f, true, 9.4f, 9},
        {"reversed range", 10, 0, false, 12, 10},
        {"nan ignored", 0, 10, false, nan, 5},
        {"infinity clamps", 0, 10, false, std::numeric_limits<float>::infinity(), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* slider = engine.CreateObject("Slider")->AddComponent<UiSlider>();
        // The limits and the rounding mode are set first because SetValue applies them to the
        // value it is given.
        slider->MinValue = c.min;
        slider->MaxValue = c.max;
        slider->WholeNumbers = c.whole;
        // Done before subscribing, so this first change is not counted in seen.
        slider->SetValue(5);
        std::vector<float> seen;
        auto sub = slider->OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
        // Only the NaN row expects 5; the other rows must raise exactly one event.
        EXPECT_EQ(seen.size(), c.expected == 5 ? 0u : 1u);
        slider->SetValue(c.set);
        EXPECT_EQ(seen.size(), c.expected == 5 ? 0u : 1u) << "the same value again is no change";
    }
}

TEST(UiSlider, PressAndDragPutTheValueUnderThePointer) {
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    GameObject* o = uitest::MakeBox(engine, "Volume", canvas, {100, 100, 400, 40});
    auto* slider = o->AddComponent<UiSlider>();
    slider->MaxValue = 100;
    // The track runs from x 100 to 500, so the pointer stands at (200 - 100) / 400 = 0.25 of the
    // range 0 to 100.
    slider->HandlePointerDown({200, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    // 900 is past the right end at 500, so the value stops at the maximum. The second argument is
    // the movement since the last position, 900 - 200 = 700.
    slider->HandleDrag({900, 120}, {700, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    slider->Interactable = false;
    // On an interactable slider x 100 would mean 0, so the value staying at 100 shows that the
    // drag was ignored.
    slider->HandleDrag({100, 120}, {-800, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 100);
}

// Each entry of typed is one TypeText call. A limit of 0 means no limit; any other is counted in
// code points, not bytes.
struct FieldCase {
    const char* name;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
};

TEST(UiInputField, TypingRespectsTheLimitInCodePoints) {
    // The accented e takes two bytes and the emoji four, so a limit counted in bytes would cut
    // inside a character. The "ab", "c" row needs two calls to show that a field already full
    // rejects later input.
    const std::vector<FieldCase> cases = {
        {"no limit", 0, {"hello", " world"}, "hello world"},
        {"cut at limit", 5, {"hello world"}, "hello"},
        {"multibyte counts once", 3, {"h\xC3\xA9llo"}, "h\xC3\xA9l"},
        {"emoji kept whole", 2, {"a\xF0\x9F\x98\x80z"}, "a\xF0\x9F\x98\x80"},
        {"full field takes nothing", 2, {"ab", "c"}, "ab"},
        {"control characters dropped", 0, {"a\nb\tc\r"}, "abc"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* field = engine.CreateObject("Name")->AddComponent<UiInputField>();
        field->CharacterLimit = c.limit;
        for (const std::string& t : c.typed) field->TypeText(t);
        EXPECT_EQ(field->Text(), c.expected);
        // Without a limit the bound becomes SIZE_MAX, which any length satisfies.
        EXPECT_LE(engine::Utf8Length(field->Text()),
                  c.limit > 0 ? static_cast<std::size_t>(c.limit) : SIZE_MAX);
    }
}

TEST(UiInputField, EditingRaisesEventsAndStopsWhenNotInteractable) {
    Engine engine;
    auto* field = engine.CreateObject("Name")->AddComponent<UiInputField>();
    field->CharacterLimit = 4;
    std::vector<std::string> changed, ended;
    auto a = field->OnValueChanged.Subscribe([&](const std::string& t) { changed.push_back(t); });
    auto b = field->OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });

    field->SetText("J\xC3\xBCrgen");  // code paths other than typing obey the limit too
    // Six code points are cut to four, which take five bytes in UTF-8.
    EXPECT_EQ(field->Text(), "J\xC3\xBCrg");
    EXPECT_TRUE(field->Backspace());
    EXPECT_TRUE(field->Backspace());
    EXPECT_TRUE(field->Backspace());  // the two bytes of the umlaut go together
    EXPECT_EQ(field->Text(), "J");
    field->SetText("J");  // unchanged: no event
    field->EndEdit();
    // One entry comes from the first SetText and one from each Backspace. The second SetText
    // passes the text already there and adds nothing.
    EXPECT_EQ(changed, (std::vector<std::string>{"J\xC3\xBCrg", "J\xC3\xBCr", "J\xC3\xBC", "J"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"J"}));

    field->Interactable = false;
    EXPECT_FALSE(field->TypeText("x"));
    EXPECT_FALSE(field->Backspace());
    EXPECT_EQ(field->Text(), "J");
}

// A 400 x 500 viewport on a 400 x 1500 list of 15 rows of 100, row 0 at the top.
struct List {
    // Members are initialised in this order and use the ones above them, so engine has to stay
    // first; it is also destroyed last.
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    GameObject* view = uitest::MakeBox(engine, "Scroll", canvas, {100, 200, 400, 500});
    UiScrollView* scroll = view->AddComponent<UiScrollView>();
    GameObject* content = engine.CreateObject("Content", view);
    std::vector<GameObject*> rows;

    List() {
        auto* rect = content->AddComponent<UiRect>();
        // Anchors and pivot sit on the viewport's top edge, so at rest the content's top is at 200
        // + 500 = 700 and a change of height moves only the bottom.
        rect->AnchorMin = {0, 1};
        rect->AnchorMax = {1, 1};
        rect->Pivot = {0.5f, 1};
        rect->SizeDelta = {0, 1500};
        for (int i = 0; i < 15; ++i) {
            // MakeBox measures from the content's bottom edge, so row 0 starts at 1400 and row 14
            // at 0.
            rows.push_back(uitest::MakeBox(engine, "Row" + std::to_string(i), content,
                                           {0, 1500.0f - 100.0f * static_cast<float>(i + 1), 400, 100}));
        }
        scroll->Content = content;
    }
    // World y of the content's top edge: 700 at rest, plus the distance scrolled, up to 1700.
    float ContentTop() const {
        const auto r = content->GetComponent<UiRect>()->WorldRect();
        return r.y + r.height;
    }
};

TEST(UiScrollView, ScrollingStaysWithinTheContent) {
    List l;
    EXPECT_EQ(l.scroll->NormalizedPosition(), Vec2(0, 1));
    l.scroll->ScrollBy({50, 250});  // drag up: the list follows; horizontal is off
    EXPECT_FLOAT_EQ(l.ContentTop(), 700 + 250);
    // y is 1 at the top and 0 at the bottom, so 250 of 1000 units gives 0.75.
    EXPECT_FLOAT_EQ(l.scroll->NormalizedPosition().y, 0.75f);
    EXPECT_FLOAT_EQ(l.content->GetComponent<UiRect>()->WorldRect().x, 100);
    l.scroll->ScrollBy({0, 5000});
    EXPECT_FLOAT_EQ(l.scroll->NormalizedPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(l.ContentTop(), 700 + 1000);
    l.scroll->ScrollBy({0, -5000});
    EXPECT_FLOAT_EQ(l.ContentTop(), 700);
    l.scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(l.ContentTop(), 700 + 500);
    // 7 is clamped to 1, which is the top.
    l.scroll->SetNormalizedPosition({0, 7});
    EXPECT_FLOAT_EQ(l.ContentTop(), 700);
}

TEST(UiScrollView, ScrollToShowsTheWholeChildWithTheLeastMovement) {
    List l;
    std::vector<float> seen;
    auto sub = l.scroll->OnValueChanged.Subscribe([&](Vec2 n) { seen.push_back(n.y); });
    // Row 2 spans 400 to 500, inside the viewport's 200 to 700, so the call succeeds without
    // moving or raising an event.
    EXPECT_TRUE(l.scroll->ScrollTo(l.rows[2]));  // already shown
    EXPECT_FLOAT_EQ(l.ContentTop(), 700);
    // Row 7's bottom is at 700 - 800 = -100, so the content rises by 300.
    EXPECT_TRUE(l.scroll->ScrollTo(l.rows[7]));  // below: its bottom meets the viewport's bottom
    const auto row7 = l.rows[7]->GetComponent<UiRect>()->WorldRect();
    EXPECT_FLOAT_EQ(row7.y, 200);
    EXPECT_TRUE(l.scroll->ScrollTo(l.rows[14]));
    EXPECT_FLOAT_EQ(l.scroll->NormalizedPosition().y, 0.0f);
    // With the list at its end row 1's top is at 1600, so the content comes down by 900 and stays
    // 100 short of the start.
    EXPECT_TRUE(l.scroll->ScrollTo(l.rows[1]));  // above: its top meets the viewport's top
    const auto row1 = l.rows[1]->GetComponent<UiRect>()->WorldRect();
    EXPECT_FLOAT_EQ(row1.y + row1.height, 700);
    // Rows 7, 14 and 1 moved the list; row 2 did not.
    EXPECT_EQ(seen.size(), 3u);

    // A child of the canvas but not of the content, so there is no scroll offset that could show
    // it.
    GameObject* stranger = uitest::MakeBox(l.engine, "Stranger", l.canvas, {0, 0, 10, 10});
    EXPECT_FALSE(l.scroll->ScrollTo(stranger));
    EXPECT_FALSE(l.scroll->ScrollTo(nullptr));
}

TEST(UiScrollView, ContentThatFitsOrIsGoneDoesNotMove) {
    List l;
    // 300 units in a 500 unit viewport leave nothing to scroll.
    l.content->GetComponent<UiRect>()->SizeDelta = {0, 300};
    l.scroll->ScrollBy({0, 100});
    EXPECT_FLOAT_EQ(l.ContentTop(), 700) << "short lists stay at the top";
    l.engine.Destroy(l.content);
    // The frame lets the destruction take effect. l.content keeps the old address, so ContentTop
    // must not be called after this.
    l.engine.Step();
    l.scroll->ScrollBy({0, 100});
    EXPECT_FALSE(l.scroll->ScrollTo(l.view));
    EXPECT_EQ(l.scroll->NormalizedPosition(), Vec2(0, 1));
}

TEST(UiScrollView, TheWheelScrollsTheViewUnderThePointerWithinTheContent) {
    List l;
    engine::InputModule& input = engine::InstallInput(l.engine);
    // Between the items: the view itself takes no presses and the first row is gone.
    l.view->GetComponent<engine::UiImage>()->RaycastTarget = false;
    // Row 0 lay at 600 to 700, which leaves the point (300, 650) over a gap.
    l.rows[0]->SetActive(false);
    // QueueScroll only queues the event; the Step delivers it, so the top is read after that.
    auto wheel = [&](Vec2 point, float notches) {
        input.QueueScroll(point, {0, notches});
        l.engine.Step();
        return l.ContentTop();
    };
    struct Case {
        const char* what;
        Vec2 point;
        float notches;
        float top;
    };
    // One notch is WheelStep (120) canvas units; turned towards the player the list goes on down.
    const Case cases[] = {
        {"towards the player, over the gap", {300, 650}, -1, 700 + 120},
        {"away from the player, over a row", {300, 400}, 1, 700},
        {"far down stops at the last row", {300, 400}, -40, 700 + 1000},
        {"beside the view nothing moves", {50, 400}, 10, 700 + 1000},
        {"far up stops at the first row", {300, 400}, 40, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(wheel(c.point, c.notches), c.top);
    }

    // What lies over the view takes the wheel: a popup's backdrop on a canvas above.
    GameObject* popup = uitest::MakeCanvas(l.engine, "Popup", 10);
    uitest::MakeBox(l.engine, "Backdrop", popup, {0, 0, 1080, 1920});
    // The list is back at its start, where one notch would have moved the top to 820.
    EXPECT_FLOAT_EQ(wheel({300, 400}, -1), 700);
}

TEST(UiScrollView, ARowThatOnlyScrollsSidewaysTakesTheWheelAsLeftAndRight) {
    List l;
    l.scroll->Vertical = false;
    l.scroll->Horizontal = true;
    // The stretch gives 400 and SizeDelta adds 600. The centred pivot hides 300 on each side, so
    // two moves of 120 stay clear of the limits.
    l.content->GetComponent<UiRect>()->SizeDelta = {600, 1500};  // 1000 wide in a 400 wide view
    const float left = l.content->GetComponent<UiRect>()->WorldRect().x;
    // A wheel turn of -1 and a tilt of +1 both lead to the right, so the two axes carry opposite
    // signs.
    l.scroll->ScrollByWheel({0, -1});
    EXPECT_FLOAT_EQ(l.content->GetComponent<UiRect>()->WorldRect().x, left - 120) << "on to the right";
    l.scroll->ScrollByWheel({1, 0});  // a tilt to the right
    EXPECT_FLOAT_EQ(l.content->GetComponent<UiRect>()->WorldRect().x, left - 240);
    EXPECT_FLOAT_EQ(l.ContentTop(), 700);
}

}  // namespace
