#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Engine;

// The root of a UI tree, laid out in its own units (a portrait phone by default); the renderer scales
// it to the window. Canvases draw in SortingOrder, ties in creation order, later ones on top. A canvas
// under another canvas is a separate tree: it is drawn and hit-tested as its own canvas.
class UiCanvas : public Component {
public:
    static constexpr Vec2 DEFAULT_REFERENCE_SIZE{1080.0f, 1920.0f};

    Vec2 ReferenceSize = DEFAULT_REFERENCE_SIZE;
    int SortingOrder = 0;

    UiCanvas();
    ~UiCanvas() override;

    Rect RootRect() const { return {0.0f, 0.0f, ReferenceSize.x, ReferenceSize.y}; }
    std::uint64_t CreationSerial() const { return serial_; }

    // The active and enabled canvases of `engine`, in draw order (bottom first).
    static std::vector<UiCanvas*> All(Engine& engine);

private:
    std::uint64_t serial_;
};

}  // namespace engine
