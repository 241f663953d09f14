/*
 * Draws small pictures out of layered convex polygons and circles, and chooses which picture a
 * sprite name or number gets. DrawGlyph sets up a Painter for the square centred in the rectangle
 * and passes it to the function for that glyph. Those functions mostly work in glyph units with y
 * up; Painter scales them to canvas units, maps them to pixels, tints them and adds them to the
 * mesh. Later pieces cover earlier ones, so the order of calls in each picture runs from back to
 * front.
 */
#include "render/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/shapes.h"

namespace render {
namespace {

constexpr float PI = 3.14159265358979f;

// Holds references to the mesh, transform and tint, so it must not outlive the DrawGlyph call that
// made it.
struct Painter {
    Mesh& mesh;
    const Affine& toPixels;
    const Tint& tint;
    engine::Vec2 center;
    float size;  // side of the glyph's square

    // A point given in glyph units: -0.5..0.5 across the square.
    engine::Vec2 At(float x, float y) const { return center + engine::Vec2{x * size, y * size}; }

    // Takes points in canvas units, already passed through At or scaled by size, and the shape
    // must be convex. A concave picture has to be split into several calls.
    void Fill(const Polygon& shape, engine::Color color, bool smooth = true) const {
        Polygon px;
        px.reserve(shape.size());
        for (const engine::Vec2& p : shape) px.push_back(toPixels.Apply(p));
        FillConvex(mesh, px, ToSdl(tint.Apply(color)), smooth ? 1.0f : 0.0f);
    }
    void Circle(float x, float y, float r, engine::Color color) const {
        // The segment count follows the radius on screen: r 0.42 in a 100 unit glyph at scale 1 is
        // 42 pixels, which gives 88 segments.
        const int segments = CircleSegments(r * size * toPixels.MaxScale());
        Fill(EllipseOutline(At(x, y), {r * size, r * size}, segments), color);
    }
    void Poly(std::initializer_list<engine::Vec2> glyphPoints, engine::Color color) const {
        Polygon shape;
        for (const engine::Vec2& p : glyphPoints) shape.push_back(At(p.x, p.y));
        Fill(shape, color);
    }
};

void Gem(const Painter& p) {
    // A cut stone: crown on top, pavilion below, one lit facet.
    p.Poly({{-0.42f, 0.12f}, {-0.22f, 0.36f}, {0.22f, 0.36f}, {0.42f, 0.12f}}, palette::GEM_LIGHT);
    p.Poly({{-0.42f, 0.12f}, {0.42f, 0.12f}, {0.0f, -0.42f}}, palette::GEM);
    // Drawn last and partly transparent, so the stone's own colour shows through the facet.
    p.Poly({{-0.14f, 0.12f}, {0.14f, 0.12f}, {0.0f, -0.30f}}, palette::GEM_LIGHT.WithAlpha(0.55f));
}

void Coin(const Painter& p) {
    p.Circle(0.0f, 0.0f, 0.42f, palette::GOLD_DARK);
    // Raised by 0.02, so the dark rim is 0.10 thick at the bottom and 0.06 at the top.
    p.Circle(0.0f, 0.02f, 0.34f, palette::GOLD);
    p.Circle(-0.08f, 0.1f, 0.1f, engine::Color{1.0f, 0.95f, 0.7f, 0.7f});
}

void Crown(const Painter& p) {
    p.Poly({{-0.4f, -0.3f}, {0.4f, -0.3f}, {0.4f, -0.1f}, {-0.4f, -0.1f}}, palette::GOLD_DARK);
    p.Poly({{-0.4f, -0.1f}, {-0.42f, 0.3f}, {-0.15f, 0.02f}}, palette::GOLD);
    p.Poly({{-0.2f, -0.1f}, {0.0f, 0.36f}, {0.2f, -0.1f}}, palette::GOLD);
    p.Poly({{0.15f, 0.02f}, {0.42f, 0.3f}, {0.4f, -0.1f}}, palette::GOLD);
    // Closes the thin wedges between the slanted lower edges of the side spikes and the band.
    p.Poly({{-0.4f, -0.1f}, {0.4f, -0.1f}, {0.2f, 0.0f}, {-0.2f, 0.0f}}, palette::GOLD);
    p.Circle(0.0f, 0.38f, 0.06f, palette::GEM);
}

void Potion(const Painter& p) {
    // The neck reaches down to 0.1, below the bulb's top at 0.18, so the bulb covers the joint.
    p.Poly({{-0.09f, 0.1f}, {0.09f, 0.1f}, {0.09f, 0.36f}, {-0.09f, 0.36f}}, palette::GLASS);
    p.Poly({{-0.13f, 0.34f}, {0.13f, 0.34f}, {0.13f, 0.42f}, {-0.13f, 0.42f}}, palette::GOLD_DARK);
    p.Circle(0.0f, -0.12f, 0.3f, palette::GLASS);
    p.Circle(0.0f, -0.14f, 0.25f, palette::POTION);
    p.Circle(-0.09f, -0.05f, 0.06f, engine::Color{1.0f, 1.0f, 1.0f, 0.6f});
}

void Star(const Painter& p) {
    // Five convex kites around a pentagon keep every piece convex.
    Polygon centre;
    // Inner corners sit half a step after the tips: corner 0 is at 126 degrees, tip 0 at 90.
    for (int i = 0; i < 5; ++i) {
        const float inner = 0.5f * PI + (static_cast<float>(i) + 0.5f) * 2.0f * PI / 5.0f;
        centre.push_back(p.At(0.19f * std::cos(inner), 0.19f * std::sin(inner)));
    }
    // Tip i stands between inner corners i - 1 and i; adding 4 modulo 5 steps back one without
    // going negative, so tip 0 uses corners 4 and 0.
    for (int i = 0; i < 5; ++i) {
        const float outer = 0.5f * PI + static_cast<float>(i) * 2.0f * PI / 5.0f;
        p.Fill({centre[static_cast<std::size_t>((i + 4) % 5)], centre[static_cast<std::size_t>(i)],
                p.At(0.46f * std::cos(outer), 0.46f * std::sin(outer))},
               palette::GOLD);
    }
    // The five points leave the pentagon between them open, and this fills it.
    p.Fill(centre, palette::GOLD);
}

void Card(const Painter& p) {
    const engine::Rect back{p.center.x - 0.3f * p.size, p.center.y - 0.42f * p.size, 0.6f * p.size,
                            0.84f * p.size};
    p.Fill(RoundedRectOutline(back, 0.08f * p.size, 4), palette::KNOB);
    // An inset of 0.06 on each side takes 0.12 off both lengths, leaving 0.48 by 0.72 of the
    // glyph.
    const engine::Rect face{back.x + 0.06f * p.size, back.y + 0.06f * p.size, back.width - 0.12f * p.size,
                            back.height - 0.12f * p.size};
    p.Fill(RoundedRectOutline(face, 0.05f * p.size, 4), palette::ACCENT_DEEP);
    p.Circle(0.0f, 0.0f, 0.12f, palette::GOLD);
}

// The boss event's picture: a bone-white skull with dark eyes.
void Skull(const Painter& p) {
    constexpr engine::Color BONE{0.93f, 0.90f, 0.82f, 1.0f};
    constexpr engine::Color HOLLOW{0.10f, 0.08f, 0.12f, 1.0f};
    p.Circle(0.0f, 0.06f, 0.34f, BONE);
    p.Poly({{-0.2f, -0.12f}, {0.2f, -0.12f}, {0.18f, -0.38f}, {-0.18f, -0.38f}}, BONE);
    p.Circle(-0.13f, 0.04f, 0.09f, HOLLOW);
    p.Circle(0.13f, 0.04f, 0.09f, HOLLOW);
    p.Poly({{0.0f, -0.06f}, {0.05f, -0.16f}, {-0.05f, -0.16f}}, HOLLOW);
    // Narrow dark gaps over the jaw, ending level with its lower edge, make the teeth.
    for (const float x : {-0.1f, 0.0f, 0.1f})
        p.Poly({{x - 0.015f, -0.26f}, {x + 0.015f, -0.26f}, {x + 0.015f, -0.38f}, {x - 0.015f, -0.38f}},
               HOLLOW);
}

// The dungeon event's picture: an arched stone gate with its dark way in.
void Gate(const Painter& p) {
    constexpr engine::Color STONE{0.55f, 0.57f, 0.64f, 1.0f};
    constexpr engine::Color DARK{0.08f, 0.07f, 0.12f, 1.0f};
    p.Circle(0.0f, 0.08f, 0.36f, STONE);
    // As wide as the circle and starting at its centre height, so the two join into one arch. The
    // dark opening repeats this at a smaller size.
    p.Poly({{-0.36f, 0.08f}, {0.36f, 0.08f}, {0.36f, -0.42f}, {-0.36f, -0.42f}}, STONE);
    p.Circle(0.0f, 0.04f, 0.2f, DARK);
    p.Poly({{-0.2f, 0.04f}, {0.2f, 0.04f}, {0.2f, -0.42f}, {-0.2f, -0.42f}}, DARK);
    p.Circle(0.12f, -0.18f, 0.03f, palette::GOLD);
}

std::string Lowered(std::string_view s) {
    // The copy is needed because the view's characters cannot be changed. Taking each as unsigned
    // char below matters: std::tolower is undefined for negative values other than EOF.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<Glyph> GlyphForSprite(std::string_view spriteName) {
    const std::string name = Lowered(spriteName);
    struct Match {
        const char* word;
        Glyph glyph;
    };
    // The first match wins, so order matters: "boss_event" contains both "boss" and "event" and
    // must find the skull before the star.
    static constexpr Match MATCHES[] = {
        {"gem", Glyph::Gem},      {"coin", Glyph::Coin},     {"gold", Glyph::Coin}, {"cash", Glyph::Coin},
        {"crown", Glyph::Crown},  {"potion", Glyph::Potion}, {"star", Glyph::Star}, {"boss", Glyph::Skull},
        {"dungeon", Glyph::Gate}, {"event", Glyph::Star},    {"card", Glyph::Card},
    };
    // Only icons: a button's Sprite names its look, which the renderer draws from the image's shape.
    if (name.rfind("button", 0) == 0) return std::nullopt;
    for (const Match& m : MATCHES) {
        if (name.find(m.word) != std::string::npos) return m.glyph;
    }
    return std::nullopt;
}

Glyph GlyphForTextSprite(int index) {
    switch (index) {
        case 0:
            return Glyph::Gem;
        case 1:
            return Glyph::Crown;
        case 2:
            return Glyph::Potion;
        // Negative numbers end up here as well.
        default:
            return Glyph::Coin;
    }
}

void DrawGlyph(Mesh& mesh, Glyph glyph, const engine::Rect& rect, const Affine& toPixels, const Tint& tint) {
    // The shorter side sets the size, so a 60 by 40 rectangle holds a 40 by 40 picture without
    // stretching.
    const float size = std::min(rect.width, rect.height);
    if (!(size > 0.0f)) return;
    const Painter p{mesh, toPixels, tint, rect.Center(), size};
    // A new Glyph value needs a case here, or it draws nothing.
    switch (glyph) {
        case Glyph::Gem:
            return Gem(p);
        case Glyph::Coin:
            return Coin(p);
        case Glyph::Crown:
            return Crown(p);
        case Glyph::Potion:
            return Potion(p);
        case Glyph::Star:
            return Star(p);
        case Glyph::Card:
            return Card(p);
        case Glyph::Skull:
            return Skull(p);
        case Glyph::Gate:
            return Gate(p);
    }
}

}  // namespace render
