#include "engine/animation.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

AnimationClip Animation::AttackClip(float attackSpeed) {
    AnimationClip clip;
    clip.Name = ATTACK_CLIP;
    clip.Length = attackSpeed > 0.0f ? 1.0f / attackSpeed : 1.0f;
    clip.Loop = true;
    clip.Beats = {{ATTACK_HIT, 0.5f}, {ATTACK_COMPLETED, 1.0f}};
    return clip;
}

void Animation::Play(AnimationClip clip, float speed) {
    if (!(clip.Length > 0.0f)) {
        Log::Warning("Animation: clip '{}' has no length; not played", clip.Name);
        Stop();
        return;
    }
    std::stable_sort(clip.Beats.begin(), clip.Beats.end(),
                     [](const AnimationBeat& a, const AnimationBeat& b) { return a.At < b.At; });
    clip_ = std::move(clip);
    position_ = 0.0f;
    playing_ = true;
    ++playSerial_;
    SetSpeed(speed);
}

void Animation::Stop() {
    playing_ = false;
    position_ = 0.0f;
    ++playSerial_;
}

void Animation::SetSpeed(float speed) {
    speed_ = speed > 0.0f ? speed : 0.0f;
}

void Animation::Update() {
    if (!playing_ || speed_ <= 0.0f) return;
    const std::uint64_t serial = playSerial_;
    // The part of the clip this frame covers, in passes; a handler may change the speed, which then
    // applies from the next frame.
    float remaining = Time::DeltaTime() * speed_ / clip_.Length;
    while (remaining > 0.0f) {
        const float from = position_;
        const float to = std::min(1.0f, from + remaining);
        if (to <= from) break;  // too little left to move a float
        remaining -= to - from;
        position_ = to;
        for (const AnimationBeat& beat : clip_.Beats) {
            if (beat.At > from && beat.At <= to) {
                // A copy, as the handler may replace the clip; kept in a member whose storage is reused.
                raisedBeat_ = beat.Name;
                BeatRaised.Raise(raisedBeat_);
                if (playSerial_ != serial) return;
            }
        }
        if (position_ < 1.0f) break;
        if (!clip_.Loop) {
            playing_ = false;
            return;
        }
        position_ = 0.0f;
    }
}

}  // namespace engine
