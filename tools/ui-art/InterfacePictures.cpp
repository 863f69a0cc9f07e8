/*
 * Paints the menu's widgets and icons and joins them with the HUD and lobby pictures in one list.
 * Each painter makes its own canvas, fills shapes from back to front, and hands the canvas over
 * under its resource name, with border widths if the picture is sliced for stretching or as a
 * fixed picture if not. The painters share constants but no changing state, so their order decides
 * just the order of the list. Within a painter the order of fills matters, since later ones cover
 * earlier ones.
 */
#include "InterfacePictures.h"

#include "IconStyle.h"

#include <cmath>
#include <string>
#include <utility>

namespace uiart {

namespace {

using palette::kInk;

constexpr float kPi = 3.14159265f;

// The defaults are the look of the plain panel; other widgets override single fields by name. Such
// initialisers must follow the order of declaration, so reordering the fields breaks the callers.
struct Frame {
    float radius = 12.0f;
    float border = 3.0f;
    Color borderColor = palette::kPanelBorder;
    Color top = palette::kPanelTop;
    Color bottom = palette::kPanelBottom;
    float highlight = 0.14f; // white line inside the top edge
};

// A rounded panel with a border, a subtle top-to-bottom gradient and a thin highlight under its top edge.
void PaintFrame(Canvas& c, glm::vec2 min, glm::vec2 max, const Frame& f) {
    // Fills the whole shape with the border colour; the smaller inner shape then covers everything
    // but the border.
    c.Fill(RoundedBox(min, max, f.radius), f.borderColor);
    const glm::vec2 inMin = min + glm::vec2(f.border), inMax = max - glm::vec2(f.border);
    // Taking the border off the radius keeps inner and outer corners concentric, 12 - 3 = 9 for
    // the plain panel. The minimum of 1 guards against a border as wide as the radius.
    const Shape inner = RoundedBox(inMin, inMax, std::max(1.0f, f.radius - f.border));
    c.Fill(inner, VerticalGradient(f.top, f.bottom, inMin.y, inMax.y));
    if (f.highlight > 0.0f) {
        // The highlight is the inner outline moved down 1.5 pixels and cut to a band one radius
        // high, so it follows the upper corners and does not run down the sides.
        const Shape line = Intersect(Outline(Translate(inner, {0.0f, 1.5f}), 1.5f),
                                     RoundedBox(inMin, {inMax.x, inMin.y + f.radius}, 0.0f));
        // Cut once more to the inner shape, which keeps the white off the border.
        c.Fill(Intersect(line, inner), WithAlpha(palette::kWhite, f.highlight));
    }
}

Picture Panel() {
    Canvas c(64, 64);
    PaintFrame(c, {0, 0}, c.Size(), {});
    // The slice borders of 16 are wider than the corner radius of 12, so the rounded corners stay
    // out of the stretched middle.
    return Sliced("Sprites/UI/Panel", std::move(c), 16, 16, 16, 16);
}

Picture PanelLight() {
    Canvas c(64, 64);
    PaintFrame(c, {0, 0}, c.Size(), {.top = Hex(0x4A5874), .bottom = Hex(0x36415A)});
    return Sliced("Sprites/UI/PanelLight", std::move(c), 16, 16, 16, 16);
}

// A dialog: gold trim around a dark panel, with a header band inside the top border.
Picture Dialog() {
    Canvas c(128, 128);
    const glm::vec2 max = c.Size();
    c.Fill(RoundedBox({0, 0}, max, 18), palette::kPanelBorder);
    // This gold shape starts at 3 pixels and the frame over it at 6, so a 3-pixel gold trim is
    // left between two dark lines.
    c.Fill(RoundedBox({3, 3}, max - glm::vec2(3), 15),
           VerticalGradient(Hex(0xF7D36A), Hex(0xB8801C), 0, 128));
    PaintFrame(c, {6, 6}, max - glm::vec2(6), {.radius = 12, .border = 2});
    // Repeats the inner area of the frame just painted: 6 + 2 = 8 for the edge and 12 - 2 = 10 for
    // the radius. If the frame changes, change this too, or the header band will cover its border
    // or leave a gap.
    const Shape inner = RoundedBox({8, 8}, max - glm::vec2(8), 10);
    c.Fill(Intersect(inner, RoundedBox({0, 0}, {max.x, 42}, 0)),
           VerticalGradient(Hex(0x2F5C9E), Hex(0x23467A), 8, 42));
    c.Fill(RoundedBox({8, 41}, {max.x - 8, 43}, 0), Hex(0x0E131C, 0.8f));
    // The top slice of 48 takes in the whole header and its dividing line, which ends at y = 43,
    // so a taller dialog keeps its header height.
    return Sliced("Sprites/UI/Dialog", std::move(c), 24, 48, 24, 24);
}

Picture ListEntry(bool selected) {
    Canvas c(64, 56);
    // Selection widens the border to 3 and turns it gold with a lighter top; size and slices stay
    // equal, so the two pictures can be swapped without moving the content.
    Frame f{.radius = 10, .border = selected ? 3.0f : 2.0f, .top = Hex(0x3D4862), .bottom = Hex(0x2D3549)};
    if (selected) {
        f.borderColor = palette::kGold;
        f.top = Hex(0x4B5878);
    }
    PaintFrame(c, {0, 0}, c.Size(), f);
    return Sliced(selected ? "Sprites/UI/ListEntrySelected" : "Sprites/UI/ListEntry", std::move(c), 14, 14,
                  14, 14);
}

// A raised button: dark border, a darker lip along the bottom and a glossy face of its colour.
Picture Button(const std::string& name, Color color) {
    Canvas c(96, 48);
    const glm::vec2 max = c.Size();
    c.Fill(RoundedBox({0, 0}, max, 14), palette::kPanelBorder);
    c.Fill(RoundedBox({2, 2}, max - glm::vec2(2), 12), Lighten(color, -0.45f));
    // The face ends 6 pixels above the bottom and the dark shape under it 2 pixels above, so 4
    // pixels of the darker colour show as the lip.
    const glm::vec2 faceMax{max.x - 2, max.y - 6};
    const Shape face = RoundedBox({2, 2}, faceMax, 12);
    c.Fill(face, VerticalGradient(Lighten(color, 0.18f), Lighten(color, -0.12f), 2, faceMax.y));
    // The gloss ends sharply at y = 18 and is cut to the face, so it keeps the rounded corners.
    c.Fill(Intersect(face, RoundedBox({0, 0}, {max.x, 18}, 0)), WithAlpha(palette::kWhite, 0.12f));
    c.Fill(Intersect(Outline(Translate(face, {0, 1.5f}), 1.5f), RoundedBox({0, 0}, {max.x, 14}, 0)),
           WithAlpha(palette::kWhite, 0.25f));
    return Sliced("Sprites/UI/Button" + name, std::move(c), 16, 16, 16, 16);
}

// A round icon button of a colour (not sliced).
Picture RoundButton(const std::string& name, Color color) {
    Canvas c(64, 64);
    const glm::vec2 center = c.Center();
    c.Fill(Circle(center, 32), palette::kPanelBorder);
    c.Fill(Circle(center + glm::vec2(0, 1), 30), Lighten(color, -0.45f));
    // The face sits 2 pixels above the centre and the darker disc 1 pixel below it, so the disc
    // shows mostly at the bottom: the face ends at y = 58 and the disc at 63.
    const Shape face = Circle(center - glm::vec2(0, 2), 28);
    c.Fill(face, VerticalGradient(Lighten(color, 0.2f), Lighten(color, -0.12f), 4, 58));
    c.Fill(Intersect(face, RoundedBox({0, 0}, {64, 24}, 0)), WithAlpha(palette::kWhite, 0.12f));
    return Fixed("Sprites/UI/ButtonRound" + name, std::move(c));
}

Picture Tab(bool selected) {
    Canvas c(96, 40);
    const glm::vec2 max = c.Size();
    // A selected tab uses the same two colours as PanelLight, so it looks like part of such a
    // panel.
    const Color top = selected ? Hex(0x4A5874) : Hex(0x2A3346);
    const Color bottom = selected ? Hex(0x36415A) : Hex(0x1F2635);
    c.Fill(RoundedBox({0, 0}, max, 12, 12, 0, 0), palette::kPanelBorder);
    // The fill runs to the very bottom with square lower corners, leaving no border there, so the
    // tab can join what lies below it.
    c.Fill(RoundedBox({2, 2}, {max.x - 2, max.y}, 10, 10, 0, 0), VerticalGradient(top, bottom, 2, max.y));
    if (selected)
        c.Fill(RoundedBox({8, 2}, {max.x - 8, 5}, 1.5f), palette::kGold);
    return Sliced(selected ? "Sprites/UI/TabSelected" : "Sprites/UI/Tab", std::move(c), 16, 14, 16, 4);
}

Picture SliderTrack() {
    Canvas c(48, 20);
    c.Fill(RoundedBox({0, 0}, c.Size(), 8), palette::kPanelBorder);
    c.Fill(RoundedBox({2, 2}, c.Size() - glm::vec2(2), 6),
           VerticalGradient(Hex(0x10141C), Hex(0x262E3E), 2, 18));
    return Sliced("Sprites/UI/SliderTrack", std::move(c), 8, 8, 8, 8);
}

// Size, corner radii and slices equal those of SliderTrack, so the fill covers the track exactly
// when laid over it. Change them together.
Picture SliderFill() {
    Canvas c(48, 20);
    c.Fill(RoundedBox({0, 0}, c.Size(), 8), Lighten(palette::kGreen, -0.5f));
    c.Fill(RoundedBox({2, 2}, c.Size() - glm::vec2(2), 6),
           VerticalGradient(Lighten(palette::kGreen, 0.25f), Lighten(palette::kGreen, -0.15f), 2, 18));
    return Sliced("Sprites/UI/SliderFill", std::move(c), 8, 8, 8, 8);
}

Picture SliderHandle() {
    Canvas c(40, 40);
    const glm::vec2 center = c.Center();
    // Painted first and shifted right and down, so it shows as a soft shadow from under the
    // handle.
    c.Fill(Circle(center + glm::vec2(1, 2), 18), palette::kShadow, 3.0f);
    c.Fill(Circle(center, 18), palette::kPanelBorder);
    c.Fill(Circle(center, 15.5f), VerticalGradient(Hex(0xFFFFFF), Hex(0xC9CFD8), 4, 36));
    c.Fill(Circle(center, 6), Lighten(palette::kGreen, -0.05f));
    return Fixed("Sprites/UI/SliderHandle", std::move(c));
}

Picture ToggleBox() {
    Canvas c(48, 48);
    c.Fill(RoundedBox({2, 2}, {46, 46}, 10), palette::kPanelBorder);
    c.Fill(RoundedBox({5, 5}, {43, 43}, 7), VerticalGradient(Hex(0x10141C), Hex(0x2A3346), 5, 43));
    c.Fill(Outline(RoundedBox({5, 5}, {43, 43}, 7), 1.0f), WithAlpha(palette::kWhite, 0.2f));
    return Fixed("Sprites/UI/ToggleBox", std::move(c));
}

// The points are laid out for a 48-pixel square, and the stroke width scales with them. Both
// strokes share the point (19, 34), where their round ends form a smooth elbow.
Shape CheckMark(float scale, glm::vec2 origin) {
    const auto p = [&](float x, float y) { return origin + glm::vec2(x, y) * scale; };
    return Union(Capsule(p(10, 25), p(19, 34), 3.6f * scale), Capsule(p(19, 34), p(38, 13), 3.6f * scale));
}

Picture ToggleCheck() {
    // The canvas has the size of ToggleBox, so the tick lands inside the box when the two are
    // drawn at the same place.
    Canvas c(48, 48);
    PaintIcon(c, {{CheckMark(1.0f, {0, 0}), palette::kGreen}}, 2.5f);
    return Fixed("Sprites/UI/ToggleCheck", std::move(c));
}

Picture DropdownArrow() {
    Canvas c(32, 32);
    PaintIcon(c, {{Grow(Polygon({{8, 11}, {24, 11}, {16, 21}}), 1.5f), palette::kWhite}}, 2.0f);
    return Fixed("Sprites/UI/DropdownArrow", std::move(c));
}

Picture InputField() {
    Canvas c(64, 48);
    // A dark fill that gets lighter towards the bottom, with the highlight switched off, makes the
    // field look sunken where panels look raised.
    PaintFrame(c, {0, 0}, c.Size(),
               {.radius = 8,
                .border = 2,
                .borderColor = Hex(0x5A6A88),
                .top = Hex(0x121720),
                .bottom = Hex(0x1A2130),
                .highlight = 0.0f});
    return Sliced("Sprites/UI/InputField", std::move(c), 12, 12, 12, 12);
}

Picture LockIcon() {
    Canvas c(64, 64);
    // The inner capsule is 6 pixels thinner in radius and reaches lower than the outer one, which
    // leaves an arch with open legs. The legs are cut at y = 32, behind the body that starts at 28
    // and is painted later, so their ends are hidden.
    const Shape shackle = Subtract(Capsule({32, 20}, {32, 34}, 14), Capsule({32, 20}, {32, 40}, 8));
    const Shape body = RoundedBox({14, 28}, {50, 56}, 6);
    PaintIcon(
        c, {{Intersect(shackle, RoundedBox({0, 0}, {64, 32}, 0)), palette::kSteel}, {body, palette::kGold}});
    PaintDetail(c, Union(Circle({32, 39}, 4.5f), Capsule({32, 40}, {32, 48}, 2.2f)), kInk);
    return Fixed("Sprites/UI/Lock", std::move(c));
}

Picture CloseIcon() {
    Canvas c(64, 64);
    const glm::vec2 center = c.Center();
    PaintIcon(c, {{Circle(center, 27), palette::kRed}});
    // Half the cross's extent along each axis. Its arms reach about 17 pixels from the centre,
    // 21.5 with the stroke, and so stay inside the disc of radius 27.
    const float a = 12.0f;
    PaintDetail(c,
                Union(Capsule(center - glm::vec2(a), center + glm::vec2(a), 4.5f),
                      Capsule(center + glm::vec2(-a, a), center + glm::vec2(a, -a), 4.5f)),
                palette::kWhite);
    return Fixed("Sprites/UI/Close", std::move(c));
}

Picture SettingsIcon() {
    Canvas c(64, 64);
    const glm::vec2 center = c.Center();
    std::vector<Shape> teeth{Circle(center, 19)};
    for (int i = 0; i < 8; ++i) {
        // Each tooth starts 14 pixels from the centre, well inside the hub of radius 19, so the
        // union has no gaps between hub and teeth. Eight turns of 45 degrees complete the wheel.
        const Shape tooth = RoundedBox(center + glm::vec2(-5, -28), center + glm::vec2(5, -14), 2.5f);
        teeth.push_back(Rotate(tooth, center, static_cast<float>(i) * kPi / 4.0f));
    }
    PaintIcon(c, {{Subtract(Union(std::move(teeth)), Circle(center, 8)), palette::kSteel}});
    return Fixed("Sprites/UI/Settings", std::move(c));
}

Picture StarIcon(bool filled) {
    Canvas c(64, 64);
    const Shape star = Grow(Star({32, 34}, 27, 11.5f, 5), 1.5f);
    PaintIcon(c, {{star, filled ? palette::kGold : Hex(0x5A6273)}});
    // The shine is cut to the star so that it does not light up the outline or the empty corner
    // beside it.
    if (filled)
        PaintDetail(c, Intersect(star, Circle({24, 22}, 9)), WithAlpha(palette::kWhite, 0.25f));
    return Fixed(filled ? "Sprites/UI/Star" : "Sprites/UI/StarEmpty", std::move(c));
}

Picture PlusIcon() {
    Canvas c(64, 64);
    // The round arm ends reach from 7 to 57, and the default outline adds 3 more, which leaves 4
    // pixels free at each edge.
    PaintIcon(c, {{Union(Capsule({32, 14}, {32, 50}, 7), Capsule({14, 32}, {50, 32}, 7)), palette::kGreen}});
    return Fixed("Sprites/UI/Plus", std::move(c));
}

} // namespace

std::vector<Picture> PaintInterfacePictures() {
    std::vector<Picture> out;
    out.push_back(Panel());
    out.push_back(PanelLight());
    out.push_back(Dialog());
    out.push_back(ListEntry(false));
    out.push_back(ListEntry(true));
    const std::pair<const char*, Color> colors[] = {{"Green", palette::kGreen},
                                                    {"Blue", palette::kBlue},
                                                    {"Gold", palette::kGold},
                                                    {"Grey", palette::kGrey},
                                                    {"Red", palette::kRed}};
    // The name becomes the ending of the resource name, so each colour yields two pictures, such
    // as ButtonGreen and ButtonRoundGreen. Renaming an entry renames both.
    for (const auto& [name, color] : colors) {
        out.push_back(Button(name, color));
        out.push_back(RoundButton(name, color));
    }
    out.push_back(Tab(false));
    out.push_back(Tab(true));
    out.push_back(SliderTrack());
    out.push_back(SliderFill());
    out.push_back(SliderHandle());
    out.push_back(ToggleBox());
    out.push_back(ToggleCheck());
    out.push_back(DropdownArrow());
    out.push_back(InputField());
    out.push_back(LockIcon());
    out.push_back(CloseIcon());
    out.push_back(SettingsIcon());
    out.push_back(StarIcon(true));
    out.push_back(StarIcon(false));
    out.push_back(PlusIcon());
    // The returned list lives until the loop ends, so its pictures can be moved out rather than
    // copied.
    for (auto& picture : PaintHudPictures())
        out.push_back(std::move(picture));
    for (auto& picture : PaintLobbyPictures())
        out.push_back(std::move(picture));
    return out;
}

} // namespace uiart
