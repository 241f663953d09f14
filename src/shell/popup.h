#pragma once

#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Base of every dialog. Popups are made from templates under the popup canvas by the popup controller,
// shown one at a time, and carry the callback that runs when they close. Every animation runs in real
// time, so a paused game still opens and closes its dialogs.
class Popup : public engine::Component {
public:
    static constexpr double HIDE_DURATION = 0.2;
    static constexpr double PULSE_DURATION = 0.12;
    static constexpr float PULSE_SCALE = 1.02f;

    bool CloseOnClickDark = true;
    // Found on the popup's object (or added) when not set.
    engine::CanvasGroup* canvasGroup = nullptr;
    // False keeps this popup from pulsing even when shown with a pulse.
    bool scale = true;

    const std::function<void()>& Callback() const { return callback; }

    // Vanishes at once (scale 0, no longer pressable), runs OnHide, fades out over 0.2 s, then runs
    // onComplete and, with destroy, destroys itself. onComplete runs even if the popup died meanwhile.
    virtual void Hide(std::function<void()> onComplete, bool destroy);
    virtual void OnHide() {}
    // Stores onComplete as the callback, writes "<ClassName> Opened" to the crash-report log, takes its
    // controllers from the registry and fills its content.
    virtual void Init(std::function<void()> onComplete) = 0;

    // Fully opaque and pressable at scale 1; with scale, one pulse to 1.02 and back.
    void Show(bool scale);
    // Transparent and destroyed at once, without the callback.
    void Kill();

protected:
    // The common first steps of Init.
    void BeginInit(std::function<void()> onComplete, std::string_view className);
    // What close buttons do: close through the popup controller with this popup's own callback.
    void CloseWithCallback();

    std::function<void()> callback;

private:
    engine::CanvasGroup* Group();

    engine::TweenHandle pulse_;
};

}  // namespace game
