/*
 * Rebuilds the world draw list each frame from the state of the battle, without changing the units
 * it reads. Spawn and death events feed the list of tracked units and the death bursts, while
 * other effects are noticed in LateUpdate by watching counters on the units. LateUpdate clears the
 * list, then adds the arena, walls, other units, projectiles, fuses and fading effects in that
 * order, so later shapes lie on top. When nothing draws, it only prunes units and expires effects.
 */
#include "battle/battle_view.h"

#include <algorithm>
#include <cmath>

#include "battle/camera_controller.h"
#include "battle/spawn_controller.h"
#include "economy/catalogue_records.h"
#include "engine/cached_cast.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/time.h"
#include "engine/world_draw_list.h"
#include "units/axe_character.h"
#include "units/brick_character.h"
#include "units/character.h"
#include "units/healer_character.h"
#include "units/melee_character.h"
#include "units/minigun_character.h"
#include "units/movable_character.h"
#include "units/projectile.h"
#include "units/projectile_view.h"
#include "units/range_character.h"
#include "units/unit_helpers.h"
#include "units/unit_template_defs.h"
#include "units/weapon_spinner.h"
#include "units/wizard_character.h"

namespace game {
namespace {

// The side's colour when a unit has no sprite to carry it.
engine::Color SideColor(const Character& unit) {
    // The first sprite carries the body's colour and, in MarkColor, the second carries the mark;
    // SpriteRenderers must keep that order.
    if (!unit.SpriteRenderers.empty()) return unit.SpriteRenderers.front().Color;
    return unit.IsHome ? Character::HOME_DEFAULT_COLOR : engine::Color{1.0f, 0.35f, 0.3f, 1.0f};
}

engine::Color MarkColor(const Character& unit) {
    if (unit.SpriteRenderers.size() > 1) return unit.SpriteRenderers[1].Color;
    return engine::Color{0.1f, 0.1f, 0.12f, 1.0f};
}

const UnitTemplateDef* TemplateOf(const Character& unit) {
    // Null comes back both for a unit without data and for a template name that isn't found, so
    // callers need a fallback colour.
    return unit.UnitData ? UnitTemplateDefs::Find(unit.UnitData->Template) : nullptr;
}

engine::Color WeaponColor(const Character& unit) {
    const UnitTemplateDef* def = TemplateOf(unit);
    return def != nullptr ? def->WeaponColor : engine::Color{0.85f, 0.87f, 0.9f, 1.0f};
}

engine::Color TemplateMarkColor(const Character& unit) {
    const UnitTemplateDef* def = TemplateOf(unit);
    return def != nullptr ? def->MarkColor : MarkColor(unit);
}

// A home archer's or minigun's time-bomb charge, ready for its next shot. The wizard and the healer load
// the archer's charge too but never fire it, so it would burn on them for ever.
bool HoldsTimeBomb(const Character& unit) {
    if (!unit.IsHome) return false;
    if (const auto* archer = engine::CachedCast<const RangeCharacter>(&unit)) {
        // The casts to WizardCharacter and HealerCharacter must be ruled out here because both
        // also pass as a RangeCharacter.
        const bool firesIt = engine::CachedCast<const WizardCharacter>(&unit) == nullptr &&
                             engine::CachedCast<const HealerCharacter>(&unit) == nullptr;
        return firesIt && archer->IsTimeBombActivated;
    }
    if (const auto* minigun = engine::CachedCast<const MinigunCharacter>(&unit))
        return minigun->IsTimeBombActivated;
    return false;
}

// Grows and fades a ring over its time: t runs from 0 to 1.
void DrawWave(engine::WorldDrawList& list, engine::Vec2 at, float from, float to, engine::Color colour,
              float t, float width) {
    // The colour is a copy, so fading it leaves the stored effect untouched. From 0.2 to 1.2 at t
    // = 0.5, the ring has radius 0.7 and half its alpha.
    colour.a *= 1.0f - t;
    list.AddCircle(at, from + (to - from) * t, colour, width);
}

float TriggerRadius(const engine::GameObject& object) {
    const auto* circle = object.GetComponent<engine::CircleCollider2D>();
    return circle != nullptr ? circle->Radius : 0.1f;
}

void DrawWeapon(engine::WorldDrawList& list, engine::Vec2 centre, const engine::GameObject& weapon,
                engine::Color colour) {
    const engine::Vec2 at = weapon.Position();
    const float radius = TriggerRadius(weapon);
    // The shaft goes in first, so the head covers its end. The coloured disc at 0.8 of the radius
    // leaves the outer fifth of the dark one visible as a rim.
    list.AddLine(centre, at, radius * 0.35f, colour);
    list.AddCircle(at, radius, BattleView::OUTLINE_COLOR);
    list.AddCircle(at, radius * 0.8f, colour);
}

}  // namespace

void BattleView::Awake() {
    // The handlers hold a bare this pointer, so the subscriptions must not outlive the view;
    // OnDestroy clears them.
    subscriptions += Character::CharacterSpawned.Subscribe([this](Character* unit) {
        // The pool hands out each template's objects again, so a known unit keeps its kind and colour.
        const bool known = std::any_of(units.begin(), units.end(),
                                       [unit](const Tracked& t) { return t.unit.Get() == unit; });
        if (!known) {
            // The colours are looked up once, at the first spawn, and reused for as long as the
            // object lives.
            units.push_back({engine::Handle<Character>(unit), WeaponColor(*unit), TemplateMarkColor(*unit)});
        }
    });
    subscriptions += Character::CharacterDied.Subscribe([this](Character* unit) {
        const float radius = std::max(BodyRadius(*unit), 0.1f);
        // Position, size and colour are copied now, since the pool may move or reuse the unit
        // while its burst still plays.
        bursts.push_back({unit->Object().Position(), radius, SideColor(*unit), engine::Time::GameTime()});
    });
}

void BattleView::OnDestroy() {
    subscriptions.Clear();
    // The list outlives the battle; leaving it filled would keep the last frame on screen in the menu.
    Object().Owner().Service<engine::WorldDrawList>().Clear();
}

void BattleView::LateUpdate() {
    engine::WorldDrawList& list = Object().Owner().Service<engine::WorldDrawList>();
    list.Clear();
    // A handle yields null once its object is gone. Units that are merely dead or inactive stay
    // listed, because the pool can bring them back.
    std::erase_if(units, [](const Tracked& t) { return t.unit.Get() == nullptr; });
    if (!Object().Owner().Draw) {
        // Nothing draws the list (a headless run): building it would be most of a big battle's frame.
        ExpireBursts(engine::Time::GameTime());
        return;
    }
    DrawArena(list);
    // Walls and chests first, so moving units pass over them.
    for (const bool walls : {true, false}) {
        for (Tracked& tracked : units) {
            const Character* unit = tracked.unit.Get();
            // Pooled units waiting for reuse are skipped, so their counters aren't looked at until
            // they are active again.
            if (unit == nullptr || unit->IsDead || !unit->Object().ActiveInHierarchy()) continue;
            // The list is walked twice: the first pass draws bricks, the second everything else.
            if ((engine::CachedCast<const BrickCharacter>(unit) != nullptr) == walls) DrawUnit(list, tracked);
            // Effects are checked in the second pass only, for bricks too, so each active unit is
            // looked at once per frame.
            if (!walls) NoticeEffects(tracked);
        }
    }
    if (Spawner != nullptr && Spawner->GameplayTransform)
        DrawProjectiles(*Spawner->GameplayTransform.Get(), list);
    DrawFuses(list);
    DrawBursts(list);
}

void BattleView::DrawArena(engine::WorldDrawList& list) const {
    if (Camera == nullptr) return;
    const engine::Vec2 a = Camera->BottomLeftWorldPosition;
    const engine::Vec2 b = Camera->BottomRightWorldPosition;
    const engine::Vec2 c = Camera->TopRightWorldPosition;
    const engine::Vec2 d = Camera->TopLeftWorldPosition;
    list.AddPolygon({a, b, c, d}, ARENA_COLOR);
    // The edge is 0.6 % of the arena's height but at least 0.04: a height of 10 gives 0.06, while
    // 5 would give 0.03 and is raised to 0.04.
    const float edge = std::max(0.04f, (c.y - a.y) * 0.006f);
    list.AddLine(a, b, edge, ARENA_EDGE_COLOR);
    list.AddLine(b, c, edge, ARENA_EDGE_COLOR);
    list.AddLine(c, d, edge, ARENA_EDGE_COLOR);
    list.AddLine(d, a, edge, ARENA_EDGE_COLOR);
}

void BattleView::DrawUnit(engine::WorldDrawList& list, const Tracked& tracked) const {
    const Character& unit = *tracked.unit.Get();
    const engine::Vec2 at = unit.Object().Position();
    // The floor keeps a unit with a tiny or zero body radius visible.
    const float radius = std::max(BodyRadius(unit), 0.05f);
    const engine::Color side = SideColor(unit);
    if (engine::CachedCast<const BrickCharacter>(&unit) != nullptr) {
        // A wall is a block in its own colour with the side's tint as its rim.
        const float h = radius * 0.92f;
        list.AddPolygon(
            {{at.x - h, at.y - h}, {at.x + h, at.y - h}, {at.x + h, at.y + h}, {at.x - h, at.y + h}}, side);
        const float inner = h * 0.8f;
        list.AddPolygon({{at.x - inner, at.y - inner},
                         {at.x + inner, at.y - inner},
                         {at.x + inner, at.y + inner},
                         {at.x - inner, at.y + inner}},
                        MarkColor(unit));
        return;
    }
    const bool poisoned = unit.IsPoisoned();
    const engine::Color weapon = tracked.weaponColor;
    // Weapons are drawn before the body, so the inner end of each shaft disappears under the ball.
    if (const auto* axe = engine::CachedCast<const AxeCharacter>(&unit); axe && axe->AxeCollider) {
        DrawWeapon(list, at, axe->AxeCollider->Object(), weapon);
    }
    if (const auto* mobile = engine::CachedCast<const MovableCharacter>(&unit)) {
        for (const WeaponSpinner* spinner : mobile->WeaponSpinners)
            DrawWeapon(list, at, spinner->Object(), weapon);
    }
    // Three discs, from large to small, make the rim, the body and the mark; drawn the other way
    // round, the largest would hide the rest.
    list.AddCircle(at, radius * 1.08f, poisoned ? POISON_EDGE_COLOR : OUTLINE_COLOR);
    list.AddCircle(at, radius, poisoned ? Character::POISON_COLOR : side);
    // While poisoned, the mark comes from the template colour kept at spawn instead of from the
    // unit's current sprite.
    list.AddCircle(at, radius * 0.5f, poisoned ? tracked.markColor : MarkColor(unit));
    if (const auto* warrior = engine::CachedCast<const MeleeCharacter>(&unit);
        warrior && warrior->IsShieldActive()) {
        // A last argument gives the circle a line width, so this is a ring around the body rather
        // than a disc over it.
        list.AddCircle(at, radius * SHIELD_RING, SHIELD_COLOR, radius * 0.14f);
    }
    if (const auto* mobile = engine::CachedCast<const MovableCharacter>(&unit); mobile && mobile->IsStunned) {
        list.AddCircle(at, radius * STUN_RING, STUN_COLOR, radius * 0.12f);
    }
    if (HoldsTimeBomb(unit)) {
        // A short fuse off the top of the ball with its spark lit.
        const engine::Vec2 top{at.x + radius * 0.5f, at.y + radius * 0.85f};
        const engine::Vec2 spark{at.x + radius * 0.95f, at.y + radius * 1.5f};
        list.AddLine(top, spark, radius * 0.14f, OUTLINE_COLOR);
        list.AddCircle(spark, radius * 0.42f, OUTLINE_COLOR);
        list.AddCircle(spark, radius * 0.3f, FUSE_COLOR);
    }
}

void BattleView::DrawFuses(engine::WorldDrawList& list) const {
    if (Spawner == nullptr) return;
    // The spawner's handles may point to objects that are already gone, hence the null check
    // before the component is looked up.
    for (const auto& handle : Spawner->Projectiles()) {
        const engine::GameObject* object = handle.Get();
        const auto* shot = object != nullptr ? object->GetComponent<Projectile>() : nullptr;
        // Once it has gone off its visual is hidden and only the explosion shows.
        if (shot == nullptr || shot->IsDespawned() || !shot->IsAreaDamage) continue;
        if (shot->RendererTransform != nullptr && !shot->RendererTransform->ActiveInHierarchy()) continue;
        float size = 0.2f;
        if (!shot->SpriteRenderers.empty()) {
            const engine::Vec2 sprite = shot->SpriteRenderers.front().Size;
            // The scale can be negative on a mirrored object, so its absolute value is used. A 0.4
            // by 0.2 sprite at scale -1.5 gives size 0.6, hence a ring of radius 0.45 and width
            // 0.09.
            size = std::max(sprite.x, sprite.y) * std::fabs(object->LossyScale().x);
        }
        list.AddCircle(object->Position(), size * 0.75f, FUSE_COLOR, size * 0.15f);
    }
}

void BattleView::NoticeEffects(Tracked& tracked) {
    const Character& unit = *tracked.unit.Get();
    const engine::Vec2 at = unit.Object().Position();
    const double now = engine::Time::GameTime();
    // Counters only grow; a first look just learns where they stand.
    const auto grew = [](int& seen, int count) {
        const bool more = seen >= 0 && count > seen;
        seen = count;
        return more;
    };
    // The order of the conditions matters: grew also stores the count, so it must run only once
    // the particle system is known to exist.
    if (const auto* mobile = engine::CachedCast<const MovableCharacter>(&unit);
        mobile && mobile->HealParticleSystem &&
        grew(tracked.healPlays, mobile->HealParticleSystem->PlayCount)) {
        glows.push_back({at, std::max(BodyRadius(unit), 0.1f), HEAL_COLOR, now});
    }
    // This check applies to every kind of unit, bricks included, as the counter sits on Character
    // itself.
    if (grew(tracked.splashes, unit.SplashCount))
        splashes.push_back({at, MeleeCharacter::SPLASH_RADIUS, SPLASH_COLOR, now});
    if (const auto* healer = engine::CachedCast<const HealerCharacter>(&unit);
        healer && grew(tracked.teamHeals, healer->TeamHealCount)) {
        waves.push_back({at, TEAM_HEAL_REACH, TEAM_HEAL_COLOR, now});
    }
}

void BattleView::ExpireBursts(double now) {
    const auto expire = [now](std::vector<Burst>& list, float seconds) {
        // An effect goes as soon as its age equals its duration, so the ones left have t below 1
        // and their alpha stays above zero.
        std::erase_if(list, [now, seconds](const Burst& b) { return now - b.Start >= seconds; });
    };
    expire(glows, HEAL_GLOW_SECONDS);
    expire(bursts, DEATH_BURST_SECONDS);
    expire(splashes, SPLASH_SECONDS);
    expire(waves, TEAM_HEAL_SECONDS);
}

void BattleView::DrawBursts(engine::WorldDrawList& list) {
    const double now = engine::Time::GameTime();
    // Expiry must come before the loops, or an overdue effect would get t above 1 and a negative
    // alpha.
    ExpireBursts(now);
    for (const Burst& splash : splashes) {
        const float t = static_cast<float>((now - splash.Start) / SPLASH_SECONDS);
        // The splash ring starts at 0.6 of its reach, so it shows near its full extent from the
        // first frame.
        DrawWave(list, splash.At, splash.Radius * 0.6f, splash.Radius, splash.Color, t, 0.06f);
    }
    for (const Burst& wave : waves) {
        const float t = static_cast<float>((now - wave.Start) / TEAM_HEAL_SECONDS);
        DrawWave(list, wave.At, 0.2f, wave.Radius, wave.Color, t, 0.1f);
    }
    for (const Burst& glow : glows) {
        const float t = static_cast<float>((now - glow.Start) / HEAL_GLOW_SECONDS);
        engine::Color colour = glow.Color;
        colour.a *= 1.0f - t;
        // The glow rises by 1.5 times its radius over its life while it widens from 1.1 to 1.5
        // radii. It stays where the heal happened and doesn't follow the unit.
        const engine::Vec2 at{glow.At.x, glow.At.y + glow.Radius * 1.5f * t};
        list.AddCircle(at, glow.Radius * (1.1f + 0.4f * t), colour, glow.Radius * 0.18f);
    }
    for (const Burst& burst : bursts) {
        const float t = static_cast<float>((now - burst.Start) / DEATH_BURST_SECONDS);
        engine::Color colour = burst.Color;
        colour.a *= 1.0f - t;
        // The radius runs from the body's own size at t = 0 towards DEATH_BURST_GROWTH times that
        // size.
        const float radius = burst.Radius * (1.0f + (DEATH_BURST_GROWTH - 1.0f) * t);
        // The ring thins as it spreads; the added 0.01 keeps its width above zero near the end.
        list.AddCircle(burst.At, radius, colour, burst.Radius * 0.25f * (1.0f - t) + 0.01f);
    }
}

}  // namespace game
