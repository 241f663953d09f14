/*
 * Runs a scene change as a chain of callbacks: OpenScene checks the request and fades the overlay
 * in, LoadNow saves and loads, and OnActiveSceneChanged ends the change and fades out. Without an
 * overlay both fades are skipped and the load starts at once.
 */
#include "shell/scene_loading_controller.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace game {

void SceneLoadingController::OpenScene(const std::string& sceneName, SceneTransition transition) {
    auto& engine = Object().Owner();
    if (changing_) {
        // A second request during a change would load twice; the first one wins.
        engine::Log::Warning(
            fmt::format("Scene change to {} ignored: a scene change is already running", sceneName));
        return;
    }
    if (!engine.Scenes().HasScene(sceneName)) {
        engine::Log::Error(fmt::format("Scene '{}' does not exist", sceneName));
        return;
    }
    // Set after the name check, so an unknown scene does not block later requests, and before the
    // event, so a listener that asks for another scene is refused.
    changing_ = true;
    SceneChangeStarted.Raise(engine.Scenes().ActiveSceneName(), sceneName);
    if (!DarkImage) {
        LoadNow(sceneName);
        return;
    }
    DarkImage->Color = transition == SceneTransition::White ? whiteColor : darkColor;
    DarkImage->Object().SetActive(true);
    // The fade runs on real time, so a paused game clock cannot hold up the change. The name is
    // copied because the caller's string may be gone by the end, and the handle covers this
    // component being destroyed meanwhile.
    engine::FadeTo(DarkImage, 1.0f, fadeInSpeed)
        .SetRealtime()
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, handle = engine::Handle<SceneLoadingController>(this), sceneName] {
            if (handle) LoadNow(sceneName);
        });
}

void SceneLoadingController::LoadNow(const std::string& sceneName) {
    auto& engine = Object().Owner();
    // Subscribed before LoadScene, so a change reported during the load call is still heard.
    sceneChanged_ = engine.Scenes().ActiveSceneChanged.Subscribe(
        [this](const std::string&, const std::string&) { OnActiveSceneChanged(); });
    // Whatever the old scene stored reaches the disk before the new scene starts.
    engine.Prefs().Save();
    engine.Scenes().LoadScene(sceneName);
}

void SceneLoadingController::OnActiveSceneChanged() {
    // One subscription serves one change; scene changes started elsewhere do not trigger the
    // fade-out.
    sceneChanged_.Unsubscribe();
    changing_ = false;
    if (!DarkImage) return;
    engine::FadeTo(DarkImage, 0.0f, fadeOutSpeed)
        .SetRealtime()
        .SetEase(engine::Ease::Linear)
        .OnComplete([image = engine::Handle<engine::UiImage>(DarkImage)] {
            if (image) image->Object().SetActive(false);
        });
}

void SceneLoadingController::OnDestroy() {
    sceneChanged_.Unsubscribe();
}

}  // namespace game
