/*
 * Turns a frame's world primitives into pixel-space geometry and draws it clipped to the given
 * area. Draw walks the list in order, so later primitives cover earlier ones, and WorldView
 * supplies the scale and the flip from y up to y down. Shapes gather in batch_, which Flush
 * submits and empties.
 */
#include "render/world_renderer.h"

#include <algorithm>
#include <cmath>

#include "render/shapes.h"
#include "render/world_view.h"

namespace render {
namespace {

// Merges the lambdas into one callable, from which std::visit picks by primitive type; a type
// without a matching lambda does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void WorldRenderer::Draw(const engine::WorldDrawList& list, const PixelRect& area) {
    if (list.Empty() || area.width < 1.0f || area.height < 1.0f) return;
    const WorldView view = WorldView::For(list.Camera, area);
    const float ppu = view.PixelsPerUnit();
    const SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                        static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
    for (const engine::WorldDrawList::Primitive& primitive : list.Primitives()) {
        std::visit(
            Overloaded{
                [&](const engine::WorldCircle& c) {
                    const float r = c.Radius * ppu;
                    // Written as a negation so that a NaN radius is skipped along with zero and
                    // negative ones.
                    if (!(r > 0.0f)) return;
                    const Polygon outline = EllipseOutline(view.ToPixel(c.Center), {r, r}, CircleSegments(r));
                    if (c.Outline > 0.0f) {
                        // At least one pixel wide, so thin rings stay visible zoomed out: 0.1
                        // units at 6 pixels per unit would be 0.6.
                        StrokeClosed(batch_, outline, std::max(1.0f, c.Outline * ppu), ToSdl(c.Color));
                    } else {
                        FillConvex(batch_, outline, ToSdl(c.Color), 1.0f);
                    }
                },
                [&](const engine::WorldLine& l) {
                    AddLine(batch_, view.ToPixel(l.From), view.ToPixel(l.To), std::max(1.0f, l.Width * ppu),
                            ToSdl(l.Color));
                },
                [&](const engine::WorldPolygon& p) {
                    // Flipping y reverses the winding, which is why the polygon may come in either
                    // one.
                    Polygon px;
                    px.reserve(p.Points.size());
                    for (const engine::Vec2& v : p.Points) px.push_back(view.ToPixel(v));
                    FillConvex(batch_, px, ToSdl(p.Color), 1.0f);
                },
                [&](const engine::WorldText& t) {
                    const float size = t.Size * ppu;
                    // Rejects NaN and huge sizes before the conversion to int; 0.5 units at 50
                    // pixels per unit gives 25.
                    if (!(size >= 1.0f) || size > 4096.0f) return;
                    text_.DrawLabel(t.Text, view.ToPixel(t.Position), static_cast<int>(std::lround(size)),
                                    t.Color, t.Bold, batch_);
                },
            },
            primitive);
    }
    // Must precede lifting the clip, which applies to geometry submitted while it is set.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void WorldRenderer::Flush() {
    if (batch_.Empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                       batch_.indices.data(), static_cast<int>(batch_.indices.size()));
    batch_.Clear();
}

}  // namespace render
