#include "battle/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "battle/battle_camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/screen.h"
#include "engine/ui/ui_canvas.h"

namespace game {
namespace {

constexpr float DEFAULT_COLLIDER_THICKNESS = 3.0f;

// Within a relative 1e-6 or a few of the smallest floats. Two non-numbers count as the same setting, so a
// bad value is reported once rather than every frame.
bool SameSetting(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       8.0f * std::numeric_limits<float>::denorm_min());
}

bool Usable(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// The viewport height (0 bottom, 1 top) of a panel's top or bottom edge, or nothing when the panel cannot
// be measured against a screen.
std::optional<float> ViewportHeightOf(const engine::UiRect& panel, bool topEdge) {
    const auto* canvas = panel.Object().GetComponentInParent<engine::UiCanvas>();
    if (!canvas) {
        engine::Log::Error("RectTransform must be a child of a Canvas.");
        return std::nullopt;
    }
    const engine::Rect rect = panel.WorldRect();
    const float height = (topEdge ? rect.y + rect.height : rect.y) / canvas->ReferenceSize.y;
    if (!std::isfinite(height)) {
        engine::Log::Warning("{}: its canvas has no usable height; assuming the screen's edge.",
                             panel.Object().Name());
        return std::nullopt;
    }
    return height;
}

const engine::UiRect* Present(const engine::Handle<engine::UiRect>& panel) {
    const engine::UiRect* rect = panel.Get();
    return rect && !rect->IsDestroyed() ? rect : nullptr;
}

engine::GameObject* Present(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

struct Fit {
    engine::Rect Rect{0.5f, 0.5f, 0.0f, 0.0f};
    bool Valid = false;
};

// The largest rectangle of the area's shape that fits the strip [bottom, top] less the padding, centred
// across the screen and within the strip, in viewport units. Shapes are compared in one unit: a viewport
// width is screenAspect viewport heights.
Fit FitToStrip(float bottom, float top, float padding, float areaAspect, float screenAspect) {
    Fit fit;
    if (!std::isfinite(padding) || !std::isfinite(bottom) || !std::isfinite(top) || !Usable(areaAspect)) {
        return fit;
    }
    const float w = std::max(0.0f, 1.0f - 2.0f * padding);
    const float h = std::max(0.0f, std::max(0.0f, top - bottom) - 2.0f * padding);
    if (!(w > 0.0f && h > 0.0f)) return fit;
    float width = w;
    float height = w * screenAspect / areaAspect;
    if (areaAspect < w * screenAspect / h) {  // the strip is wider than the area: its height limits
        height = h;
        width = h * areaAspect / screenAspect;
    }
    if (!Usable(width) || !Usable(height)) return fit;
    // The strip's middle is (bottom + top) / 2; written so, it stays exact for a symmetric strip.
    fit.Rect = {0.5f - width / 2.0f, (bottom + top) / 2.0f - height / 2.0f, width, height};
    fit.Valid = true;
    return fit;
}

}  // namespace

void CameraController::Start() {
    Layout();
}

void CameraController::Init(GameController* gameController) {
    this->gameController = gameController;
    Layout();
}

void CameraController::LateUpdate() {
    if (!SameSetting(PlayAreaAspectWH, appliedAspect) || !SameSetting(PaddingViewport, appliedPadding)) {
        Layout();
    } else {
        UpdateDebugPanel();
    }
}

void CameraController::OnDestroy() {
    // The panel hangs under the camera, which need not be this object.
    if (engine::GameObject* panel = DebugPanel()) Object().Owner().Destroy(panel);
    debugPanel.Reset();
}

BattleCamera& CameraController::ResolveCamera() {
    BattleCamera* camera = Camera.Get();
    if (!camera || camera->IsDestroyed()) {
        camera = Object().GetComponent<BattleCamera>();
        if (!camera) camera = Object().AddComponent<BattleCamera>();
        Camera = camera;
    }
    return *camera;
}

float CameraController::StripBottom() const {
    const engine::UiRect* panel = Present(BottomMenuRectTransform);
    if (!panel) {
        engine::Log::Warning("BottomMenuRectTransform not assigned! Assuming bottom of screen.");
        return 0.0f;
    }
    return ViewportHeightOf(*panel, true).value_or(0.0f);
}

float CameraController::StripTop() const {
    const engine::UiRect* panel = Present(TopBarRectTransform);
    if (!panel) {
        engine::Log::Warning("TopBarRectTransform is required but not assigned! Assuming top of screen.");
        return 1.0f;
    }
    return ViewportHeightOf(*panel, false).value_or(1.0f);
}

void CameraController::Layout() {
    BattleCamera& camera = ResolveCamera();
    // Init runs before this component's Start, so the pose the scene gave the camera is taken at the
    // first layout, whichever calls it; every later layout starts from that same pose and so repeats.
    if (!startRemembered) {
        startRemembered = true;
        startOrthographicSize = camera.OrthographicSize;
        startPosition = camera.Object().Position();
    }
    appliedAspect = PlayAreaAspectWH;
    appliedPadding = PaddingViewport;

    const float bottom = StripBottom();
    const float top = StripTop();
    if (!BattleCamera::ScreenIsUsable()) {
        const engine::ScreenSettings& screen = engine::Screen::Settings();
        engine::Log::Warning("Screen render size {}x{} is unusable; fitting the battle to a portrait phone.",
                             screen.renderWidth, screen.renderHeight);
    }
    const Fit fit = FitToStrip(bottom, top, PaddingViewport, PlayAreaAspectWH, BattleCamera::Aspect());
    PlayAreaViewportRect = fit.Rect;
    if (!fit.Valid)
        engine::Log::Warning("Invalid playable area dimensions. Check UI references and padding.");

    if (fit.Rect.height <= MIN_VIEWPORT_HEIGHT) {
        engine::Log::Warning("Playable area viewport height is zero. Cannot set camera size.");
    } else {
        camera.OrthographicSize = FITTED_VIEW_HEIGHT / (2.0f * fit.Rect.height);
        ZoomChangeRatio =
            Usable(startOrthographicSize) ? camera.OrthographicSize / startOrthographicSize : 1.0f;
    }
    if (!fit.Valid && laidOut) {
        // Units are already inside the walls: a bad setting must not move or shrink their arena.
        UpdateDebugPanel();
        camera.Publish();
        return;
    }

    // The camera moves up to the height the rectangle's middle showed from where it started; the area is
    // then centred on what the middle shows now.
    const engine::Vec2 middle = fit.Rect.Center();
    camera.Object().SetPosition({startPosition.x, startPosition.y + (middle.y - 0.5f) * camera.ViewHeight()});
    const engine::Vec2 centre = camera.ViewportToWorldPoint(middle);

    if (Usable(PlayAreaAspectWH)) goodAspect = PlayAreaAspectWH;
    const float halfWidth = PLAY_AREA_HEIGHT / 2.0f * goodAspect;
    const float halfHeight = PLAY_AREA_HEIGHT / 2.0f;
    BottomLeftWorldPosition = {centre.x - halfWidth, centre.y - halfHeight};
    BottomRightWorldPosition = {centre.x + halfWidth, centre.y - halfHeight};
    TopLeftWorldPosition = {centre.x - halfWidth, centre.y + halfHeight};
    TopRightWorldPosition = {centre.x + halfWidth, centre.y + halfHeight};
    laidOut = true;

    PlaceWalls();
    UpdateDebugPanel();
    camera.Publish();
}

void CameraController::PlaceWalls() {
    float thickness = ColliderThickness;
    if (!Usable(thickness)) {
        engine::Log::Warning("ColliderThickness {} cannot make a wall; using {}.", thickness,
                             DEFAULT_COLLIDER_THICKNESS);
        thickness = DEFAULT_COLLIDER_THICKNESS;
    }
    const float left = BottomLeftWorldPosition.x;
    const float right = BottomRightWorldPosition.x;
    const float bottom = BottomLeftWorldPosition.y;
    const float top = TopLeftWorldPosition.y;
    const engine::Vec2 centre{(left + right) / 2.0f, (bottom + top) / 2.0f};
    const float width = right - left;
    const float height = top - bottom;
    const struct {
        engine::GameObject* wall;
        engine::Vec2 position;
        engine::Vec2 size;
    } walls[] = {
        {Present(TopColliderTransform), {centre.x, top + thickness / 2.0f}, {width, thickness}},
        {Present(BottomColliderTransform), {centre.x, bottom - thickness / 2.0f}, {width, thickness}},
        {Present(RightColliderTransform), {right + thickness / 2.0f, centre.y}, {thickness, height}},
        {Present(LeftColliderTransform), {left - thickness / 2.0f, centre.y}, {thickness, height}},
    };
    for (const auto& w : walls) {
        if (!w.wall) continue;
        w.wall->SetPosition(w.position);
        if (auto* box = w.wall->GetComponent<engine::BoxCollider2D>()) box->Size = w.size;
    }
}

void CameraController::CreateWalls() {
    engine::Engine& engine = Object().Owner();
    engine::GameObject* parent = nullptr;
    const struct {
        engine::Handle<engine::GameObject>* field;
        const char* name;
    } walls[] = {{&TopColliderTransform, "TopCollider"},
                 {&BottomColliderTransform, "BottomCollider"},
                 {&RightColliderTransform, "RightCollider"},
                 {&LeftColliderTransform, "LeftCollider"}};
    for (const auto& w : walls) {
        if (Present(*w.field)) continue;
        if (!parent) parent = engine.CreateObject("PlayAreaWalls");
        engine::GameObject* wall = engine.CreateObject(w.name, parent);
        wall->SetLayer(engine::PhysicsLayer::WALLS);
        // Frictionless and without bounce of their own: what hits them keeps its speed along the wall
        // and bounces as its own material says.
        wall->AddComponentWith<engine::BoxCollider2D>([](engine::BoxCollider2D& box) {
            box.Friction = 0.0f;
            box.Bounciness = 0.0f;
        });
        *w.field = wall;
    }
    if (laidOut) PlaceWalls();
}

engine::GameObject* CameraController::DebugPanel() const {
    engine::GameObject* panel = debugPanel.Get();
    return panel && !panel->IsDestroyed() ? panel : nullptr;
}

void CameraController::UpdateDebugPanel() {
    engine::GameObject* panel = DebugPanel();
    if (!ShowPlayAreaDebug) {
        if (panel) Object().Owner().Destroy(panel);
        debugPanel.Reset();
        return;
    }
    if (!laidOut) return;
    if (!panel) {
        panel = Object().Owner().CreateObject(DEBUG_PANEL_NAME, &ResolveCamera().Object());
        debugPanel = panel;
    }
    auto* look = panel->GetComponent<PlayableAreaPanel>();
    if (!look) look = panel->AddComponent<PlayableAreaPanel>();
    const float width = BottomRightWorldPosition.x - BottomLeftWorldPosition.x;
    const float height = TopLeftWorldPosition.y - BottomLeftWorldPosition.y;
    look->Sprite = PlayableAreaSprite;
    look->Color = DEBUG_PANEL_COLOR;
    look->SortingOrder = -1;
    if (PlayableAreaSprite.empty()) {
        // One white texel, scaled up to the area.
        look->Sliced = false;
        look->Size = {1.0f, 1.0f};
        panel->SetLocalScale({width, height});
    } else {
        look->Sliced = true;
        look->Size = {width, height};
        panel->SetLocalScale(1.0f);
    }
    panel->SetPosition((BottomLeftWorldPosition + TopRightWorldPosition) / 2.0f);
}

engine::Vec2 CameraController::GetLevelPosition() const {
    const float bottom = BottomLeftWorldPosition.y;
    const float top = TopLeftWorldPosition.y;
    return {(TopLeftWorldPosition.x + TopRightWorldPosition.x) / 2.0f,
            bottom + LEVEL_HEIGHT_FRACTION * (top - bottom)};
}

engine::Vec2 CameraController::GetSpawnPosition() const {
    const float bottom = BottomLeftWorldPosition.y;
    const float top = TopLeftWorldPosition.y;
    return {(BottomLeftWorldPosition.x + BottomRightWorldPosition.x) / 2.0f,
            bottom + SPAWN_HEIGHT_FRACTION * (top - bottom)};
}

bool CameraController::IsOutsidePlayableArea(float x, float y) const {
    // Written as "not inside" so that a point that is not a number counts as outside.
    return !(x >= BottomLeftWorldPosition.x && x <= BottomRightWorldPosition.x &&
             y >= BottomLeftWorldPosition.y && y <= TopLeftWorldPosition.y);
}

}  // namespace game
