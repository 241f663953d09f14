/*
 * Runs a five-star rating popup. Each star turns its button's click into an event carrying its id;
 * the popup listens to its stars, lights the row up to the tapped one and counts the lit stars.
 * That count decides what the rate button does: above the threshold it opens the store page and
 * marks the rating as submitted, otherwise it only closes the popup. The template builds the
 * elements and hands their pointers to the popup, and Init has to run after that, because it binds
 * the handlers to them.
 */
#include "app/rate_us_popup.h"

#include <string>
#include <utility>

#include "app/game_settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {

// ---- star ----

void RateUsStarBehaviour::Awake() {
    if (auto* button = Object().GetComponent<engine::UiButton>()) {
        buttonClick_ = button->OnClick.Subscribe([this] { Click(); });
    }
    // Paints the icon to match lit_, which starts false, so a star looks dark before the first
    // tap.
    SetLit(lit_);
}

void RateUsStarBehaviour::OnDisable() {
    SetLit(false);
}

void RateUsStarBehaviour::SetLit(bool lit) {
    // The state is stored even when there is no icon, so IsLit() stays right for a star without a
    // glyph.
    lit_ = lit;
    if (Icon) Icon->Color = lit ? LitColor : DarkColor;
}

void RateUsStarBehaviour::Click() {
    StarClicked.Raise(StarId);
}

// ---- popup ----

void RateUsPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "RateUsPopup");
    // Without a registry the pointer keeps its earlier value, null at first; the uses below check
    // it.
    if (ControllerManager* registry = ControllerManager::Instance) userController = registry->UserController;

    // Drops the bindings of an earlier Init, so that one tap does not run a handler twice.
    subscriptions_.Clear();
    for (RateUsStarBehaviour* star : rateUsStars) {
        if (!star) continue;
        star->SetLit(false);
        subscriptions_ += star->StarClicked.Subscribe([this](int starId) { OnStarClicked(starId); });
    }
    // Reset together with the stars darkened above, because the count is otherwise recomputed only
    // on a star tap.
    rateValue = 0;
    if (rateButton) {
        rateButton->Interactable = false;
        subscriptions_ += rateButton->OnClick.Subscribe([this] { OnRateButtonClicked(); });
    }
    if (laterButton) subscriptions_ += laterButton->OnClick.Subscribe([this] { OnLaterButtonClicked(); });

    // Set when the popup is shown, not when it is answered, so choosing later also counts as
    // having been asked in this session.
    if (userController) userController->IsRateUsRequestedCurrentSession = true;
}

// Rebuilds the whole row on each tap, so a lower rating can replace a higher one. With ids 1 to 5,
// tapping 4 lights stars 1 to 4 and gives 4; tapping 2 afterwards darkens 3 and 4 and gives 2.
void RateUsPopup::OnStarClicked(int starId) {
    engine::Log::Debug("Star Id : " + std::to_string(starId));
    rateValue = 0;
    for (RateUsStarBehaviour* star : rateUsStars) {
        if (!star) continue;
        const bool lit = star->StarId <= starId;
        star->SetLit(lit);
        rateValue += lit ? 1 : 0;
    }
    if (rateButton) rateButton->Interactable = true;
}

void RateUsPopup::OnRateButtonClicked() {
    // The comparison is strict: 3 stars give false, 4 give true.
    const bool toStore = rateValue > STORE_RATING_THRESHOLD;
    // Read before closing: the close may already start tearing the popup down.
    UserController* user = userController;
    CloseWithCallback();
    // A low rating ends here and is not marked as submitted.
    if (!toStore) return;
    platform::UrlOpener::Open(GameSettings::Get().StorePageUrl);
    if (user) user->SetRateUsSubmitted(true);
}

void RateUsPopup::OnLaterButtonClicked() {
    CloseWithCallback();
}

// ---- template ----

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color HINT_COLOR{0.72f, 0.75f, 0.82f, 1.0f};
constexpr engine::Color RATE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color LATER_COLOR{0.38f, 0.4f, 0.47f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{900.0f, 820.0f};
constexpr engine::Vec2 STAR_SIZE{150.0f, 150.0f};
// Stars are 150 wide, so centres 165 apart leave gaps of 15. The row spans 4 * 165 + 150 = 810,
// which fits the 900 wide panel.
constexpr float STAR_SPACING = 165.0f;
constexpr float STAR_ROW_Y = 40.0f;
constexpr engine::Vec2 BUTTON_SIZE{340.0f, 120.0f};
constexpr float BUTTON_ROW_Y = -270.0f;
// Half a button is 170, so the inner edges lie 20 from the middle, a gap of 40, and the outer
// edges at 360, inside the panel's half width of 450.
constexpr float BUTTON_OFFSET_X = 190.0f;

engine::UiText* Label(engine::GameObject& parent, const char* name, const std::string& text, float fontSize,
                      engine::Color color, engine::Vec2 position, engine::Vec2 size, bool bold) {
    return engine::CreateUiLabel(parent, name, text, fontSize, color, position, size, bold);
}

engine::UiButton* Button(engine::GameObject& parent, const char* name, const char* text, engine::Color color,
                         engine::Vec2 position) {
    return engine::CreateUiButton(parent, name, text, 48.0f, color, TEXT_COLOR, position, BUTTON_SIZE);
}

RateUsStarBehaviour* Star(engine::GameObject& parent, int id) {
    const std::string name = "Star" + std::to_string(id);
    // Star 3 sits in the middle: id 1 gives -330, id 3 gives 0 and id 5 gives 330. A different
    // number of stars needs a different middle id here.
    const float x = static_cast<float>(id - 3) * STAR_SPACING;
    engine::GameObject* object = engine::CreateUiElement(parent, name, {x, STAR_ROW_Y}, STAR_SIZE);
    // An invisible hit area, so the whole square takes the tap and not only the glyph.
    auto* hitArea = object->AddComponent<engine::UiImage>();
    hitArea->Color = {1.0f, 1.0f, 1.0f, 0.0f};
    hitArea->Shape = engine::ImageShape::Circle;
    // Has to be on this object by the time the star's Awake looks for a button; otherwise a tap
    // would not reach Click.
    object->AddComponent<engine::UiButton>();
    engine::UiText* icon = Label(*object, "Icon", "\u2605", 130.0f, TEXT_COLOR, {}, STAR_SIZE, false);
    return object->AddComponentWith<RateUsStarBehaviour>([&](RateUsStarBehaviour& star) {
        star.StarId = id;
        star.Icon = icon;
    });
}

}  // namespace

engine::Prefab RateUsPopup::Template() {
    return {"RateUsPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();

                // The panel takes taps, so only taps beside it reach the overlay and close the popup.
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();

                Label(*panel, "Title", "Enjoying the game?", 64.0f, TEXT_COLOR, {0.0f, 295.0f},
                      {820.0f, 110.0f}, true);
                Label(*panel, "Message", "Tap a star to rate us", 40.0f, HINT_COLOR, {0.0f, 195.0f},
                      {820.0f, 70.0f}, false);

                std::vector<RateUsStarBehaviour*> stars;
                for (int id = 1; id <= 5; ++id) stars.push_back(Star(*panel, id));

                engine::UiButton* later =
                    Button(*panel, "LaterButton", "LATER", LATER_COLOR, {-BUTTON_OFFSET_X, BUTTON_ROW_Y});
                engine::UiButton* rate =
                    Button(*panel, "RateButton", "RATE", RATE_COLOR, {BUTTON_OFFSET_X, BUTTON_ROW_Y});
                // Matches what Init sets, so the button is already disabled before Init has run.
                rate->Interactable = false;

                // Added last because it takes pointers to the elements built above. They are plain
                // pointers into the tree under root and must not be used once those objects are
                // gone.
                root.AddComponentWith<RateUsPopup>([&](RateUsPopup& popup) {
                    popup.canvasGroup = group;
                    popup.rateUsStars = stars;
                    popup.rateButton = rate;
                    popup.laterButton = later;
                });
            }};
}

}  // namespace game
