#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class GameController;

// The battle's fixed playable area and its reference points: where a level layout goes, where the
// army lines up, what counts as outside. The area is 8.5 world units high, PlayAreaAspectWH times as
// wide, centred on the camera; fitting it to the screen joins with the camera work.
class CameraController : public engine::Component {
public:
    static constexpr float PLAY_AREA_HEIGHT = 8.5f;

    // Width / height of the playable area.
    float PlayAreaAspectWH = 1.0f;

    engine::Vec2 BottomLeftWorldPosition{};
    engine::Vec2 BottomRightWorldPosition{};
    engine::Vec2 TopLeftWorldPosition{};
    engine::Vec2 TopRightWorldPosition{};

    void Start() override;
    // Lays the area out again.
    void Init(GameController* gameController);

    // The middle of the top edge, 0.96 of the way up: level layouts are placed here.
    engine::Vec2 GetLevelPosition() const;
    // The middle of the bottom edge, 0.2 of the way up: home units line up here.
    engine::Vec2 GetSpawnPosition() const;
    // Edges count as inside.
    bool IsOutsidePlayableArea(float x, float y) const;

private:
    void Layout();

    GameController* gameController = nullptr;
};

}  // namespace game
