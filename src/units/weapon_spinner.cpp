/*
 * Turns a weapon a little each frame and reacts to what its trigger enters: an enemy unit raises
 * OnHit, an opposing weapon flips the spin. Init supplies the owner and side both checks rely on.
 */
#include "units/weapon_spinner.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/time.h"
#include "units/character.h"

namespace game {

void WeaponSpinner::Init(game::Character* character, bool isHome, float angularSpeed) {
    _character = character;
    _isHome = isHome;
    _angularSpeed = angularSpeed;
}

void WeaponSpinner::LateUpdate() {
    engine::GameObject& object = Object();
    // Scaled by frame time: 360 degrees per second over a 0.02 s frame gives 7.2 degrees, signed
    // by direction.
    object.SetLocalRotation(object.LocalRotation() + _angularSpeed * engine::Time::DeltaTime() * direction);
}

void WeaponSpinner::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& otherObject = other.Object();
    const game::Character* owner = _character.Get();
    if (game::Character* target = otherObject.GetComponent<game::Character>()) {
        if (target->IsHome != _isHome && !target->IsDead && owner != nullptr && !owner->IsDead) {
            OnHit.Raise(target);
        }
    }
    const WeaponSpinner* spinner = otherObject.GetComponent<WeaponSpinner>();
    if (spinner == nullptr) return;
    // A weapon of the same side is ignored only while its Character() resolves; without one it
    // counts as a clash.
    if (spinner->Character() != nullptr && spinner->IsHome() == _isHome) return;
    const double now = engine::Time::GameTime();
    if (now - _lastDirectionChangeTime > DIRECTION_CHANGE_COOLDOWN) {
        direction = -direction;
        _lastDirectionChangeTime = now;
    }
}

}  // namespace game
