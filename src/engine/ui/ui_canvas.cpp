#include "engine/ui/ui_canvas.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {
namespace {

// Every canvas alive in the process, so finding them costs nothing per object in the scene.
std::vector<UiCanvas*>& Registry() {
    static std::vector<UiCanvas*> all;
    return all;
}

std::uint64_t g_nextSerial = 0;

}  // namespace

UiCanvas::UiCanvas() : serial_(++g_nextSerial) {
    Registry().push_back(this);
}

UiCanvas::~UiCanvas() {
    std::erase(Registry(), this);
}

std::vector<UiCanvas*> UiCanvas::All(Engine& engine) {
    std::vector<UiCanvas*> out;
    for (UiCanvas* c : Registry()) {
        // IsActiveAndEnabled also skips a canvas constructed but not yet attached to an object.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (&c->Object().Owner() != &engine) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const UiCanvas* a, const UiCanvas* b) {
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->serial_ < b->serial_;
    });
    return out;
}

}  // namespace engine
