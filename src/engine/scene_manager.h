#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/event.h"

namespace engine {

class Engine;

// Scenes by name. A scene is the code that builds its objects; loading one replaces the current scene
// at the end of the frame: every object not marked persistent is destroyed, the new scene is built and
// ActiveSceneChanged is raised with the previous and the new name.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Returns false (and changes nothing) for an unknown name.
    bool LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return active_; }
    bool LoadPending() const { return pending_.has_value(); }

    Event<const std::string&, const std::string&> ActiveSceneChanged;

private:
    friend class Engine;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::optional<std::string> pending_;
    std::uint32_t serial_ = 1;
};

}  // namespace engine
