#pragma once

namespace engine {

// The device's display settings as the game asks for them; the front end applies what it can (a desktop
// window ignores "never sleep" and multi-touch). Headless runs keep the values for tests to read.
struct ScreenSettings {
    int width = 1080;  // the display's native size
    int height = 1920;
    int renderWidth = 1080;  // resolution the game renders at
    int renderHeight = 1920;
    bool fullScreen = true;
    int targetFrameRate = -1;
    bool neverSleep = false;
    bool multiTouch = true;
    bool runInBackground = true;
};

class Screen {
public:
    static ScreenSettings& Settings() { return settings_; }
    static void SetResolution(int width, int height, bool fullScreen) {
        settings_.renderWidth = width;
        settings_.renderHeight = height;
        settings_.fullScreen = fullScreen;
    }
    static void Reset(int nativeWidth = 1080, int nativeHeight = 1920) {
        settings_ = {};
        settings_.width = settings_.renderWidth = nativeWidth;
        settings_.height = settings_.renderHeight = nativeHeight;
    }

private:
    static inline ScreenSettings settings_{};
};

}  // namespace engine
