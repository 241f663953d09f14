#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "engine/math.h"

namespace render {

// Triangles in window pixels, batched for one SDL_RenderGeometry call.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    bool Empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int Add(engine::Vec2 p, SDL_Color color, engine::Vec2 uv = {}) {
        vertices.push_back({{Tame(p.x), Tame(p.y)}, color, {uv.x, uv.y}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

    // Far outside any window: the software rasteriser works in fixed point, which such values overflow.
    static constexpr float LIMIT = 1.0e6f;
    static float Tame(float v) { return v > LIMIT ? LIMIT : (v < -LIMIT ? -LIMIT : v); }
};

// 0..1 colour with an extra alpha factor, as SDL wants it.
SDL_Color ToSdl(engine::Color color, float alpha = 1.0f);

// Fills a convex polygon (either winding) as a triangle fan. With `featherPixels` the edge fades out
// over that many pixels, which makes curved edges look smooth without multisampling.
void FillConvex(Mesh& mesh, std::span<const engine::Vec2> polygon, SDL_Color color,
                float featherPixels = 0.0f);
// Fills the fan from `center` through the points of `rim` in order (a pie of any sweep); only the rim
// is feathered, the two straight cuts stay sharp.
void FillFan(Mesh& mesh, engine::Vec2 center, std::span<const engine::Vec2> rim, SDL_Color color,
             float featherPixels = 0.0f);
// A band of `widthPixels` centred on a closed outline (rings, focus frames).
void StrokeClosed(Mesh& mesh, std::span<const engine::Vec2> outline, float widthPixels, SDL_Color color);
// A straight band from a to b.
void AddLine(Mesh& mesh, engine::Vec2 a, engine::Vec2 b, float widthPixels, SDL_Color color);
// Twice the signed area: positive for counter-clockwise in a y-up frame.
float SignedArea2(std::span<const engine::Vec2> polygon);

}  // namespace render
