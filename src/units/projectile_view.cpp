/*
 * Draws projectiles and their effects from their current state, keeping nothing between frames.
 * DrawProjectiles walks the tree twice, adding projectile sprites with their trails first and
 * playing effects second. Sizes come from the sprite and the object's world scale, while a burst's
 * growth and fading come from the game time since it was played.
 */
#include "units/projectile_view.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world_draw_list.h"
#include "units/projectile.h"
#include "units/projectile_effect.h"

namespace game {
namespace {

constexpr float DEG_TO_RAD = 0.017453292519943295f;
// The trail reaches this many sprite lengths behind the projectile.
constexpr float TRAIL_LENGTHS = 3.0f;
// Multiplies the sprite's own alpha: a sprite at 0.8 gets a trail at 0.28.
constexpr float TRAIL_ALPHA = 0.35f;

// Turns counter-clockwise for positive degrees: (0, 1) by 90 gives (-1, 0).
engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void DrawSprite(engine::WorldDrawList& list, const Projectile& projectile, const ProjectileSprite& sprite) {
    const engine::GameObject& object = projectile.Object();
    const engine::Vec2 at = object.Position();
    const float rotation = object.Rotation();
    const engine::Vec2 scale = object.LossyScale();
    // A mirrored object has a negative scale; the absolute value keeps widths and radii positive.
    const engine::Vec2 size{sprite.Size.x * std::fabs(scale.x), sprite.Size.y * std::fabs(scale.y)};
    // Sprites point up: the flight runs along the local y axis.
    const engine::Vec2 forward = Rotate({0.0f, 1.0f}, rotation);
    if (projectile.TrailRenderer && projectile.TrailRenderer->Enabled) {
        // The longer side sets the trail's length and the shorter its width: a 0.1 by 0.3 sprite
        // trails 0.9 units at a width of 0.06.
        const float length = std::max(size.x, size.y) * TRAIL_LENGTHS;
        list.AddLine(at - forward * length, at, std::min(size.x, size.y) * 0.6f,
                     sprite.Color.WithAlpha(sprite.Color.a * TRAIL_ALPHA));
    }
    if (!sprite.IsBox) {
        // A circle takes its diameter from x alone, so a scale that differs in y does not show.
        list.AddCircle(at, size.x * 0.5f, sprite.Color);
        return;
    }
    const engine::Vec2 half{size.x * 0.5f, size.y * 0.5f};
    list.AddPolygon({at + Rotate({-half.x, -half.y}, rotation), at + Rotate({half.x, -half.y}, rotation),
                     at + Rotate({half.x, half.y}, rotation), at + Rotate({-half.x, half.y}, rotation)},
                    sprite.Color);
}

void DrawEffect(engine::WorldDrawList& list, const ProjectileEffect& effect) {
    const engine::Vec2 at = effect.Object().Position();
    if (effect.Loop) {
        // A flame in flight flickers about its own size.
        const float flicker = 0.85f + 0.15f * std::sin(static_cast<float>(engine::Time::GameTime()) * 40.0f);
        // The sine moves the factor between 0.7 and 1, so the radius stays within 0.126 to 0.18
        // whatever the effect's Radius is.
        list.AddCircle(at, 0.18f * flicker, effect.StartColor.WithAlpha(0.8f));
        return;
    }
    // Runs from 0 when played to 1 after LINGER; the clamp holds the last look if the effect plays
    // longer.
    const float t = std::clamp(
        static_cast<float>((engine::Time::GameTime() - effect.PlayedAt()) / ProjectileEffect::LINGER), 0.0f,
        1.0f);
    // Grows from 30% to 100% of Radius: a Radius of 2 is drawn at 0.6, then 1.3 halfway, then 2.
    // The floor of 0.05 keeps a tiny or zero Radius visible.
    const float radius = std::max(0.05f, effect.Radius * (0.3f + 0.7f * t));
    list.AddCircle(at, radius, effect.StartColor.WithAlpha((1.0f - t) * 0.5f));
    list.AddCircle(at, radius, effect.StartColor.WithAlpha(1.0f - t), radius * 0.15f);
}

}  // namespace

void DrawProjectiles(const engine::GameObject& root, engine::WorldDrawList& list) {
    // Walked in place: drawing changes nothing in the tree, and this runs every frame.
    root.ForEachComponentInChildren<Projectile>([&list](const Projectile* projectile) {
        if (projectile->IsDespawned()) return;
        const engine::GameObject* renderer = projectile->RendererTransform;
        // Without a renderer object the sprites are drawn; with one, it must be active. Effects
        // are walked separately, so hiding the renderer does not hide a burst.
        if (renderer != nullptr && !renderer->ActiveInHierarchy()) return;
        for (const ProjectileSprite& sprite : projectile->SpriteRenderers) {
            if (sprite.Enabled) DrawSprite(list, *projectile, sprite);
        }
    });
    root.ForEachComponentInChildren<ProjectileEffect>([&list](const ProjectileEffect* effect) {
        if (effect->IsPlaying()) DrawEffect(list, *effect);
    });
}

}  // namespace game
