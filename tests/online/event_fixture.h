#pragma once

#include <chrono>
#include <memory>

#include "economy/catalogue_records.h"
#include "engine/clock.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "online/event_join_popup.h"
#include "progression/progression_fixture.h"
#include "shell/advert_source_fake.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace online_test {

using namespace std::chrono_literals;
using std::chrono::June;
using std::chrono::sys_days;

// June 2026: Friday the 12th to Sunday the 14th is a boss weekend, Monday the 15th to Wednesday the
// 17th a dungeon run, Thursday the 18th neither.
inline constexpr auto YEAR = std::chrono::year{2026};

inline engine::Clock::TimePoint At(unsigned day, std::chrono::minutes timeOfDay,
                                   std::chrono::month month = June) {
    return engine::Clock::TimePoint(sys_days{YEAR / month / std::chrono::day{day}}) + timeOfDay;
}

// The menu's world of the event screens: the shipped catalogue (boss Friday to Sunday with 7 levels,
// dungeon Monday to Wednesday with 10), the join popup's template, a scene loader that counts the
// battles it opens, an advert source the test drives, and the clock frozen on a local time.
class EventTest : public progression_test::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        engine->Scenes().Register(game::GAMEPLAY_SCENE, [this](engine::Engine&) { ++gameplayLoads; });
        engine::GameObject* canvas = Popups().PopupCanvas;
        engine::GameObject* loading = engine->CreateObject("SceneLoadingController", canvas);
        registry->SceneLoadingController =
            loading->AddComponentWith<game::SceneLoadingController>([&](game::SceneLoadingController& s) {
                engine::GameObject* fade = engine->CreateObject("SceneFade", loading);
                fade->AddComponent<engine::UiRect>()->StretchToParent();
                s.DarkImage = fade->AddComponent<engine::UiImage>();
                fade->SetActive(false);
            });
        Popups().EventJoinPopup = game::EventJoinPopup::Template();
        // After the statics reset, which forgets any advert source.
        fakeAdverts = std::make_unique<shell_test::FakeAdverts>();
        engine::Clock::SetUtcOffset(0min);
        SetNow(At(13, 12h));
    }
    void TearDown() override {
        fakeAdverts.reset();
        ProgressionTest::TearDown();
    }

    // The local time, with local time equal to UTC.
    void SetNow(engine::Clock::TimePoint local) { engine::Clock::Set(local); }
    const game::EventData& Boss() { return *Resources().GetEventData(game::EventTypeEnum::Boss); }
    const game::EventData& Dungeon() { return *Resources().GetEventData(game::EventTypeEnum::Dungeon); }
    shell_test::FakeAdverts& Adverts() { return *fakeAdverts; }

    bool Shown(const char* name) { return engine::IsShown(*engine, name); }
    std::string Text(const char* name) { return engine::TextOf(*engine, name); }
    bool Press(const char* name) {
        const bool pressed = engine::PressButton(*engine, name);
        engine->Step();
        return pressed;
    }
    game::EventJoinPopup* ActiveJoinPopup() { return dynamic_cast<game::EventJoinPopup*>(ActivePopup()); }

    int gameplayLoads = 0;
    std::unique_ptr<shell_test::FakeAdverts> fakeAdverts;
};

}  // namespace online_test
