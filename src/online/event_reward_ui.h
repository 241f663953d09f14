#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One row of the event's rewards: what clearing level Level of a tier pays the first time, potions
// (tier x level x 10) and gems (level), or a completed mark once the level is cleared in this tier.
class EventRewardUI : public engine::Component {
public:
    static constexpr engine::Color ROW_COLOR{0.2f, 0.22f, 0.32f, 1.0f};
    static constexpr engine::Color COMPLETED_COLOR{0.27f, 0.55f, 0.33f, 1.0f};
    static constexpr int POTIONS_PER_TIER_LEVEL = 10;

    int Level = 1;
    engine::UiImage* Background = nullptr;
    engine::UiText* LevelText = nullptr;
    engine::UiText* PotionText = nullptr;
    engine::UiText* GemText = nullptr;
    engine::GameObject* CompletedMark = nullptr;

    void Set(int tier, bool completed);
    bool IsCompleted() const { return completed; }

    static std::int64_t PotionPrize(int tier, int level);
    // "EventReward_<level>"; its texts are "EventRewardPotion_<level>" and so on.
    static std::string ObjectName(int level);
    static EventRewardUI* Create(engine::GameObject& parent, int level, engine::Vec2 position,
                                 engine::Vec2 size);

private:
    bool completed = false;
};

}  // namespace game
