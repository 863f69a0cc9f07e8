// Game mode icons on a round badge: crosshair (deathmatch), blue and red shields (team match),
// crossed swords (duel), heart (survival), flag (flag capture), horned skull (boss raid), closing zone
// (battle royale), compass (free play).

#include "IconStyle.h"
#include "ItemIcons.h"

#include <string>

namespace uiart {

namespace {

constexpr float kPi = 3.14159265f;
// The middle of the 128 x 128 icon canvas. The symbols below use fixed coordinates around it, so
// they do not follow a change of icon size.
constexpr glm::vec2 kCenter{64, 64};

// The darker face of radius 45 leaves a rim 7 wide in the full colour. It has to be painted before
// the symbol, which it would otherwise cover.
void Badge(Canvas& c, Color color) {
    PaintIcon(c, {{Circle(kCenter, 52), color}});
    c.Fill(Circle(kCenter, 45), Lighten(color, -0.35f));
}

// Ring and ticks are joined into one shape, so the ticks cross the ring without an edge between
// them: the top tick runs from y 24 to 44 and the ring passes at 38.
void Crosshair(Canvas& c) {
    const Shape ring = Outline(Circle(kCenter, 26), 6);
    const Shape ticks = Union({Capsule({64, 24}, {64, 44}, 3), Capsule({64, 84}, {64, 104}, 3),
                               Capsule({24, 64}, {44, 64}, 3), Capsule({84, 64}, {104, 64}, 3)});
    PaintIcon(c, {{Union(ring, ticks), palette::kWhite}, {Circle(kCenter, 5), palette::kRed}}, 2.5f);
}

// Here size is half the shield's width. At (48, 62) with size 22 it spans x 26 to 70, and its tip
// is at y 86.2.
Shape Shield(glm::vec2 at, float size) {
    const auto p = [&](float x, float y) { return at + glm::vec2(x, y) * size; };
    return Polygon({p(-1, -1), p(1, -1), p(1, 0.1f), p(0, 1.1f), p(-1, 0.1f)});
}

void Shields(Canvas& c) {
    PaintIcon(c, {{Shield({48, 62}, 22), palette::kBlue}, {Shield({80, 66}, 22), palette::kRed}}, 2.5f);
}

// A sword is modelled upright around the origin, moved to the centre and then turned 45 degrees
// either way. The move must come first because the turn pivots on kCenter. Each sword gets its own
// PaintIcon call, so the second lies whole over the first.
void Swords(Canvas& c) {
    for (const float angle : {-kPi / 4, kPi / 4}) {
        const Shape blade = Polygon({{-4, -40}, {0, -48}, {4, -40}, {4, 18}, {-4, 18}});
        const Shape guard = RoundedBox({-14, 18}, {14, 24}, 2);
        const Shape grip = RoundedBox({-3.5f, 24}, {3.5f, 40}, 2);
        const auto place = [&](const Shape& s) { return Rotate(Translate(s, kCenter), kCenter, angle); };
        PaintIcon(
            c,
            {{place(blade), palette::kSteel}, {place(guard), palette::kGold}, {place(grip), palette::kWood}},
            2.5f);
    }
}

// The two circles overlap between x 60 and 68, and the triangle from y 62 down closes them to a
// point at 96. The white cross is centred on the badge.
void Heart(Canvas& c) {
    const Shape heart =
        Union({Circle({50, 54}, 18), Circle({78, 54}, 18), Polygon({{34, 62}, {94, 62}, {64, 96}})});
    PaintIcon(c, {{heart, palette::kRed}}, 2.5f);
    PaintDetail(c, Union(RoundedBox({60, 50}, {68, 78}, 2), RoundedBox({50, 60}, {78, 68}, 2)),
                palette::kWhite);
}

void Flag(Canvas& c) {
    PaintIcon(c,
              {{Capsule({42, 30}, {42, 102}, 3.5f), palette::kSteel},
               {Polygon({{45, 30}, {94, 40}, {45, 62}}), palette::kRed}},
              2.5f);
}

// The horns are listed before the head, whose rim meets their bases.
void Skull(Canvas& c) {
    const Shape head = Union(Circle({64, 58}, 24), RoundedBox({50, 70}, {78, 92}, 6));
    const Shape horns =
        Union(Polygon({{44, 46}, {26, 24}, {40, 54}}), Polygon({{84, 46}, {102, 24}, {88, 54}}));
    PaintIcon(c, {{horns, palette::kGold}, {head, Hex(0xE8E2D4)}}, 2.5f);
    PaintDetail(c, Union(Circle({54, 60}, 7), Circle({74, 60}, 7)), palette::kInk);
    PaintDetail(c, Polygon({{64, 68}, {60, 76}, {68, 76}}), palette::kInk);
    // Three teeth, 3 wide and 6 apart, end at y 92, level with the bottom of the jaw.
    for (float x : {58.0f, 64.0f, 70.0f})
        PaintDetail(c, RoundedBox({x - 1.5f, 82}, {x + 1.5f, 92}, 1), palette::kInk);
}

void Zone(Canvas& c) {
    PaintIcon(c, {{Outline(Circle(kCenter, 34), 5), Hex(0x7CF4FF)}, {Circle(kCenter, 14), palette::kGold}},
              2.5f);
    // One triangle is turned in quarter steps about the centre to reach all four sides. Starting
    // at kPi changes just which one is painted first.
    for (int i = 0; i < 4; ++i) {
        const Shape arrow = Polygon({{64, 24}, {72, 34}, {56, 34}});
        PaintDetail(c, Rotate(Translate(arrow, {0, 6}), kCenter, kPi + static_cast<float>(i) * kPi / 2),
                    palette::kWhite);
    }
}

// The needle halves share the edge at y 64 and reach 30 units each way, so they read as one
// needle.
void Compass(Canvas& c) {
    PaintIcon(c,
              {{Outline(Circle(kCenter, 32), 5), palette::kSteel},
               {Polygon({{64, 34}, {72, 64}, {56, 64}}), palette::kRed},
               {Polygon({{64, 94}, {72, 64}, {56, 64}}), palette::kWhite}},
              2.5f);
}

} // namespace

// The type must match exactly, including case. An unmatched type gets no badge, because the
// unknown icon brings its own disc.
void PaintModeIcon(Canvas& c, const IconRequest& request) {
    const std::string& t = request.type;
    if (t == "DeathMatch") {
        Badge(c, palette::kRed);
        Crosshair(c);
    } else if (t == "TeamMatch") {
        Badge(c, palette::kGrey);
        Shields(c);
    } else if (t == "DuelMatch") {
        Badge(c, palette::kBlue);
        Swords(c);
    } else if (t == "SurvivalMatch") {
        Badge(c, palette::kGreen);
        Heart(c);
    } else if (t == "FlagCapture") {
        Badge(c, palette::kBlue);
        Flag(c);
    } else if (t == "BossRaid") {
        Badge(c, Hex(0x7A4BC2));
        Skull(c);
    } else if (t == "BattleRoyale") {
        Badge(c, palette::kGold);
        Zone(c);
    } else if (t == "FreePlay") {
        Badge(c, palette::kGreen);
        Compass(c);
    } else {
        PaintUnknownIcon(c);
    }
}

} // namespace uiart
