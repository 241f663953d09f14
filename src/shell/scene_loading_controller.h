#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class UiImage;
}

namespace game {

enum class SceneTransition { White = 0, Black = 1 };

// Changes scenes behind a full-screen overlay: fade it in, write the preferences to disk, load the new
// scene, fade it out. Lives in the registry, so the overlay survives the change.
class SceneLoadingController : public engine::Component {
public:
    engine::UiImage* DarkImage = nullptr;
    engine::Color whiteColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color darkColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fadeInSpeed = 0.5f;
    float fadeOutSpeed = 0.5f;

    // Raised when a change begins, with the current and the requested scene.
    static inline engine::Event<const std::string&, const std::string&> SceneChangeStarted;
    static void ResetStatics() { SceneChangeStarted.Clear(); }

    void OpenScene(const std::string& sceneName, SceneTransition transition);
    bool IsChangingScene() const { return changing_; }

    void OnDestroy() override;

private:
    void LoadNow(const std::string& sceneName);
    void OnActiveSceneChanged();

    bool changing_ = false;
    engine::Subscription sceneChanged_;
};

}  // namespace game
