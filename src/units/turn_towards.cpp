#include "units/turn_towards.h"

#include <cmath>

#include "engine/physics/rigidbody_2d.h"

namespace game {

namespace {
constexpr double PI = 3.14159265358979323846;
// Two rotations agree when their quaternions' |dot| exceeds 0.999999; about one axis that dot is
// cos(angle / 2), so this is the same test on the angle.
const double AGREE_DEGREES = 2.0 * std::acos(0.999999) * 180.0 / PI;

// Signed shortest turn from a to b, -180 to 180.
double Delta(double a, double b) {
    return std::remainder(b - a, 360.0);
}
}  // namespace

float LookRotation(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    return static_cast<float>(std::atan2(d.y, d.x) * 180.0 / PI - 90.0);
}

float AngleBetween(float a, float b) {
    // Equal to 2·acos(|dot|) of the two rotations, without acos losing precision near the 5° line.
    return static_cast<float>(std::fabs(Delta(a, b)));
}

float RotateTowards(float current, float wanted, float maxDegrees) {
    const double delta = Delta(current, wanted);
    const double angle = std::fabs(delta);
    if (angle <= AGREE_DEGREES || angle <= maxDegrees) return wanted;
    return static_cast<float>(current + (delta > 0.0 ? maxDegrees : -maxDegrees));
}

bool IsRotationFinished(float current, float wanted) {
    // Rounded a little so that rotations stored as floats exactly 5° apart still count.
    return AngleBetween(current, wanted) <= ROTATION_FINISHED_DEGREES + 1e-4f;
}

float TurnTowards(engine::Rigidbody2D& body, engine::Vec2 target, float maxDegrees) {
    const float wanted = LookRotation(body.Position(), target);
    body.MoveRotation(RotateTowards(body.Rotation(), wanted, maxDegrees));
    return wanted;
}

}  // namespace game
