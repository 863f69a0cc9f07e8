// The match HUD's pictures: white shapes the HUD tints (crosshair bar, hit marker, damage flash and
// direction arrow), the grenade counter's icon, and the touch controls (stick and action buttons).

#include "IconStyle.h"
#include "InterfacePictures.h"

#include <cmath>

namespace uiart {

namespace {

constexpr float kPi = 3.14159265f;

// One of the crosshair's four bars: white with a thin dark edge, tinted by the HUD.
Picture CrosshairBar() {
    Canvas c(12, 28);
    // The dark box is 1.5 pixels larger on each side than the white one painted over it, and that
    // margin is the visible edge.
    c.Fill(RoundedBox({2, 2}, {10, 26}, 3), Hex(0x000000, 0.6f));
    c.Fill(RoundedBox({3.5f, 3.5f}, {8.5f, 24.5f}, 2), palette::kWhite);
    return Fixed("Sprites/UI/CrosshairBar", std::move(c));
}

Picture HitMarker() {
    Canvas c(64, 64);
    const glm::vec2 m = c.Center();
    std::vector<Shape> ticks;
    // Each direction is a diagonal, so a tick starts 9 pixels from the centre along both axes,
    // leaving the aim point open. It ends 22 pixels out, which with its radius and dark edge stays
    // inside the 64-pixel canvas.
    for (const glm::vec2 d : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
        ticks.push_back(Capsule(m + d * 9.0f, m + d * 22.0f, 3.0f));
    const Shape marker = Union(std::move(ticks));
    c.Fill(Grow(marker, 1.5f), Hex(0x000000, 0.6f));
    c.Fill(marker, palette::kWhite);
    return Fixed("Sprites/UI/HitMarker", std::move(c));
}

// A full-screen flash: clear in the middle, white towards the edges (the HUD tints it red).
Picture DamageFlash() {
    Canvas c(256, 144);
    const glm::vec2 m = c.Center();
    // The box reaches 10 pixels past the canvas on every side, so its own edge cannot show in the
    // flash.
    c.Fill(RoundedBox({-10, -10}, c.Size() + glm::vec2(10), 0), [m](glm::vec2 p) {
        // Dividing by the half size turns positions into -1..1 on both axes, so the falloff fits
        // the picture's shape whatever its size.
        const glm::vec2 q = (p - m) / m;
        const float r = std::sqrt(q.x * q.x * 0.8f + q.y * q.y * 1.2f);
        // Alpha stays 0 up to r = 0.55 and is then squared for a soft start. The middle of the
        // left or right edge has r of about 0.89 and gets alpha 0.3; the corners pass the clamp
        // and get the full 0.9.
        const float a = std::clamp((r - 0.55f) / 0.6f, 0.0f, 1.0f);
        return Color{1, 1, 1, a * a * 0.9f};
    });
    return Fixed("Sprites/UI/DamageFlash", std::move(c));
}

// Points up (towards the screen's top) from below the centre: the HUD turns it towards the attacker.
Picture DamageArrow() {
    Canvas c(96, 48);
    // The ring's centre lies far below the 48-pixel-high canvas, so just the crown of the circle,
    // near y = 20, is in the picture. The wedge from that centre to the two top corners trims its
    // ends.
    const glm::vec2 m{48, 120};
    const Shape arc = Intersect(Outline(Circle(m, 100), 12), Polygon({{48, 120}, {0, 0}, {96, 0}}));
    const Shape head = Polygon({{36, 16}, {48, 2}, {60, 16}});
    const Shape arrow = Union(arc, head);
    c.Fill(Grow(arrow, 1.5f), Hex(0x000000, 0.5f));
    c.Fill(arrow, VerticalGradient(palette::kWhite, Hex(0xFFFFFF, 0.7f), 0, 40));
    return Fixed("Sprites/UI/DamageArrow", std::move(c));
}

Shape GrenadeShape(glm::vec2 at, float s) {
    // Offsets and radii are both multiplied by `s`, so the grenade keeps its proportions in the
    // small icon and on the larger throw button.
    const auto p = [&](float x, float y) { return at + glm::vec2(x, y) * s; };
    return Union({Ellipse(p(0, 6), glm::vec2(17, 20) * s), RoundedBox(p(-7, -20), p(7, -10), 2 * s),
                  Subtract(Circle(p(10, -18), 8 * s), Circle(p(10, -18), 5 * s))});
}

Picture GrenadeIcon() {
    Canvas c(64, 64);
    PaintIcon(c, {{GrenadeShape({30, 36}, 1.0f), palette::kOlive}});
    // The two bands are cut to an ellipse that repeats the body of GrenadeShape at {30, 36}:
    // centre (30, 42), radii 17 and 20. Move or resize both together, or the bands leave the body.
    for (const float y : {30.0f, 40.0f})
        PaintDetail(c, Intersect(Ellipse({30, 42}, {17, 20}), RoundedBox({0, y}, {64, y + 2}, 0)),
                    WithAlpha(palette::kInk, 0.5f));
    return Fixed("Sprites/UI/Grenade", std::move(c));
}

Picture JoystickBase() {
    Canvas c(192, 192);
    const glm::vec2 m = c.Center();
    c.Fill(Circle(m, 92), Hex(0x000000, 0.25f));
    c.Fill(Outline(Circle(m, 88), 4), Hex(0xFFFFFF, 0.5f));
    // One triangle at the top is turned about the centre in quarter turns, giving a mark for each
    // of the four directions.
    for (int i = 0; i < 4; ++i) {
        const Shape mark = Polygon({{96, 14}, {106, 26}, {86, 26}});
        c.Fill(Rotate(mark, m, static_cast<float>(i) * kPi / 2), Hex(0xFFFFFF, 0.5f));
    }
    return Fixed("Sprites/UI/JoystickBase", std::move(c));
}

Picture JoystickKnob() {
    Canvas c(96, 96);
    const glm::vec2 m = c.Center();
    c.Fill(Circle(m + glm::vec2(0, 3), 40), palette::kShadow, 4);
    // This disc is wider than the face painted next by 6 pixels, which remain as a fainter rim
    // around it.
    c.Fill(Circle(m, 40), Hex(0xFFFFFF, 0.55f));
    c.Fill(Circle(m, 34), VerticalGradient(Hex(0xFFFFFF, 0.8f), Hex(0xC9CFD8, 0.7f), 10, 86));
    return Fixed("Sprites/UI/JoystickKnob", std::move(c));
}

// A round touch button with a white symbol.
Picture ActionButton(const char* name, const Shape& symbol) {
    // Symbols are given in this canvas's pixels, so they have to be drawn around (64, 64) and fit
    // within the ring of radius 56.
    Canvas c(128, 128);
    const glm::vec2 m = c.Center();
    c.Fill(Circle(m, 60), Hex(0x000000, 0.3f));
    c.Fill(Outline(Circle(m, 56), 4), Hex(0xFFFFFF, 0.6f));
    // A darker copy, 2 pixels larger, goes under the symbol so that its white stays readable over
    // a bright scene.
    c.Fill(Grow(symbol, 2.0f), Hex(0x000000, 0.35f));
    c.Fill(symbol, Hex(0xFFFFFF, 0.9f));
    return Fixed(std::string("Sprites/UI/") + name, std::move(c));
}

Shape FireSymbol() {
    const glm::vec2 m{64, 64};
    return Union({Outline(Circle(m, 22), 6), Capsule({64, 30}, {64, 44}, 3), Capsule({64, 84}, {64, 98}, 3),
                  Capsule({30, 64}, {44, 64}, 3), Capsule({84, 64}, {98, 64}, 3), Circle(m, 5)});
}

Shape JumpSymbol() {
    // The shaft starts 4 pixels above the base of the arrowhead, so the two join without a seam.
    return Union(Polygon({{64, 30}, {92, 62}, {36, 62}}), RoundedBox({54, 58}, {74, 96}, 3));
}

Shape ReloadSymbol() {
    const glm::vec2 m{64, 64};
    // The wedge cuts the ring open between the right and the upper right. Its far points lie well
    // outside the ring, so the cut goes right through; the arrowhead then sits at the gap's upper
    // end.
    const Shape ring = Subtract(Outline(Circle(m, 26), 8), Polygon({{64, 64}, {110, 20}, {110, 64}}));
    return Union(ring, Polygon({{84, 24}, {100, 46}, {76, 50}}));
}

Shape AimSymbol() {
    const glm::vec2 m{64, 64};
    // The bars stop 10 pixels short of the centre, leaving the aim point clear, and cross the ring
    // on their way out.
    return Union({Outline(Circle(m, 28), 5), Capsule({64, 26}, {64, 54}, 2.5f),
                  Capsule({64, 74}, {64, 102}, 2.5f), Capsule({26, 64}, {54, 64}, 2.5f),
                  Capsule({74, 64}, {102, 64}, 2.5f)});
}

Shape PauseSymbol() {
    return Union(RoundedBox({44, 36}, {58, 92}, 3), RoundedBox({70, 36}, {84, 92}, 3));
}

} // namespace

std::vector<Picture> PaintHudPictures() {
    std::vector<Picture> out;
    out.push_back(CrosshairBar());
    out.push_back(HitMarker());
    out.push_back(DamageFlash());
    out.push_back(DamageArrow());
    out.push_back(GrenadeIcon());
    out.push_back(JoystickBase());
    out.push_back(JoystickKnob());
    out.push_back(ActionButton("Fire", FireSymbol()));
    out.push_back(ActionButton("Jump", JumpSymbol()));
    out.push_back(ActionButton("Reload", ReloadSymbol()));
    out.push_back(ActionButton("Aim", AimSymbol()));
    // Uses the counter icon's shape at 1.2 times its size, so a change to GrenadeShape alters both
    // pictures.
    out.push_back(ActionButton("GrenadeThrow", GrenadeShape({64, 66}, 1.2f)));
    out.push_back(ActionButton("Pause", PauseSymbol()));
    return out;
}

} // namespace uiart
