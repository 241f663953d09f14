/*
 * Tests the health labels that float over units, with a small hand-built canvas and camera instead
 * of a battle scene. Units are announced through the static CharacterSpawned and CharacterDied
 * events: a spawn gives the unit a label and a death returns it to a pool. In between, each engine
 * step moves the label over its unit and rewrites its text. Because those events and other game
 * state are static, they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_camera.h"
#include "battle/camera_controller.h"
#include "battle/hp_parent_ui.h"
#include "battle/hp_ui.h"
#include "economy/catalogue_records.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "support/game_statics.h"
#include "units/character.h"

namespace {

using game::BigNumber;
using game::Character;
using game::HpParentUI;

// A canvas with the label parent stretched over it, and a camera of half-height 5 at the origin.
class HpUITest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine::Screen::Reset();
        engine::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::UiCanvas>();
        canvas->AddComponent<engine::UiRect>()->StretchToParent();
        engine::GameObject* parent = engine.CreateObject("HpParent", canvas);
        parent->AddComponent<engine::UiRect>()->StretchToParent();
        camera = engine.CreateObject("Camera")->AddComponent<game::BattleCamera>();
        // The camera is passed while the component is being added, so the parent has it before the
        // first label is placed.
        hp = parent->AddComponentWith<HpParentUI>(
            [&](HpParentUI& ui) { ui.Camera = engine::Handle<game::BattleCamera>(camera); });
        warriorData.UnitId = 0;
        goldData.UnitId = HpParentUI::GOLD_UNIT_ID;
    }
    void TearDown() override {
        engine::Screen::Reset();
        test::ResetGameStatics();
    }

    // The unit keeps a pointer to the data, so callers pass one of the fixture's records, which
    // last for the whole test. Health and maximum start equal, and the counter gives each object
    // its own name.
    Character* Unit(const game::UnitData& data, double health, engine::Vec2 position = {}) {
        engine::GameObject* object = engine.CreateObject("Unit" + std::to_string(++units));
        object->SetPosition(position);
        auto* unit = object->AddComponent<Character>();
        unit->UnitData = &data;
        unit->Health = unit->MaxHealth = BigNumber(health);
        return unit;
    }

    // The unit must have a label at this point, since the result of the lookup is followed without
    // a check.
    engine::Vec2 LabelPosition(const Character* unit) {
        return hp->LabelOf(unit)->Object().GetComponent<engine::UiRect>()->AnchoredPosition;
    }

    engine::Engine engine;
    game::BattleCamera* camera = nullptr;
    HpParentUI* hp = nullptr;
    game::UnitData warriorData;
    game::UnitData goldData;
    int units = 0;
};

// Health is rounded to a whole number and then kept at 1 or more: 12.6 reads 13, 999.6 reads
// 1,000, and both 0.3 and 0.0 read 1. The gold unit shows "$" whatever its health.
TEST_F(HpUITest, HealthTextRoundsToTheNotationAndNeverReadsZero) {
    struct Case {
        const game::UnitData* data;
        double health;
        const char* text;
    };
    const Case cases[] = {
        {&warriorData, 0.3, "1"},       {&warriorData, 0.0, "1"}, {&warriorData, 12.6, "13"},
        {&warriorData, 999.6, "1,000"}, {&goldData, 0.3, "$"},    {&goldData, 5e9, "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        EXPECT_EQ(HpParentUI::HealthText(*Unit(*c.data, c.health)), c.text);
    }
}

TEST_F(HpUITest, SpawnedUnitsGetALabelBeneathTheOthersThatFollowsThemAndGoesBackOnDeath) {
    Character* first = Unit(warriorData, 40, {0.0f, 0.0f});
    Character* second = Unit(goldData, 10, {2.5f, -5.0f});
    Character::CharacterSpawned.Raise(first);
    Character::CharacterSpawned.Raise(second);
    Character::CharacterSpawned.Raise(second);  // a second spawn report keeps the one label
    ASSERT_EQ(hp->Count(), 2u);
    ASSERT_EQ(hp->Object().Children().size(), 2u);
    // The newest label is the first child, and earlier children are drawn beneath later ones, so a
    // new unit's label does not cover those already there.
    EXPECT_EQ(hp->Object().Children().front(), &hp->LabelOf(second)->Object()) << "newest drawn beneath";

    engine.Step();
    EXPECT_EQ(hp->LabelOf(first)->CachedText(), "40");
    EXPECT_EQ(hp->LabelOf(second)->CachedText(), "$");
    // The camera shows 10 world units of height over the 1920 canvas units: 192 per world unit.
    const engine::Vec2 centre = LabelPosition(first);
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    const engine::Vec2 corner = LabelPosition(second);
    // The second unit stands at (2.5, -5), which gives x = 540 + 480 = 1020 and y = 960 - 960 = 0,
    // the bottom edge of the canvas.
    EXPECT_NEAR(corner.x, 540.0f + 2.5f * 192.0f, 0.01f);
    EXPECT_NEAR(corner.y, 0.0f, 0.01f);

    // Position and health are changed without any event; the next frame alone has to bring the
    // label up to date.
    first->Object().SetPosition({1.0f, 1.0f});
    first->Health = BigNumber(0.2);
    engine.Step();
    EXPECT_NEAR(LabelPosition(first).x, 540.0f + 192.0f, 0.01f);
    EXPECT_EQ(hp->LabelOf(first)->CachedText(), "1");

    // The object is remembered before the death, because the unit can no longer be used to look it
    // up afterwards.
    engine::GameObject* label = &hp->LabelOf(first)->Object();
    Character::CharacterDied.Raise(first);
    EXPECT_FALSE(hp->Contains(first));
    EXPECT_FALSE(label->ActiveSelf()) << "the label went back to its pool";
    // The pooled label is handed out again for the next unit.
    Character* third = Unit(warriorData, 7);
    Character::CharacterSpawned.Raise(third);
    EXPECT_EQ(&hp->LabelOf(third)->Object(), label);
    EXPECT_TRUE(label->ActiveSelf());
    // No frame has been stepped since the spawn, so a reused label must not show the text of its
    // former unit even for one frame.
    EXPECT_EQ(hp->LabelOf(third)->HPText->Text, "7") << "placed at once, with the new unit's health";
}

TEST_F(HpUITest, ADeathWithoutALabelIsLoggedAndAUnitThatIsGoneLosesItsLabel) {
    std::vector<std::string> warnings;
    // The sink writes into a local list, so it is removed as soon as the one death has been
    // reported.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // This unit is never announced as spawned, so its death finds no label. That has to end in one
    // warning naming the object.
    Character* stranger = Unit(warriorData, 5);
    stranger->Object().SetName("Stranger");
    Character::CharacterDied.Raise(stranger);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Stranger not contained in HpUIs dictionary");

    Character* unit = Unit(warriorData, 5);
    Character::CharacterSpawned.Raise(unit);
    engine::GameObject* label = &hp->LabelOf(unit)->Object();
    // The object is destroyed without a death event, so the parent has to find out by itself that
    // the unit is gone. Two frames are allowed for the removal and for the label to be put back.
    engine.Destroy(&unit->Object());
    engine.Step();
    engine.Step();
    EXPECT_EQ(hp->Count(), 0u);
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(HpUITest, OnAWideWindowTheCanvasIsFittedWithBarsAndLabelsStayOverTheirUnits) {
    // Twice as wide as the canvas shape: the canvas is scaled by 1 and centred with 1080-unit bars.
    engine::Screen::SetResolution(3240, 1920, true);
    Character* unit = Unit(warriorData, 5, {0.0f, 2.5f});
    Character::CharacterSpawned.Raise(unit);
    engine.Step();
    // Label positions are in canvas units, not window pixels, so the bars must not shift them: x
    // stays 540, and y is 960 + 480 = 1440.
    const engine::Vec2 at = LabelPosition(unit);
    EXPECT_NEAR(at.x, 540.0f, 0.01f);
    EXPECT_NEAR(at.y, 960.0f + 2.5f * 192.0f, 0.01f);
}

// The creative settings are filled in before the units spawn and are checked with no frame in
// between, so they must be applied as the label is handed out.
TEST_F(HpUITest, CreativeLookColoursBySideAndScales) {
    hp->Creative.IsColorChanged = true;
    hp->Creative.HomeColor = {0.0f, 1.0f, 0.0f, 1.0f};
    hp->Creative.EnemyColor = {1.0f, 0.0f, 0.0f, 1.0f};
    hp->Creative.IsScaleChanged = true;
    hp->Creative.Scale = 1.5f;
    Character* home = Unit(warriorData, 5);
    home->IsHome = true;
    Character* enemy = Unit(warriorData, 5);
    Character::CharacterSpawned.Raise(home);
    Character::CharacterSpawned.Raise(enemy);
    EXPECT_EQ(hp->LabelOf(home)->HPText->Color.g, 1.0f);
    EXPECT_EQ(hp->LabelOf(enemy)->HPText->Color.r, 1.0f);
    // Red alone would also be 1 on a white label; green at 0 shows that the enemy colour was
    // really applied.
    EXPECT_EQ(hp->LabelOf(enemy)->HPText->Color.g, 0.0f);
    EXPECT_EQ(hp->LabelOf(home)->Object().LocalScale().x, 1.5f);
}

// The font size is divided by the zoom ratio, so a ratio of 2 halves it. A ratio of 0 cannot be
// divided by, and the label then keeps FONT_SIZE.
TEST_F(HpUITest, LabelsKeepTheirApparentSizeOnAZoomedCamera) {
    auto* zoom = engine.CreateObject("Main Camera")->AddComponent<game::CameraController>();
    zoom->ZoomChangeRatio = 2.0f;
    hp->CameraController = zoom;
    Character* unit = Unit(warriorData, 5);
    Character::CharacterSpawned.Raise(unit);
    EXPECT_FLOAT_EQ(hp->LabelOf(unit)->HPText->FontSize, game::HpUI::FONT_SIZE / 2.0f);

    // A broken ratio leaves the size alone rather than blow the labels up.
    zoom->ZoomChangeRatio = 0.0f;
    Character* other = Unit(warriorData, 5);
    Character::CharacterSpawned.Raise(other);
    EXPECT_FLOAT_EQ(hp->LabelOf(other)->HPText->FontSize, game::HpUI::FONT_SIZE);
}

}  // namespace
