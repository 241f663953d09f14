#include "battle/camera_controller.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void CameraController::Start() {
    Layout();
}

void CameraController::Init(GameController* gameController) {
    this->gameController = gameController;
    Layout();
}

void CameraController::Layout() {
    if (!std::isfinite(PlayAreaAspectWH) || PlayAreaAspectWH <= 0.0f) {
        // Keep the last good area rather than collapse the battlefield.
        engine::Log::Warning("Invalid playable area dimensions. Check UI references and padding.");
        return;
    }
    const engine::Vec2 centre = Object().Position();
    const float halfHeight = PLAY_AREA_HEIGHT / 2.0f;
    const float halfWidth = halfHeight * PlayAreaAspectWH;
    BottomLeftWorldPosition = {centre.x - halfWidth, centre.y - halfHeight};
    BottomRightWorldPosition = {centre.x + halfWidth, centre.y - halfHeight};
    TopLeftWorldPosition = {centre.x - halfWidth, centre.y + halfHeight};
    TopRightWorldPosition = {centre.x + halfWidth, centre.y + halfHeight};
}

engine::Vec2 CameraController::GetLevelPosition() const {
    const float bottom = BottomLeftWorldPosition.y;
    const float top = TopLeftWorldPosition.y;
    return {(TopLeftWorldPosition.x + TopRightWorldPosition.x) / 2.0f, bottom + 0.96f * (top - bottom)};
}

engine::Vec2 CameraController::GetSpawnPosition() const {
    const float bottom = BottomLeftWorldPosition.y;
    const float top = TopLeftWorldPosition.y;
    return {(BottomLeftWorldPosition.x + BottomRightWorldPosition.x) / 2.0f, bottom + 0.2f * (top - bottom)};
}

bool CameraController::IsOutsidePlayableArea(float x, float y) const {
    return x < BottomLeftWorldPosition.x || x > BottomRightWorldPosition.x || y < BottomLeftWorldPosition.y ||
           y > TopLeftWorldPosition.y;
}

}  // namespace game
