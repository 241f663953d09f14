/*
 * Offers the player new unit kinds and sells one of them. Init either rolls an offer and plays the
 * roulette or goes straight to the choice page with the offer kept in the world model. The
 * roulette runs from StartRoulette through a delayed StartSpin, then Update lights the slots until
 * FinishSpin pulses the winners and schedules ShowChoicePage. Skipping jumps to that page from
 * anywhere on the way. Delays and spin follow real time, because the battle is paused while the
 * popup is open.
 */
#include "battle/roster/unlock_unit_popup.h"

#include <algorithm>
#include <utility>

#include "battle/game_controller.h"
#include "battle/roster/lucky_unit_element_ui.h"
#include "battle/roster/unlock_unit_ui.h"
#include "battle/world_controller.h"
#include "economy/catalogue_types.h"
#include "economy/game_utilities.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shell/popup_colors.h"

namespace game {

void UnlockUnitPopup::ResetStatics() {
    // The event is static and outlives each popup, so its listeners have to be dropped explicitly.
    NewUnitUnlocked.Clear();
}

void UnlockUnitPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "UnlockUnitPopup");
    GameController* game = GameController::Instance;
    worldController = game ? game->WorldController : nullptr;
    subscriptions.Clear();
    // Gold may change while the popup is open, so the cards' buttons follow it. Before the cards
    // exist the handler has nothing to update.
    subscriptions += WorldController::GoldChanged.Subscribe([this](BigNumber) { RefreshChoiceButtons(); });
    if (SkipButton) subscriptions += SkipButton->OnClick.Subscribe([this] { Skip(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { CloseWithCallback(); });

    WorldController* world = worldController.Get();
    if (!world) {
        engine::Log::Error("UnlockUnitPopup: no run state; nothing is offered");
        // The choice page is shown even without an offer because the close button sits on it.
        ShowChoicePage();
        return;
    }
    _unlockedUnitCount = static_cast<int>(world->WorldModel.UnitModels.size());
    _availableUnits.clear();
    for (int unitId = 0; unitId < TOTAL_UNIT; ++unitId) {
        if (!world->WorldModel.ContainsUnitId(unitId)) _availableUnits.push_back(unitId);
    }

    // RollOffer raises the index, so the equality holds only until an offer is rolled for the
    // current number of kinds. With 1 kind and index 0, 0 + 1 == 1 rolls and the index becomes 1;
    // reopening compares 2 with 1 and keeps the offer. After a purchase there are 2 kinds, 1 + 1
    // == 2, and a new offer is rolled.
    if (world->WorldModel.LastBallOrderIndex + 1 == _unlockedUnitCount || !IsOfferUsable(*world)) {
        RollOffer(*world);
        if (_unitIndexes.empty()) {
            ShowChoicePage();
        } else {
            StartRoulette();
        }
        return;
    }
    _unitIndexes.assign(world->WorldModel.LastBallOrders.begin(), world->WorldModel.LastBallOrders.end());
    ShowChoicePage();
}

bool UnlockUnitPopup::IsOfferUsable(const WorldController& world) const {
    // A kept offer must still be one the player can take: a kind bought some other way (creative mode)
    // or an empty offer while kinds are left would leave the player nothing to choose for the rest of
    // the run.
    const std::vector<std::int32_t>& offer = world.WorldModel.LastBallOrders;
    // An empty offer is right only when the run owns every kind; accepting it then avoids a
    // pointless new roll.
    if (offer.empty()) return _availableUnits.empty();
    return std::all_of(offer.begin(), offer.end(), [&world](std::int32_t unitId) {
        return IsArmyUnitId(unitId) && !world.WorldModel.ContainsUnitId(unitId);
    });
}

// Draws without replacement: each pick is erased from a copy of the available kinds, so an offer
// never holds the same kind twice. With fewer kinds left than OFFER_SIZE it offers all of them,
// and with none it stores an empty offer.
void UnlockUnitPopup::RollOffer(WorldController& world) {
    std::vector<int> candidates = _availableUnits;
    _unitIndexes.clear();
    const int count = std::min(OFFER_SIZE, static_cast<int>(candidates.size()));
    for (int i = 0; i < count; ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        _unitIndexes.push_back(candidates[static_cast<std::size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    // The offer is stored and saved before the roulette starts, so closing and reopening the popup
    // shows the same kinds instead of drawing again.
    world.WorldModel.LastBallOrders.assign(_unitIndexes.begin(), _unitIndexes.end());
    ++world.WorldModel.LastBallOrderIndex;
    world.SaveWorldData();
}

void UnlockUnitPopup::StartRoulette() {
    if (RandomUnitParent) RandomUnitParent->SetActive(true);
    if (UnitSelectParent) UnitSelectParent->SetActive(false);
    // The spin methods use the elements without null tests and rely on this cleanup. It also has
    // to precede the count, since slot indexes refer to the compacted list.
    std::erase(LuckyUnitElements, nullptr);
    const int elements = static_cast<int>(LuckyUnitElements.size());
    const int offered = static_cast<int>(_unitIndexes.size());
    if (elements < offered || _availableUnits.empty()) {
        // A roulette too small for the offer cannot show it: straight to the choice.
        ShowChoicePage();
        return;
    }
    for (LuckyUnitElementUI* element : LuckyUnitElements) {
        // Filler slots draw with repetition and may even show an offered kind; only the selected
        // flag set below marks a winner.
        const int shown = _availableUnits[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(_availableUnits.size())))];
        element->Init(shown, false);
    }
    // The offer lands on consecutive slots; the last slot is never the first of them, and an offer of
    // two still fits.
    const int start = std::min(engine::Random::Range(0, elements - 1), elements - offered);
    for (int k = 0; k < offered; ++k) {
        LuckyUnitElements[static_cast<std::size_t>(start + k)]->Init(
            _unitIndexes[static_cast<std::size_t>(k)], true);
    }
    _lastSelectedIndex = start + offered - 1;
    // Flashing starts after the last Init call, because Init stops a slot's animations.
    for (LuckyUnitElementUI* element : LuckyUnitElements) element->StartFlash();
    spinStart = Invoke(
        SPIN_START_DELAY, [this] { StartSpin(); }, engine::TimeKind::Real);
}

// Lists every light of the spin with its time. A step's progress is its 1-based number over all
// steps, bent by the curve if there is one and scaled to the duration. With 3 loops of 8 slots,
// slot 4 of the last loop is step 21 of 24, so its progress is 0.875.
std::vector<UnlockUnitPopup::SpinLight> UnlockUnitPopup::SpinSchedule() const {
    std::vector<SpinLight> lights;
    const int elements = static_cast<int>(LuckyUnitElements.size());
    if (elements == 0 || LoopCount <= 0) return lights;
    const double steps = static_cast<double>(LoopCount) * elements;
    for (int i = 0; i < LoopCount; ++i) {
        const bool lastLoop = i == LoopCount - 1;
        for (int j = 0; j < elements; ++j) {
            // The last loop ends on the last winner, so the spin stops there instead of running on
            // to the end of the row.
            if (lastLoop && j > _lastSelectedIndex) break;
            const float progress = static_cast<float>((i * elements + j + 1) / steps);
            const double curve = AnimationCurve ? AnimationCurve(progress) : progress;
            const bool selected = LuckyUnitElements[static_cast<std::size_t>(j)]->IsSelected;
            // Winners passed in earlier loops fade like the other slots; they stay lit only in the
            // last loop.
            lights.push_back({curve * SelectAnimationDuration, j, lastLoop && selected});
        }
    }
    // Update walks the list front to back and stops at the first light not yet due, so times must
    // not decrease. A curve that dips could break that; the stable sort restores it and keeps slot
    // order for equal times.
    std::stable_sort(lights.begin(), lights.end(),
                     [](const SpinLight& a, const SpinLight& b) { return a.At < b.At; });
    return lights;
}

void UnlockUnitPopup::StartSpin() {
    // The delayed call may come after a skip, when the choice page is already up.
    if (_isAnimationSkipped || choicePageShown) return;
    // A running flash would keep writing the outline colour over the spin's lights.
    for (LuckyUnitElementUI* element : LuckyUnitElements) element->StopAnimations();
    schedule = SpinSchedule();
    nextLight = 0;
    spinStartTime = engine::Time::RealTime();
    spinning = true;
    // Runs at once so that lights due at time zero do not wait a frame; an empty schedule finishes
    // here and still leads to the choice page.
    Update();
}

void UnlockUnitPopup::Update() {
    if (!spinning) return;
    const double elapsed = engine::Time::RealTime() - spinStartTime;
    // A long frame can make several lights due, and the loop plays them all in order. The tiny
    // tolerance keeps rounding from delaying a light by a frame.
    while (nextLight < schedule.size() && schedule[nextLight].At <= elapsed + 1e-9) {
        const SpinLight& light = schedule[nextLight++];
        LuckyUnitElements[static_cast<std::size_t>(light.Element)]->Light(light.StaysLit);
    }
    if (nextLight >= schedule.size()) FinishSpin();
}

void UnlockUnitPopup::FinishSpin() {
    // Cleared first so that Update cannot finish the same spin again while the pulse plays.
    spinning = false;
    for (LuckyUnitElementUI* element : LuckyUnitElements) {
        if (element->IsSelected) element->Pulse();
    }
    // The choice follows once the winners have pulsed.
    spinEnd = Invoke(
        LuckyUnitElementUI::PULSE_DURATION * LuckyUnitElementUI::PULSE_LOOPS, [this] { ShowChoicePage(); },
        engine::TimeKind::Real);
}

void UnlockUnitPopup::Skip() {
    if (choicePageShown) return;
    _isAnimationSkipped = true;
    ShowChoicePage();
}

// The common end of every path: kept offer, finished spin, skip or failure. The upper half stops
// the roulette and swaps the pages on each call; the part after the choicePageShown test builds
// the cards once.
void UnlockUnitPopup::ShowChoicePage() {
    spinning = false;
    StopRoutine(spinStart);
    StopRoutine(spinEnd);
    for (LuckyUnitElementUI* element : LuckyUnitElements) {
        // The null test is needed here because this method can run without StartRoulette having
        // cleaned the list.
        if (element) element->StopAnimations();
    }
    if (RandomUnitParent) RandomUnitParent->SetActive(false);
    if (UnitSelectParent) UnitSelectParent->SetActive(true);
    if (choicePageShown) return;
    choicePageShown = true;
    // The price comes from the number of kinds owned when the popup opened, and it stays fixed for
    // as long as the cards are shown.
    _unlockCost = GameUtilities::GetNewUnitUnlockCost(_unlockedUnitCount);
    if (!ContentTransform || !UnlockUnitUITemplate.build) {
        if (!_unitIndexes.empty()) engine::Log::Error("UnlockUnitPopup: no choice card template or content");
        return;
    }
    const float width = 420.0f;
    // Centres the row of cards: two stand at -210 and 210, a single one at 0. For an empty offer
    // size() - 1 wraps around, but the loop then makes no card and the value goes unused.
    const float left = -0.5f * width * static_cast<float>(_unitIndexes.size() - 1);
    for (std::size_t k = 0; k < _unitIndexes.size(); ++k) {
        engine::GameObject* card = Object().Owner().Instantiate(UnlockUnitUITemplate, ContentTransform);
        UnlockUnitUI* unlockUnitUI = card ? card->GetComponent<UnlockUnitUI>() : nullptr;
        if (!unlockUnitUI) {
            engine::Log::Error("UnlockUnitPopup: the choice card template makes no UnlockUnitUI");
            if (card) Object().Owner().Destroy(card);
            continue;
        }
        if (auto* rect = card->GetComponent<engine::UiRect>())
            rect->AnchoredPosition = {left + width * static_cast<float>(k), 0.0f};
        unlockUnitUI->Init(_unitIndexes[k]);
        // The subscription joins the popup's own bag, so it ends with the popup's other handlers.
        subscriptions += unlockUnitUI->UnitSelected.Subscribe([this](int unitId) { OnUnitSelected(unitId); });
        _unlockUnitUIs.push_back(unlockUnitUI);
    }
    RefreshChoiceButtons();
}

void UnlockUnitPopup::RefreshChoiceButtons() {
    const WorldController* world = worldController.Get();
    // Gold exactly equal to the price is enough. Once a choice is made, chosen keeps all cards
    // disabled whatever the gold does.
    const bool affordable = world && world->Gold() >= _unlockCost;
    for (UnlockUnitUI* unlockUnitUI : _unlockUnitUIs) unlockUnitUI->SetInteractable(affordable && !chosen);
}

// Repeats the affordability test at the moment of the press and accepts only kinds from the
// current offer. The order matters: chosen is set after AddNewUnit succeeds, so a refused purchase
// leaves the cards usable, and listeners hear of the new kind before the popup closes.
void UnlockUnitPopup::OnUnitSelected(int unitId) {
    WorldController* world = worldController.Get();
    if (chosen || !world || world->Gold() < _unlockCost) return;
    if (std::find(_unitIndexes.begin(), _unitIndexes.end(), unitId) == _unitIndexes.end()) return;
    if (!world->AddNewUnit(unitId)) return;
    chosen = true;
    RefreshChoiceButtons();
    engine::Log::Info("New unit selected: {}", unitId);
    NewUnitUnlocked.Raise(unitId);
    CloseWithCallback();
}

void UnlockUnitPopup::OnDestroy() {
    // GoldChanged is static, so its handler must not outlive the popup it captures.
    subscriptions.Clear();
}

namespace {

using popup_colors::PANEL_COLOR;
constexpr engine::Color CARD_COLOR{0.22f, 0.25f, 0.34f, 1.0f};
constexpr engine::Color SLOT_COLOR{0.28f, 0.31f, 0.42f, 1.0f};
using popup_colors::TEXT_COLOR;
constexpr engine::Color LABEL_COLOR{0.72f, 0.76f, 0.85f, 1.0f};
constexpr engine::Color CHOOSE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color SKIP_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
constexpr engine::Vec2 PANEL_SIZE{960.0f, 1100.0f};
constexpr engine::Vec2 CARD_SIZE{400.0f, 620.0f};
// Must stay even. With 7 slots a row would hold 3, and slot 6 would land on the same place as slot
// 3.
constexpr int ROULETTE_SLOTS = 8;
constexpr float SLOT_SIZE = 180.0f;
constexpr float SLOT_GAP = 28.0f;

}  // namespace

engine::Prefab UnlockUnitPopup::UnlockUnitUIPrefab() {
    return {"UnlockUnitUI", [](engine::GameObject& root) {
                // ShowChoicePage positions each card through this rect on the root; without it the
                // cards would not be spread out.
                auto* rect = root.AddComponent<engine::UiRect>();
                rect->SizeDelta = CARD_SIZE;
                root.AddComponent<engine::UiImage>()->Color = CARD_COLOR;
                engine::UiImage* icon = engine::CreateUiPanel(root, "Icon", SLOT_COLOR, {0.0f, 180.0f},
                                                              {200.0f, 200.0f}, engine::ImageShape::Circle);
                engine::UiText* name = engine::CreateUiLabel(root, "Name", "", 52.0f, TEXT_COLOR,
                                                             {0.0f, 20.0f}, {360.0f, 80.0f}, true);
                engine::UiText* description = engine::CreateUiLabel(
                    root, "Description", "", 30.0f, LABEL_COLOR, {0.0f, -100.0f}, {360.0f, 150.0f});
                engine::UiButton* button =
                    engine::CreateUiButton(root, "ChooseButton", "CHOOSE", 44.0f, CHOOSE_COLOR, TEXT_COLOR,
                                           {0.0f, -240.0f}, {320.0f, 110.0f});
                root.AddComponentWith<UnlockUnitUI>([&](UnlockUnitUI& card) {
                    card.IconImage = icon;
                    card.NameText = name;
                    card.DescriptionText = description;
                    card.Button = button;
                });
            }};
}

engine::Prefab UnlockUnitPopup::Template() {
    return {
        "UnlockUnitPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::CreateUiLabel(*panel, "UnlockUnitTitle", "NEW UNIT", 64.0f, TEXT_COLOR, {0.0f, 460.0f},
                                  {800.0f, 100.0f}, true);

            // The roulette: two rows of slots.
            engine::GameObject* roulette =
                engine::CreateUiElement(*panel, "RandomUnitParent", {}, PANEL_SIZE);
            std::vector<LuckyUnitElementUI*> slots;
            const int perRow = ROULETTE_SLOTS / 2;
            // Four slots of 180 and three gaps of 28 make 804, which fits the 960 wide panel. The
            // first slot's centre is then at -402 + 90 = -312.
            const float rowWidth = perRow * SLOT_SIZE + (perRow - 1) * SLOT_GAP;
            for (int k = 0; k < ROULETTE_SLOTS; ++k) {
                const int column = k % perRow;
                // The second row runs backwards so consecutive slots stay neighbours on screen.
                const int shownColumn = k < perRow ? column : perRow - 1 - column;
                const float x = -0.5f * rowWidth + SLOT_SIZE * 0.5f + shownColumn * (SLOT_SIZE + SLOT_GAP);
                const float y = k < perRow ? 150.0f : -70.0f;
                engine::GameObject* slot = engine::CreateUiElement(
                    *roulette, "LuckyUnitElement" + std::to_string(k), {x, y}, {SLOT_SIZE, SLOT_SIZE});
                // The outline is 16 larger than the picture, which leaves a border of 8 on each
                // side.
                engine::UiImage* outline =
                    engine::CreateUiPanel(*slot, "Outline", LuckyUnitElementUI::FLASH_COLOR_CLEAR, {},
                                          {SLOT_SIZE + 16.0f, SLOT_SIZE + 16.0f});
                engine::UiImage* picture = engine::CreateUiPanel(
                    *slot, "Unit", SLOT_COLOR, {}, {SLOT_SIZE, SLOT_SIZE}, engine::ImageShape::Circle);
                engine::UiText* name =
                    engine::CreateUiLabel(*slot, "Name", "", 30.0f, TEXT_COLOR, {}, {SLOT_SIZE, 44.0f}, true);
                // The order of this list is the order in which the spin visits the slots.
                slots.push_back(slot->AddComponentWith<LuckyUnitElementUI>([&](LuckyUnitElementUI& element) {
                    element.OutlineImage = outline;
                    element.UnitImage = picture;
                    element.NameText = name;
                }));
            }
            // Skip belongs to the roulette and close to the choice page, so each button appears
            // and disappears with its page.
            engine::UiButton* skip =
                engine::CreateUiButton(*roulette, "UnlockSkipButton", "SKIP", 44.0f, SKIP_COLOR, TEXT_COLOR,
                                       {0.0f, -380.0f}, {320.0f, 110.0f});

            // The choice page.
            engine::GameObject* choice = engine::CreateUiElement(*panel, "UnitSelectParent", {}, PANEL_SIZE);
            engine::GameObject* content =
                engine::CreateUiElement(*choice, "UnlockUnitContent", {0.0f, 20.0f}, {900.0f, CARD_SIZE.y});
            engine::UiButton* close =
                engine::CreateUiButton(*choice, "UnlockCloseButton", "X", 48.0f, SKIP_COLOR, TEXT_COLOR,
                                       {410.0f, 480.0f}, {100.0f, 100.0f});
            choice->SetActive(false);

            root.AddComponentWith<UnlockUnitPopup>([&](UnlockUnitPopup& popup) {
                popup.canvasGroup = group;
                popup.RandomUnitParent = roulette;
                popup.UnitSelectParent = choice;
                popup.ContentTransform = content;
                popup.LuckyUnitElements = slots;
                popup.UnlockUnitUITemplate = UnlockUnitUIPrefab();
                popup.SkipButton = skip;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
