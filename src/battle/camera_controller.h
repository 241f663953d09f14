#pragma once

#include <string>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/ui/ui_rect.h"
#include "shell/camera_view.h"

namespace engine {
class GameObject;
}

namespace game {

class BattleCamera;
class GameController;

// The look of the playable-area panel, for whoever draws the battle: a rectangle of Size times its
// object's scale, centred on the object, drawn before everything else in the world.
class PlayableAreaPanel : public engine::Component {
public:
    // Empty: a plain white texel.
    std::string Sprite;
    // The sprite keeps its borders and stretches its middle to Size.
    bool Sliced = false;
    engine::Vec2 Size{1.0f, 1.0f};
    engine::Color Color{};
    int SortingOrder = -1;
};

// The battle's fixed playable area, fitted into the strip of screen between the top bar and the bottom
// menu on any screen shape, with walls around it, and the battle's reference points: where a level
// layout goes, where the army lines up, what counts as outside. The area is 8.5 world units high and
// PlayAreaAspectWH times as wide; the camera shows 9.5 units over the fitted rectangle's height, so the
// area keeps half a unit of air at top and bottom. Nothing moves the camera during play.
class CameraController : public engine::Component, public CameraView {
public:
    static constexpr float PLAY_AREA_HEIGHT = 8.5f;
    // World height shown over the fitted rectangle.
    static constexpr float FITTED_VIEW_HEIGHT = 9.5f;
    // Below this the rectangle is too thin to fit a view to.
    static constexpr float MIN_VIEWPORT_HEIGHT = 0.001f;
    static constexpr float SPAWN_HEIGHT_FRACTION = 0.2f;
    static constexpr float LEVEL_HEIGHT_FRACTION = 0.96f;
    static constexpr const char* DEBUG_PANEL_NAME = "DEBUG_PlayableArea";
    static constexpr engine::Color DEBUG_PANEL_COLOR{0.9529412f, 0.9529412f, 0.9529412f, 1.0f};

    // Width / height of the playable area.
    float PlayAreaAspectWH = 1.0f;
    // Margin around the fitted rectangle, as a fraction of the screen.
    float PaddingViewport = 0.02f;
    // The two panels that bound the free strip; a missing one counts as the screen's edge.
    engine::Handle<engine::UiRect> BottomMenuRectTransform;
    engine::Handle<engine::UiRect> TopBarRectTransform;
    // Shown stretched over the area; empty for a plain panel.
    std::string PlayableAreaSprite;
    // The four walls; each is placed only if present, and its BoxCollider2D, if any, sized.
    engine::Handle<engine::GameObject> TopColliderTransform;
    engine::Handle<engine::GameObject> BottomColliderTransform;
    engine::Handle<engine::GameObject> RightColliderTransform;
    engine::Handle<engine::GameObject> LeftColliderTransform;
    float ColliderThickness = 3.0f;
    bool ShowPlayAreaDebug = true;
    // Taken from this object, or added to it, when not assigned.
    engine::Handle<BattleCamera> Camera;

    // New view size / the size the camera had when it started; health labels shrink by it.
    float ZoomChangeRatio = 1.0f;
    // The fitted rectangle, in viewport units (0..1 across the screen, origin bottom-left).
    engine::Rect PlayAreaViewportRect{};

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Lays the area out again.
    void Init(GameController* gameController);
    // Creates, under one "PlayAreaWalls" object, the walls that are not assigned: static boxes on the
    // walls layer that only reflect what hits them. Laid out with the area.
    void CreateWalls();

    // The middle of the top edge, 0.96 of the way up: level layouts are placed here.
    engine::Vec2 GetLevelPosition() const;
    // The middle of the bottom edge, 0.2 of the way up: home units line up here.
    engine::Vec2 GetSpawnPosition() const;
    // Edges count as inside; a point that is not a number is outside.
    bool IsOutsidePlayableArea(float x, float y) const;

    // The panel while ShowPlayAreaDebug is on, else null.
    engine::GameObject* DebugPanel() const;

private:
    BattleCamera& ResolveCamera();
    void Layout();
    float StripBottom() const;
    float StripTop() const;
    void PlaceWalls();
    void UpdateDebugPanel();

    GameController* gameController = nullptr;
    bool startRemembered = false;
    float startOrthographicSize = 0.0f;
    engine::Vec2 startPosition{};
    bool laidOut = false;
    float appliedAspect = 0.0f;
    float appliedPadding = 0.0f;
    // The last aspect that made a usable area, so a bad one never collapses the battlefield.
    float goodAspect = 1.0f;
    engine::Handle<engine::GameObject> debugPanel;
};

}  // namespace game
