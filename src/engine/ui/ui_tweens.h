#pragma once

#include "engine/math.h"
#include "engine/tween.h"

namespace engine {

class CanvasGroup;
class GameObject;
class UiImage;
class UiRect;
class UiText;

// Tweens of UI and transform properties. Each starts from the value the target has when the tween
// starts, is linked to its target (it dies with it, also inside a sequence) and returns an inert handle
// for a null target. The usual modifiers apply: SetEase, SetLoops, SetRealtime, OnComplete.
TweenHandle FadeTo(CanvasGroup* group, float alpha, double duration);
TweenHandle FadeTo(UiImage* image, float alpha, double duration);
TweenHandle FadeTo(UiText* text, float alpha, double duration);
TweenHandle ColorTo(UiImage* image, Color color, double duration);
TweenHandle FillTo(UiImage* image, float fillAmount, double duration);
TweenHandle SizeTo(UiRect* rect, Vec2 size, double duration);
TweenHandle AnchorPosTo(UiRect* rect, Vec2 anchoredPosition, double duration);
TweenHandle ScaleTo(GameObject* object, Vec2 scale, double duration);
TweenHandle ScaleTo(GameObject* object, float scale, double duration);
TweenHandle MoveTo(GameObject* object, Vec2 worldPosition, double duration);
TweenHandle LocalMoveTo(GameObject* object, Vec2 localPosition, double duration);
// Swings the scale towards start + punch and back, `vibrato` half-swings that die down linearly, and
// ends exactly at the start scale. Elasticity 0..1 is how far a swing goes past the start on the way
// back (0: never below it). Linear ease by default.
TweenHandle PunchScale(GameObject* object, Vec2 punch, double duration, int vibrato = 10,
                       float elasticity = 1.0f);

}  // namespace engine
