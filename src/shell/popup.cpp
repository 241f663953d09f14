#include "shell/popup.h"

#include <string>
#include <utility>

#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {

engine::CanvasGroup* Popup::Group() {
    if (!canvasGroup) canvasGroup = Object().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = Object().AddComponent<engine::CanvasGroup>();
    return canvasGroup;
}

void Popup::BeginInit(std::function<void()> onComplete, std::string_view className) {
    callback = std::move(onComplete);
    engine::CrashLog::Breadcrumb(std::string(className) + " Opened");
}

void Popup::Show(bool scale) {
    engine::CanvasGroup* group = Group();
    group->Alpha = 1.0f;
    group->Interactable = true;
    group->BlocksRaycasts = true;
    pulse_.Kill();
    Object().SetLocalScale(1.0f);
    if (!scale || !this->scale) return;
    pulse_ = engine::ScaleTo(&Object(), PULSE_SCALE, PULSE_DURATION)
                 .SetEase(engine::Ease::OutQuad)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .SetRealtime();
}

void Popup::Hide(std::function<void()> onComplete, bool destroy) {
    pulse_.Kill();
    Object().SetLocalScale(0.0f);
    engine::CanvasGroup* group = Group();
    // The scale is only drawn: hit tests still see the popup, so stop it taking presses while it goes.
    group->Interactable = false;
    group->BlocksRaycasts = false;
    OnHide();

    // Not linked to the popup: whoever waits for the close must hear of it even if the popup is killed
    // during the fade.
    engine::Handle<engine::CanvasGroup> fading(group);
    engine::Handle<Popup> self(this);
    Object()
        .Owner()
        .Tweens()
        .To<float>([fading] { return fading ? fading->Alpha : 0.0f; },
                   [fading](float alpha) {
                       if (engine::CanvasGroup* g = fading.Get()) g->Alpha = alpha;
                   },
                   0.0f, HIDE_DURATION)
        .SetEase(engine::Ease::InQuad)
        .SetRealtime()
        .OnComplete([self, destroy, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            if (!destroy) return;
            if (Popup* popup = self.Get()) popup->Object().Owner().Destroy(&popup->Object());
        });
}

void Popup::Kill() {
    pulse_.Kill();
    Group()->Alpha = 0.0f;
    Object().Owner().Destroy(&Object());
}

void Popup::CloseWithCallback() {
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->PopupController) {
        registry->PopupController->CloseActivePopup(callback);
        return;
    }
    // Outside the registry (a popup shown on its own) there is no controller to close it.
    Hide(callback, true);
}

}  // namespace game
