/*
 * Drives the popup controller through opening, replacing, closing and killing popups, then the
 * rate-us dialog and the opener of web addresses. The popup tests share a fixture that builds a
 * controller hierarchy with a canvas and a dark overlay, and runs one frame so that the
 * controllers start. A test then opens small probe popups from templates, advances the engine by
 * frames or seconds, and compares the journal, the overlay's alpha and the active popup with what
 * should have happened by then. Closing takes 0.2 s, so a popup that replaces another appears only
 * after that much time has been run. The journal and several services are static and are reset
 * around each fixture test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/game_settings.h"
#include "app/rate_us_popup.h"
#include "battle/end_game_popup.h"
#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup.h"
#include "shell/pw_popup_controller.h"

namespace {

using engine::GameObject;
using engine::Time;
using game::Popup;

// What the popups and callbacks of a test did, in order.
std::vector<std::string> g_journal;

// A popup that notes its Init and the value its opener wrote before it.
class ProbePopup : public Popup {
public:
    int Value = 0;
    // Starts at -1 so that an Init that did not run can be told from one that saw the default
    // Value of 0.
    int ValueSeenInInit = -1;

    void Init(std::function<void()> onComplete) override {
        // The label given here is what the "ProbePopup Opened" breadcrumb shows, while the journal
        // line below uses the object's name, so PopupA and PopupB can be told apart.
        BeginInit(std::move(onComplete), "ProbePopup");
        ValueSeenInInit = Value;
        g_journal.push_back(Object().Name() + " init");
    }
};

// The end-of-run popup with its content left out: only what the opener wrote before Init matters here.
class ProbeEndGamePopup : public game::EndGamePopup {
public:
    bool SeenInInit = false;

    void Init(std::function<void()> onComplete) override {
        BeginInit(std::move(onComplete), "EndGamePopup");
        SeenInInit = IsEpisodeCompleted;
    }
};

// The flags are captured by value because the builder may run long after this function has
// returned: a popup that replaces another is built once the old one has closed.
engine::Prefab ProbeTemplate(const std::string& name, bool closeOnClickDark = true, bool pulse = true) {
    return {name, [closeOnClickDark, pulse](GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                root.AddComponentWith<ProbePopup>([&](ProbePopup& p) {
                    p.CloseOnClickDark = closeOnClickDark;
                    p.scale = pulse;
                });
            }};
}

// Opening with a value is the controllers' own business; tests reach it directly.
class OpeningPopupController : public game::PWPopupController {
public:
    using PopupController::Open;
};

// Holds its own copy of the text, since the callback runs when the popup closes, after the
// argument is gone.
std::function<void()> Note(const std::string& line) {
    return [line] { g_journal.push_back(line); };
}

int CountOf(const std::string& line) {
    return static_cast<int>(std::count(g_journal.begin(), g_journal.end(), line));
}

// Builds the smallest setup in which popups can open: the registry, a user, and a canvas whose
// single child at first is the overlay. The engine is a member and outlives TearDown, so the
// statics are reset while its objects still exist; the raw pointers below refer to those objects.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        GameObject* root = engine.CreateObject("ControllerManager");
        registry = root->AddComponent<game::ControllerManager>();
        user = engine.CreateObject("UserController", root)->AddComponent<game::UserController>();
        user->InitUser();

        canvas = engine.CreateObject("PopupCanvas", root);
        canvas->AddComponent<engine::UiCanvas>();
        GameObject* overlay = engine.CreateObject("DarkImage", canvas);
        overlay->AddComponent<engine::UiRect>()->StretchToParent();
        dark = overlay->AddComponent<engine::UiImage>();
        // Fully transparent at the start; the controller fades the alpha up to 0.49 while a popup
        // is open.
        dark->Color = {0.0f, 0.0f, 0.0f, 0.0f};
        popups = canvas->AddComponentWith<OpeningPopupController>([&](OpeningPopupController& p) {
            p.PopupCanvas = canvas;
            p.DarkImage = dark;
            p.RateUsPopup = game::RateUsPopup::Template();
        });

        registry->UserController = user;
        registry->PopupController = popups;
        game::ControllerManager::Instance = registry;
        engine.Step();  // the first frame, at time 0: the controllers start
    }

    void TearDown() override { ResetStatics(); }

    // Run before and after a test, so neither an earlier suite nor an aborted test leaks state.
    // The time scale matters too: one test sets it to 0 and relies on this to bring it back to 1.
    static void ResetStatics() {
        game::ControllerManager::ResetStatics();
        game::UserController::ResetStatics();
        game::EndGamePopup::ResetStatics();
        game::GameSettings::Reset();
        platform::UrlOpener::Reset();
        engine::CrashLog::Clear();
        Time::SetTimeScale(1.0f);
        g_journal.clear();
    }

    // Null means that no such object is found or that it has no probe component; tests use this to
    // show that a popup has not been built yet. The result goes stale once the popup is destroyed,
    // so look it up again after a close.
    ProbePopup* Probe(const std::string& name) {
        GameObject* object = engine::FindUi(engine, name);
        return object ? object->GetComponent<ProbePopup>() : nullptr;
    }
    game::RateUsPopup* RateUs() {
        GameObject* object = engine::FindUi(engine, "RateUsPopup");
        return object ? object->GetComponent<game::RateUsPopup>() : nullptr;
    }
    // Needs the rate-us popup to be open, as neither lookup is checked for null.
    bool StarLit(int id) {
        return engine::FindUi(engine, "Star" + std::to_string(id))
            ->GetComponent<game::RateUsStarBehaviour>()
            ->IsLit();
    }
    int PopupObjects() const {
        int n = 0;
        // The comparison adds 1 for a child that has a popup component and 0 otherwise, so the
        // overlay, a child of the same canvas, is not counted.
        for (GameObject* child : canvas->Children()) n += child->GetComponent<Popup>() != nullptr;
        return n;
    }

    engine::Engine engine;
    game::ControllerManager* registry = nullptr;
    game::UserController* user = nullptr;
    GameObject* canvas = nullptr;
    engine::UiImage* dark = nullptr;
    OpeningPopupController* popups = nullptr;
};

TEST_F(PopupTest, OpeningAnotherPopupClosesTheActiveOneFirstInRealTime) {
    popups->ShowPopup(ProbeTemplate("PopupA"), Note("A closed"));
    // Longer than the 0.2 s overlay fade, so the alpha has settled at 0.49 before the replacement
    // starts.
    engine.Advance(0.5);
    ProbePopup* a = Probe("PopupA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(popups->ActivePopup(), a);
    EXPECT_NEAR(dark->Color.a, 0.49f, 1e-5);
    g_journal.clear();

    Time::SetTimeScale(0.0f);  // a paused game still opens and closes its dialogs
    popups->ShowPopup(ProbeTemplate("PopupB"), Note("B closed"));
    EXPECT_EQ(a->Object().LocalScale().x, 0.0f) << "the replaced popup vanishes at once";
    EXPECT_EQ(Probe("PopupB"), nullptr);

    // Eleven frames of 1/60 s are about 0.183 s, just short of the 0.2 s close: the callback is
    // still pending and the overlay is part-way down.
    engine.RunFrames(11);
    EXPECT_EQ(CountOf("A closed"), 0);
    EXPECT_GT(dark->Color.a, 0.0f);
    EXPECT_LT(dark->Color.a, 0.49f);

    engine.Step();  // 0.2 s after the tap
    // Both happen in the twelfth frame, in this order: the old popup reports back before the new
    // one is initialised.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A closed", "PopupB init"}));
    ProbePopup* b = Probe("PopupB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(popups->ActivePopup(), b);
    EXPECT_EQ(engine::FindUi(engine, "PopupA"), nullptr);
    EXPECT_TRUE(dark->Object().ActiveSelf());
    EXPECT_NEAR(dark->Color.a, 0.0f, 1e-5);

    // Six of twelve frames is half the fade. Quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75, so
    // the alpha is 0.49 * 0.75 = 0.3675.
    engine.RunFrames(6);  // half-way through the overlay's fade back in (ease-out)
    EXPECT_NEAR(dark->Color.a, 0.49f * 0.75f, 1e-4);
    engine.RunFrames(6);
    EXPECT_NEAR(dark->Color.a, 0.49f, 1e-5);
    EXPECT_EQ(PopupObjects(), 1);
    EXPECT_EQ(CountOf("B closed"), 0);
}

TEST_F(PopupTest, ShowPulsesOnceToOnePointZeroTwoAndBack) {
    popups->ShowPopup(ProbeTemplate("PopupA"));
    // With nothing open before it the popup is built within ShowPopup itself, so it can be looked
    // up without running a frame.
    GameObject& a = Probe("PopupA")->Object();
    EXPECT_EQ(a.LocalScale().x, 1.0f);
    EXPECT_EQ(engine::EffectiveAlpha(a), 1.0f);

    // Half of the 0.12 s rise: ease-out has covered 0.75 of the extra 0.02, giving 1.015. The next
    // 0.06 s reaches the peak and another 0.12 s leads back to 1.
    engine.Tick(0.06);
    EXPECT_NEAR(a.LocalScale().x, 1.015f, 1e-5) << "quadratic ease-out half-way up";
    engine.Tick(0.06);
    EXPECT_NEAR(a.LocalScale().x, 1.02f, 1e-5);
    engine.Tick(0.12);
    EXPECT_NEAR(a.LocalScale().x, 1.0f, 1e-6);
    engine.Advance(0.5);
    EXPECT_NEAR(a.LocalScale().x, 1.0f, 1e-6) << "one pulse only";

    // A popup that opts out of the pulse just appears.
    popups->ShowPopup(ProbeTemplate("Steady", true, false));
    // PopupA is still open and needs these 0.2 s to close before Steady is built. The 0.12 s tick
    // further down ends where a pulsing popup would stand at its 1.02 peak, so a scale of 1 there
    // shows that the pulse is off.
    engine.Advance(0.2);
    GameObject& steady = Probe("Steady")->Object();
    engine.Tick(0.12);
    EXPECT_EQ(steady.LocalScale().x, 1.0f);
}

TEST_F(PopupTest, OverlayTapClosesOnlyPopupsThatAllowIt) {
    for (bool closeOnClickDark : {false, true}) {
        SCOPED_TRACE(closeOnClickDark ? "closes on overlay" : "ignores overlay");
        g_journal.clear();
        popups->ShowPopup(ProbeTemplate("PopupA", closeOnClickDark), Note("A closed"));
        engine.Advance(0.5);

        // The press is accepted in both passes, so the overlay takes the tap even when the popup
        // does not allow closing; the difference shows in what follows.
        ASSERT_TRUE(engine::PressButton(engine, "DarkImage"));
        engine.Step();
        // A second tap while it fades must not close it twice.
        engine::PressButton(engine, "DarkImage");
        engine.Advance(0.5);

        if (closeOnClickDark) {
            EXPECT_EQ(CountOf("A closed"), 1);
            EXPECT_EQ(popups->ActivePopup(), nullptr);
            EXPECT_EQ(PopupObjects(), 0);
            EXPECT_FALSE(dark->Object().ActiveSelf());
        } else {
            EXPECT_EQ(CountOf("A closed"), 0);
            ASSERT_NE(popups->ActivePopup(), nullptr);
            EXPECT_NEAR(dark->Color.a, 0.49f, 1e-5);
            // Hands the popup's own completion callback to the close, to run once the popup is
            // gone. This also leaves nothing open for the second pass of the loop.
            popups->CloseActivePopup(popups->ActivePopup()->Callback());
            engine.Advance(0.2);
            EXPECT_EQ(CountOf("A closed"), 1);
        }
    }
}

TEST_F(PopupTest, CloseWithNothingOpenRunsAtOnceAndLeavesABreadcrumb) {
    int runs = 0;
    // With no popup to fade out there is nothing to wait for, so the callback has run by the time
    // the call returns. The breadcrumb is left all the same.
    popups->CloseActivePopup([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(engine::CrashLog::Breadcrumbs(), (std::vector<std::string>{"CloseActivePopup"}));
    popups->CloseActivePopup();  // no callback at all is fine too
}

TEST_F(PopupTest, ValueIsWrittenBeforeInitAndOpeningLeavesBreadcrumbs) {
    // The last argument writes to the built object between its creation and Init, so Init sees 7
    // and not the default 0.
    popups->Open(ProbeTemplate("PopupA"), {},
                 [](GameObject& popup) { popup.GetComponent<ProbePopup>()->Value = 7; });
    ProbePopup* a = Probe("PopupA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ValueSeenInInit, 7);
    EXPECT_EQ(a->Object().Parent(), canvas);
    EXPECT_EQ(popups->ActivePopup(), a);
    // Opening goes through the close step even when nothing is open, hence the first entry.
    EXPECT_EQ(engine::CrashLog::Breadcrumbs(),
              (std::vector<std::string>{"CloseActivePopup", "ProbePopup Opened"}));
}

TEST_F(PopupTest, EndGamePopupSeesTheEpisodeOutcomeInInit) {
    popups->EndGamePopup = {"EndGamePopup", [](GameObject& root) {
                                root.AddComponent<engine::UiRect>()->StretchToParent();
                                root.AddComponent<ProbeEndGamePopup>();
                            }};
    // True comes first because the probe's flag defaults to false, so a value that was not passed
    // on would show. The false pass then proves that the earlier outcome does not stick.
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "failed");
        popups->ShowEndGamePopup(completed);
        // The second pass has to close the first pass's popup before its own opens; 0.3 s covers
        // that 0.2 s wait.
        engine.Advance(0.3);
        auto* popup = dynamic_cast<ProbeEndGamePopup*>(popups->ActivePopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->SeenInInit, completed);
    }
}

TEST_F(PopupTest, BadTemplateOpensNothingAndStillReportsBack) {
    struct Case {
        const char* name;
        engine::Prefab popupTemplate;
    };
    // The two fail at different points: the empty prefab has nothing to build, while the other
    // builds an object that turns out to have no popup component and must be removed again.
    const Case cases[] = {
        {"empty template", {}},
        {"template without a popup",
         {"Plain", [](GameObject& root) { root.AddComponent<engine::UiRect>(); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        int runs = 0;
        popups->ShowPopup(c.popupTemplate, [&] { ++runs; });
        EXPECT_EQ(runs, 1) << "the caller hears back at once";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(popups->ActivePopup(), nullptr);
        // Gives a late second callback time to show up and the overlay time to switch off; the run
        // count is therefore checked again at the end.
        engine.Advance(0.3);
        EXPECT_EQ(canvas->Children().size(), 1u) << "only the overlay is left";
        EXPECT_FALSE(dark->Object().ActiveSelf());
        EXPECT_EQ(runs, 1);
    }

    // An empty template is caught before anything closes.
    popups->ShowPopup(ProbeTemplate("PopupA"), Note("A closed"));
    engine.Advance(0.3);
    popups->ShowPopup(engine::Prefab{});
    engine.Advance(0.3);
    EXPECT_EQ(popups->ActivePopup(), Probe("PopupA"));
    EXPECT_EQ(CountOf("A closed"), 0);
}

TEST_F(PopupTest, OpeningTwiceInOneFrameShowsBothInTurnAndEndsWithOne) {
    popups->ShowPopup(ProbeTemplate("PopupA"), Note("A closed"));
    engine.Advance(0.3);
    g_journal.clear();
    // Both requests fall into one frame. PopupA closes by 0.2 s and PopupB opens; PopupB then
    // closes by 0.4 s and PopupC opens. Neither request is dropped, and the callbacks keep the
    // order of the requests.
    popups->ShowPopup(ProbeTemplate("PopupB"), Note("B closed"));
    popups->ShowPopup(ProbeTemplate("PopupC"), Note("C closed"));
    engine.Advance(0.2);
    EXPECT_EQ(Probe("PopupC"), nullptr) << "C waits for B to open and close";
    engine.Advance(0.2);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A closed", "PopupB init", "B closed", "PopupC init"}));
    EXPECT_EQ(popups->ActivePopup(), Probe("PopupC"));
    engine.Advance(0.3);
    EXPECT_EQ(PopupObjects(), 1);
    EXPECT_NEAR(dark->Color.a, 0.49f, 1e-5);
}

TEST_F(PopupTest, KilledPopupNeitherReportsNorBlocksTheNextOne) {
    popups->ShowPopup(ProbeTemplate("PopupA"), Note("A closed"));
    engine.Advance(0.3);
    // Removes the popup without the controller's close, so its completion callback must not run.
    // The count of "A closed" at the end of the test is still 0.
    Probe("PopupA")->Kill();
    engine.Step();
    EXPECT_EQ(popups->ActivePopup(), nullptr);
    int runs = 0;
    // The killed popup must not count as open: this close has nothing to wait for and runs its
    // callback at once.
    popups->CloseActivePopup([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    engine.Advance(0.2);
    EXPECT_FALSE(dark->Object().ActiveSelf()) << "the overlay goes with a popup killed behind its back";

    // Killed while it fades out to make room: the next popup still opens.
    popups->ShowPopup(ProbeTemplate("PopupB"), Note("B closed"));
    engine.Advance(0.3);
    popups->ShowPopup(ProbeTemplate("PopupC"));
    // One frame into PopupB's fade, so the kill lands while PopupC is waiting. The wait may not
    // depend on PopupB still existing; 0.2 s more takes the time past the end of the close.
    engine.Step();
    Probe("PopupB")->Kill();
    engine.Advance(0.2);
    EXPECT_NE(Probe("PopupC"), nullptr);
    EXPECT_EQ(popups->ActivePopup(), Probe("PopupC"));
    EXPECT_EQ(CountOf("A closed"), 0);
}

TEST_F(PopupTest, OpenPopupSurvivesASceneChange) {
    // The scene builds nothing, so whatever is there after the load has been carried over from
    // before.
    engine.Scenes().Register("Other", [](engine::Engine&) {});
    popups->ShowPopup(ProbeTemplate("PopupA"), Note("A closed"));
    engine.Advance(0.3);
    engine.Scenes().LoadScene("Other");
    engine.Advance(0.1);
    ASSERT_NE(popups->ActivePopup(), nullptr);
    EXPECT_TRUE(dark->Object().ActiveSelf());
    // Closing has to work as well as surviving: the callback given before the scene change still
    // runs, once.
    popups->CloseActivePopup(popups->ActivePopup()->Callback());
    engine.Advance(0.2);
    EXPECT_EQ(CountOf("A closed"), 1);
}

// ---- rate-us ----

TEST_F(PopupTest, RateUsGoesToTheStoreOnlyForFourOrFiveStars) {
    struct Case {
        int stars;
        const char* button;
        bool toStore;
    };
    // Three and four stars sit on either side of the limit. The last case shows that the rating
    // alone is not enough, since five stars with LaterButton open no page.
    const Case cases[] = {
        {3, "RateButton", false},
        {4, "RateButton", true},
        {5, "RateButton", true},
        {5, "LaterButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars, " + c.button);
        platform::UrlOpener::Reset();
        // The passes share one user. The five-star RateButton pass leaves the submitted flag set,
        // so without this reset the LaterButton pass after it could not expect false.
        user->SetRateUsSubmitted(false);
        user->IsRateUsRequestedCurrentSession = false;
        game::GameSettings::Get().StorePageUrl = "https://store.test/app/rate-me";
        int closed = 0;

        popups->ShowRateUsPopup([&] { ++closed; });
        engine.Step();
        // Set by showing the dialog, before any star or button is pressed.
        EXPECT_TRUE(user->IsRateUsRequestedCurrentSession);
        EXPECT_FALSE(engine::PressButton(engine, "RateButton"))
            << "nothing to submit before a star is tapped";

        ASSERT_TRUE(engine::PressButton(engine, "Star" + std::to_string(c.stars)));
        EXPECT_EQ(RateUs()->rateValue, c.stars);
        ASSERT_TRUE(engine::PressButton(engine, c.button));
        engine.Advance(0.2);

        EXPECT_EQ(closed, 1);
        EXPECT_EQ(popups->ActivePopup(), nullptr);
        EXPECT_EQ(platform::UrlOpener::Opened(),
                  c.toStore ? std::vector<std::string>{"https://store.test/app/rate-me"}
                            : std::vector<std::string>{});
        // The submitted flag follows the store visit: a low rating or a postponed one leaves it
        // false.
        EXPECT_EQ(user->IsRateUsSubmitted(), c.toStore);
        // Lets the overlay finish fading before the next pass opens the dialog again.
        engine.Advance(0.3);
    }
}

TEST_F(PopupTest, RateUsStarsLightUpToTheTappedOne) {
    engine::LogCapture log;
    popups->ShowRateUsPopup();
    engine.Step();
    EXPECT_EQ(engine::CrashLog::Breadcrumbs().back(), "RateUsPopup Opened");

    engine::PressButton(engine, "Star4");
    // Lowering the choice has to put stars out as well: after 4 and then 2, stars 3 and 4 go dark
    // and the value is 2.
    engine::PressButton(engine, "Star2");
    EXPECT_TRUE(log.Contains("Star Id : 2"));
    EXPECT_EQ(RateUs()->rateValue, 2);
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(StarLit(id), id <= 2) << "star " << id;

    GameObject* first = engine::FindUi(engine, "Star1");
    first->SetActive(false);
    first->SetActive(true);
    EXPECT_FALSE(StarLit(1)) << "a hidden star comes back dark";
}

TEST_F(PopupTest, RateUsClosesOnATapBesideItsPanel) {
    int closed = 0;
    popups->ShowRateUsPopup([&] { ++closed; });
    engine.Advance(0.3);
    // Taps go in by screen position here and not by button name, so hit testing decides whether
    // the panel or the overlay behind it receives them.
    engine::UiEventSystem pointer(engine);
    auto tap = [&](engine::Vec2 at) {
        pointer.PointerDown(at);
        pointer.PointerUp(at);
    };

    tap({150.0f, 1300.0f});  // on the panel, away from its buttons
    engine.Advance(0.3);
    EXPECT_EQ(closed, 0);
    ASSERT_NE(popups->ActivePopup(), nullptr);

    tap({40.0f, 40.0f});  // the dimmed screen
    engine.Advance(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popups->ActivePopup(), nullptr);
}

// ---- store page address ----

TEST(UrlOpener, OpensOnlyWebAddresses) {
    // This test does not use the fixture, so it resets the opener itself, here and at the end.
    platform::UrlOpener::Reset();
    std::vector<std::string> handed;
    platform::UrlOpener::SetHandler([&](const std::string& url) { handed.push_back(url); });
    engine::LogCapture log;

    // The seven cover an empty text, a missing scheme, three schemes other than http and https, a
    // missing host and a space in the host. A refused address is neither recorded nor handed on,
    // and logs one warning.
    for (const char* refused :
         {"", "store.example.com/app", "ftp://store.example.com/app", "javascript:alert(1)",
          "file:///etc/passwd", "https://", "https://exa mple.com/"}) {
        platform::UrlOpener::Open(refused);
    }
    EXPECT_TRUE(platform::UrlOpener::Opened().empty());
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 7);

    platform::UrlOpener::Open("https://store.example.com/app?id=7");
    // The scheme is matched without regard to case, and the address is passed on exactly as given,
    // not lowered.
    platform::UrlOpener::Open("HTTP://example.com");
    const std::vector<std::string> opened{"https://store.example.com/app?id=7", "HTTP://example.com"};
    EXPECT_EQ(platform::UrlOpener::Opened(), opened);
    EXPECT_EQ(handed, opened);
    EXPECT_TRUE(log.Contains("Opening https://store.example.com/app?id=7"));
    platform::UrlOpener::Reset();
}

}  // namespace
