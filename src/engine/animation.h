#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

// A named moment of a clip, as a fraction of its length in (0, 1]; 1 is the clip's end.
struct AnimationBeat {
    std::string Name;
    float At = 1.0f;
};

struct AnimationClip {
    std::string Name;
    // Seconds of game time at speed 1; must be positive.
    float Length = 1.0f;
    // A looping clip starts over at its end and raises its beats again on every pass.
    bool Loop = false;
    std::vector<AnimationBeat> Beats;
};

// Plays one clip at a time on game time and raises its beats as playback crosses them.
//
// Timing: playback advances by the frame's game time × the speed. Every beat crossed during a frame is
// raised in order during that frame's Update, also when one long frame crosses several. A speed change
// keeps the reached point of the clip and plays the rest at the new rate. Stop raises nothing more;
// Play while playing starts the new clip from its beginning.
//
// The attack clip of a unit (AttackClip) lasts 1 ÷ attackSpeed seconds at speed 1, and loops: it raises
// ATTACK_HIT at half of each pass and ATTACK_COMPLETED at its end. Pass the battle's game speed factor
// as the speed, so a faster battle attacks faster.
class Animation : public Component {
public:
    static constexpr const char* ATTACK_CLIP = "Attack";
    static constexpr const char* ATTACK_HIT = "AttackAnimationHit";
    static constexpr const char* ATTACK_COMPLETED = "AttackAnimationCompleted";

    static AnimationClip AttackClip(float attackSpeed);

    // The beat's name; handlers may stop, restart or change the speed.
    Event<const std::string&> BeatRaised;

    void Update() override;

    void Play(AnimationClip clip, float speed = 1.0f);
    void Stop();
    void SetSpeed(float speed);

    bool IsPlaying() const { return playing_; }
    const std::string& ClipName() const { return clip_.Name; }
    float Speed() const { return speed_; }
    // Point reached in the current pass, 0 to 1.
    float NormalizedTime() const { return position_; }

private:
    AnimationClip clip_;
    float speed_ = 1.0f;
    float position_ = 0.0f;
    bool playing_ = false;
    // Changes on every Play and Stop, so a frame notices when a beat's handler replaced the clip.
    std::uint64_t playSerial_ = 0;
    std::string raisedBeat_;
};

}  // namespace engine
