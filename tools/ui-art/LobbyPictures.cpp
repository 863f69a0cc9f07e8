// The lobby's pictures: the state frames and badge of item rows, the three lucky boxes, and the
// trophy, clock, back and share icons, and the picture the share button sends.

#include "IconStyle.h"
#include "InterfacePictures.h"
#include "ItemIcons.h"

namespace uiart {

namespace {

// A 9-sliced frame drawn over an item row: a coloured border and a soft inner glow, clear inside.
Picture StateFrame(const char* name, Color color) {
    // Both upper outlines follow the same contour: the dark one is 5 wide and the coloured one on
    // top 3, so 2 units of dark stay visible as an edge. The rounded corners end 13 pixels in (1 +
    // 12), inside the 16 pixel slices, so stretching never distorts them.
    Canvas c(64, 64);
    const Shape outer = RoundedBox({1, 1}, {63, 63}, 12);
    c.Fill(Outline(Grow(outer, -2.5f), 5.0f), palette::kPanelBorder);
    c.Fill(Outline(Grow(outer, -2.5f), 3.0f), color);
    c.Fill(Outline(Grow(outer, -6.0f), 3.0f), WithAlpha(color, 0.3f), 3.0f);
    return Sliced(std::string("Sprites/UI/") + name, std::move(c), 16, 16, 16, 16);
}

// A small pill for prices and "equipped" marks.
Picture Badge() {
    // The radius of 14 is half the height, which makes the ends half circles. The side slices of
    // 14 keep those ends whole. Top 14 and bottom 13 leave one row of the 28 to stretch; 14 and 14
    // would leave none.
    Canvas c(48, 28);
    c.Fill(RoundedBox({0, 0}, c.Size(), 14), palette::kPanelBorder);
    c.Fill(RoundedBox({2, 2}, c.Size() - glm::vec2(2), 12),
           VerticalGradient(Hex(0x3A4560), Hex(0x262E40), 2, 26));
    return Sliced("Sprites/UI/Badge", std::move(c), 14, 14, 14, 13);
}

// The glow is filled first so that it stays behind the box. The lid reaches down to y 62 over a
// body that starts at 58, and the trim strip from 58 to 63 covers that seam. The two straps lie 26
// units either side of the centre line at x 64.
Picture LuckyBox(const char* name, Color body, Color trim, bool glow) {
    Canvas c(128, 128);
    if (glow)
        c.Fill(Circle({64, 64}, 56), WithAlpha(trim, 0.35f), 30.0f);
    PaintIcon(c, {{RoundedBox({20, 58}, {108, 108}, 6), body},
                  {RoundedBox({16, 36}, {112, 62}, 14, 14, 2, 2), Lighten(body, 0.12f)}});
    for (const float x : {32.0f, 90.0f})
        PaintDetail(c, RoundedBox({x, 36}, {x + 6, 108}, 1), trim);
    PaintDetail(c, RoundedBox({16, 58}, {112, 63}, 1), trim);
    PaintDetail(c, RoundedBox({55, 52}, {73, 74}, 3), trim);
    PaintDetail(c, Circle({64, 62}, 3), palette::kInk);
    return Fixed(std::string("Sprites/UI/") + name, std::move(c));
}

// Cutting the circle at y 14 leaves a bowl from x 12 to 52, exactly as wide as the rim. The bowl
// ends at y 34 and the stem starts at 32, so the union has no gap. The handles are a layer of
// their own, listed before the cup that overlaps them.
Picture Trophy() {
    Canvas c(64, 64);
    const Shape cup = Union({Intersect(Circle({32, 14}, 20), RoundedBox({0, 14}, {64, 64}, 0)),
                             RoundedBox({12, 6}, {52, 16}, 2), RoundedBox({28, 32}, {36, 46}, 1),
                             RoundedBox({18, 46}, {46, 56}, 3)});
    const Shape handles = Union(Outline(Circle({12, 22}, 7), 3.5f), Outline(Circle({52, 22}, 7), 3.5f));
    PaintIcon(c, {{handles, palette::kGold}, {cup, palette::kGold}});
    PaintDetail(c, Star({32, 22}, 7, 3, 5), Hex(0xB07A12));
    return Fixed("Sprites/UI/Trophy", std::move(c));
}

// The long hand points straight up and the short one just short of four. The red hub comes last to
// hide the joint where both hands start.
Picture Clock() {
    Canvas c(64, 64);
    const glm::vec2 m = c.Center();
    PaintIcon(c, {{Circle(m, 26), palette::kWhite}});
    PaintDetail(c, Outline(Circle(m, 22), 2.5f), palette::kBlue);
    PaintDetail(c, Union(Capsule(m, m + glm::vec2(0, -15), 2.5f), Capsule(m, m + glm::vec2(11, 5), 2.5f)),
                palette::kInk);
    PaintDetail(c, Circle(m, 3.5f), palette::kRed);
    return Fixed("Sprites/UI/Clock", std::move(c));
}

// The bar starts at x 28, inside the arrowhead that ends at 32, so the union is one shape without
// a seam.
Picture BackIcon() {
    Canvas c(64, 64);
    PaintIcon(c, {{Union(Polygon({{10, 32}, {32, 12}, {32, 52}}), RoundedBox({28, 25}, {54, 39}, 4)),
                   palette::kWhite}});
    return Fixed("Sprites/UI/Back", std::move(c));
}

// The links run from centre to centre of the dots, and the dots are listed after them to cover the
// ends.
Picture ShareIcon() {
    Canvas c(64, 64);
    const glm::vec2 a{18, 32}, b{46, 16}, d{46, 48};
    PaintIcon(c, {{Union({Capsule(a, b, 3), Capsule(a, d, 3)}), palette::kWhite},
                  {Union({Circle(a, 9), Circle(b, 9), Circle(d, 9)}), palette::kBlue}});
    return Fixed("Sprites/UI/Share", std::move(c));
}

// The picture the share button sends (resource "ShareImage"): the Quarry under a big gold star badge.
Picture ShareImage() {
    // At 960 wide the map is drawn at scale 1, so the badge coordinates below are in the map's own
    // units. The preview kind is chosen although the canvas has the loading size, because the
    // loading kind would darken the bottom.
    Canvas c(960, 540);
    IconRequest quarry;
    quarry.kind = IconKind::MapPreview;
    quarry.type = "Quarry";
    PaintMap(c, quarry);
    const glm::vec2 m{480, 250};
    PaintIcon(c, {{Circle(m, 150), palette::kBlue}}, 8.0f);
    c.Fill(Circle(m, 128), VerticalGradient(Hex(0x23467A), Hex(0x172E52), 120, 380));
    c.Fill(Outline(Circle(m, 128), 6), palette::kGold);
    PaintIcon(c, {{Grow(Star(m + glm::vec2(0, 8), 100, 42, 5), 4), palette::kGold}}, 7.0f);
    PaintDetail(c, Intersect(Star(m + glm::vec2(0, 8), 100, 42, 5), Circle(m + glm::vec2(-30, -40), 60)),
                WithAlpha(palette::kWhite, 0.25f));
    // Without the "Sprites/UI/" prefix of the other names, this picture lands directly in the
    // output root.
    return Fixed("ShareImage", std::move(c));
}

} // namespace

std::vector<Picture> PaintLobbyPictures() {
    std::vector<Picture> out;
    out.push_back(StateFrame("FrameSelected", palette::kGold));
    out.push_back(StateFrame("FrameEquipped", palette::kGreen));
    out.push_back(StateFrame("FrameOpened", palette::kBlue));
    out.push_back(Badge());
    out.push_back(LuckyBox("BoxCommon", palette::kWood, palette::kSteel, false));
    out.push_back(LuckyBox("BoxRare", palette::kBlue, Hex(0xDCE3E8), true));
    out.push_back(LuckyBox("BoxEpic", Hex(0x7A4BC2), palette::kGold, true));
    out.push_back(Trophy());
    out.push_back(Clock());
    out.push_back(BackIcon());
    out.push_back(ShareIcon());
    out.push_back(ShareImage());
    return out;
}

} // namespace uiart
