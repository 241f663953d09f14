// The UI renderer drawn into memory: what the player sees of the element tree.
#include "render/ui_renderer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/ui_test_support.h"
#include "offscreen_ui.h"

namespace {

using rendertest::Channel;
using rendertest::CountPixels;

bool Reddish(std::uint32_t p) {
    return Channel(p, 24) - Channel(p, 16) > 80 && Channel(p, 24) - Channel(p, 8) > 80;
}
bool Bluish(std::uint32_t p) {
    return Channel(p, 8) - Channel(p, 24) > 100;
}
bool Light(std::uint32_t p) {
    return Channel(p, 24) > 90 && Channel(p, 16) > 90;
}

// A 1080x1920 canvas drawn at half size: canvas (x, y) is pixel (x / 2, (1920 - y) / 2).
class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!offscreen_.Ready()) GTEST_SKIP() << "no software renderer or font";
    }

    engine::Engine engine_;
    engine::GameObject* canvas_ = uitest::MakeCanvas(engine_);
    rendertest::OffscreenUi offscreen_;
};

TEST_F(UiRendererTest, ADisabledButtonGreysItsFaceButTheCostTextKeepsItsColour) {
    // A blue button 800x200 at canvas (140, 860) with a red price over all of it.
    engine::UiButton* button = uitest::MakeButton(engine_, "Buy", canvas_, {140, 860, 800, 200});
    button->Object().GetComponent<engine::UiImage>()->Color = {0.2f, 0.4f, 0.9f, 1.0f};
    engine::GameObject* cost = engine_.CreateObject("Cost", &button->Object());
    uitest::Place(cost, {0, 0, 800, 200});
    auto* text = cost->AddComponent<engine::UiText>();
    text->Text = "$888";
    text->FontSize = 150.0f;
    text->Bold = true;
    text->Color = {246.0f / 255.0f, 90.0f / 255.0f, 90.0f / 255.0f, 1.0f};

    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable ? "enabled" : "disabled");
        button->Interactable = interactable;
        const render::Image frame = offscreen_.Draw(engine_);
        EXPECT_GT(CountPixels(frame, 70, 430, 470, 530, Reddish), 500) << "the price is drawn in red";
        const int face = CountPixels(frame, 70, 430, 470, 530, Bluish);
        if (interactable) {
            EXPECT_GT(face, 5000);
        } else {
            EXPECT_EQ(face, 0) << "the face is grey";
        }
    }
}

TEST_F(UiRendererTest, AScrollViewShowsABarWhereItsContentIsOnlyWhileThereIsMore) {
    // A 600x1000 viewport at canvas (200, 400): window pixels 100..400 x 260..760, its bar at the right.
    engine::GameObject* view = engine_.CreateObject("List", canvas_);
    uitest::Place(view, {200, 400, 600, 1000});
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    engine::GameObject* content = engine_.CreateObject("Rows", view);
    auto* rows = content->AddComponent<engine::UiRect>();
    rows->AnchorMin = rows->AnchorMax = rows->Pivot = {0.0f, 1.0f};
    scroll->Content = content;
    auto bar = [&](int y0, int y1) { return CountPixels(offscreen_.Draw(engine_), 385, y0, 400, y1, Light); };
    constexpr int TOP = 260, QUARTER = 125, BOTTOM = 760;

    struct Case {
        const char* what;
        float contentHeight;
        float position;  // 1 at the start of the list
        bool nearTop, nearBottom;
    };
    const Case cases[] = {
        {"a list three views long, at its start", 3000, 1.0f, true, false},
        {"the same list at its end", 3000, 0.0f, false, true},
        {"a list that fits shows no bar", 800, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rows->SizeDelta = {600, c.contentHeight};
        scroll->SetNormalizedPosition({0, c.position});
        EXPECT_EQ(bar(TOP, TOP + QUARTER) > 0, c.nearTop);
        EXPECT_EQ(bar(BOTTOM - QUARTER, BOTTOM) > 0, c.nearBottom);
    }
    // A third of the list shows: the thumb is a third of the track.
    rows->SizeDelta = {600, 3000};
    scroll->SetNormalizedPosition({0, 1});
    const int column = CountPixels(offscreen_.Draw(engine_), 395, TOP, 396, BOTTOM, Light);
    EXPECT_NEAR(column, (1000 - 12) / 3 / 2, 4);
}

}  // namespace
