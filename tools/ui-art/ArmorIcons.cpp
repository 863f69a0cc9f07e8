// Armour silhouettes by body part: headgear, vests, gloves and forearm guards, trousers, knee pads
// and greaves. The material follows the record: cloth for the light pieces, kevlar, steel plate, and
// dark plate with gold trim for the juggernaut set.

#include "IconStyle.h"
#include "ItemIcons.h"

#include <string>
#include <vector>

namespace uiart {

namespace {

// Matches the word anywhere in the id, case-sensitively. One id can hold several words, so the
// order of the tests in the functions below decides which look wins.
bool Has(const std::string& id, const char* word) {
    return id.find(word) != std::string::npos;
}

struct Material {
    Color main;
    Color trim;
};

// The first matching group wins: an id with both "tactical" and "plate" gets steel, because plate
// is tested earlier. The tier matters only when no word matches, where tier 0 is olive and the
// others tan.
Material MaterialOf(const std::string& id, int tier) {
    if (Has(id, "juggernaut"))
        return {Hex(0x3A3F4A), palette::kGold};
    if (Has(id, "plate") || Has(id, "armored") || Has(id, "combat"))
        return {palette::kSteel, Hex(0x5B6470)};
    if (Has(id, "tactical") || Has(id, "kevlar"))
        return {Hex(0x3F4E5E), Hex(0x242C36)};
    return tier == 0 ? Material{palette::kOlive, Hex(0x4B5628)} : Material{Hex(0x8C7A55), Hex(0x5E5138)};
}

// A half-plane made from an oversized box. Rows count downwards, so this keeps what has a smaller
// y than the given one; intersecting with it cuts a round shape flat at the bottom.
Shape Above(float y) {
    return RoundedBox({-1000, -1000}, {1000, y}, 0);
}

// Caps and juggernaut helmets are painted whole and return early; other ids share the domed helmet
// at the end, to which "tactical" adds a visor.
void Head(Canvas& c, const std::string& id, const Material& m) {
    if (Has(id, "cap")) {
        // The brim's centre lies 20 units to the right of the crown's, so the cap faces right. The
        // crown is an ellipse cut flat at y 78, the height of the brim's centre.
        PaintIcon(c, {{Ellipse({80, 78}, {38, 9}), m.trim},
                      {Intersect(Ellipse({60, 76}, {36, 34}), Above(78)), m.main}});
        PaintDetail(c, Capsule({60, 44}, {60, 74}, 1.2f), WithAlpha(palette::kInk, 0.5f));
        PaintDetail(c, Circle({60, 43}, 3), m.trim);
        return;
    }
    if (Has(id, "juggernaut")) {
        PaintIcon(c, {{RoundedBox({30, 22}, {98, 106}, 30), m.main},
                      {RoundedBox({36, 56}, {92, 68}, 4), palette::kInk}});
        PaintDetail(c, RoundedBox({40, 59}, {88, 65}, 2), Hex(0xFF8A1E));
        // Four breathing slots, 4 wide and 8 apart, covering x 50 to 78 and so centred on 64 like
        // the helmet itself.
        for (int i = 0; i < 4; ++i)
            PaintDetail(c,
                        RoundedBox({50.0f + 8.0f * static_cast<float>(i), 78},
                                   {54.0f + 8.0f * static_cast<float>(i), 96}, 1.5f),
                        m.trim);
        PaintDetail(c, RoundedBox({61, 24}, {67, 52}, 2), m.trim);
        return;
    }
    // The dome is cut at y 80 and the rim ellipse is centred on that same line, so moving one
    // means moving the other.
    std::vector<IconPart> parts{{Intersect(Circle({64, 74}, 42), Above(80)), m.main},
                                {Ellipse({64, 80}, {48, 9}), m.trim}};
    // The visor and its side piece have to join the list before PaintIcon receives it; the
    // highlight below is a detail placed within the visor's box.
    if (Has(id, "tactical")) {
        parts.push_back({RoundedBox({30, 60}, {98, 76}, 7), Hex(0x2E6FA8)});
        parts.push_back({RoundedBox({94, 44}, {104, 66}, 3), m.trim});
    }
    PaintIcon(c, parts);
    if (Has(id, "tactical"))
        PaintDetail(c, RoundedBox({36, 63}, {70, 66}, 1.5f), WithAlpha(palette::kWhite, 0.45f));
    else
        PaintDetail(c, Outline(Intersect(Circle({64, 74}, 30), Above(74)), 2.0f),
                    WithAlpha(palette::kInk, 0.35f));
}

void Torso(Canvas& c, const std::string& id, const Material& m) {
    // The outline mirrors about x = 64, with the point at (64, 36) forming the neckline. The two
    // subtracted ellipses bite the armholes out of the sides.
    const Shape vest = Subtract(
        Polygon(
            {{36, 18}, {52, 18}, {64, 36}, {76, 18}, {92, 18}, {102, 46}, {96, 110}, {32, 110}, {26, 46}}),
        Union(Ellipse({24, 52}, {10, 20}), Ellipse({104, 52}, {10, 20})));
    std::vector<IconPart> parts{{vest, m.main}};
    if (Has(id, "juggernaut")) {
        parts.push_back({Ellipse({30, 30}, {17, 13}), m.main});
        parts.push_back({Ellipse({98, 30}, {17, 13}), m.main});
    }
    if (Has(id, "plate") || Has(id, "juggernaut"))
        parts.push_back({RoundedBox({44, 44}, {84, 84}, 5), Lighten(m.main, -0.15f)});
    PaintIcon(c, parts);
    const Color line = WithAlpha(palette::kInk, 0.45f);
    // Only one surface pattern is chosen: pouches for "light", three bands for "kevlar", otherwise
    // a framed chest and a belt. The frame has the same box as the plate part above, so it
    // outlines the plate where there is one and stands alone where there is none.
    if (Has(id, "light")) {
        PaintDetail(c, RoundedBox({38, 74}, {58, 92}, 3), m.trim);
        PaintDetail(c, RoundedBox({70, 74}, {90, 92}, 3), m.trim);
    } else if (Has(id, "kevlar")) {
        for (float y : {56.0f, 74.0f, 92.0f})
            PaintDetail(c, RoundedBox({30, y}, {98, y + 4}, 1.5f), m.trim);
    } else {
        PaintDetail(c, Outline(RoundedBox({44, 44}, {84, 84}, 5), 2.0f), line);
        PaintDetail(c, RoundedBox({34, 90}, {94, 96}, 2), m.trim);
    }
    if (Has(id, "juggernaut"))
        PaintDetail(c, Star({64, 64}, 11, 5, 5), m.trim);
}

void Hand(Canvas& c, const std::string& id, const Material& m) {
    if (Has(id, "glove") || Has(id, "gauntlet")) {
        // The fingers start inside the palm's box, whose top is at y 44, and the cuff overlaps the
        // palm by 4 units, so the pieces join without gaps.
        std::vector<IconPart> parts{
            {Capsule({48, 50}, {48, 26}, 7), m.main},     {Capsule({62, 48}, {62, 18}, 7), m.main},
            {Capsule({76, 48}, {76, 20}, 7), m.main},     {Capsule({89, 52}, {89, 30}, 6.5f), m.main},
            {Capsule({42, 74}, {28, 56}, 7.5f), m.main},  {RoundedBox({40, 44}, {96, 94}, 12), m.main},
            {RoundedBox({38, 90}, {96, 114}, 5), m.trim},
        };
        PaintIcon(c, parts);
        if (Has(id, "gauntlet")) {
            PaintDetail(c, RoundedBox({46, 54}, {90, 70}, 5), m.trim);
            // These x values repeat those of the first three fingers; the fourth, at 89, gets no
            // plate. If a finger moves, its plate has to move too.
            for (float x : {48.0f, 62.0f, 76.0f})
                PaintDetail(c, RoundedBox({x - 4, 28}, {x + 4, 36}, 2), m.trim);
        } else {
            PaintDetail(c, RoundedBox({48, 60}, {88, 64}, 2), WithAlpha(palette::kInk, 0.4f));
        }
        return;
    }
    // Forearm pieces: a tapered sleeve with padding or plates.
    const Shape sleeve = Polygon({{40, 16}, {88, 16}, {82, 112}, {46, 112}});
    PaintIcon(c, {{sleeve, m.main},
                  {RoundedBox({36, 12}, {92, 24}, 5), m.trim},
                  {RoundedBox({42, 104}, {86, 116}, 5), m.trim}});
    // Padded sleeves get three seams. Others get a lighter panel, filled and then outlined from
    // the same shape so that the two edges agree.
    if (Has(id, "padded")) {
        for (float y : {38.0f, 58.0f, 78.0f})
            PaintDetail(c, RoundedBox({44, y}, {84, y + 3}, 1.5f), WithAlpha(palette::kInk, 0.4f));
    } else {
        PaintDetail(c, Intersect(sleeve, RoundedBox({50, 30}, {78, 92}, 8)), Lighten(m.main, 0.2f));
        PaintDetail(c, Outline(Intersect(sleeve, RoundedBox({50, 30}, {78, 92}, 8)), 2.0f),
                    WithAlpha(palette::kInk, 0.5f));
    }
}

// Trousers are one shape and return early. Knee pads and greaves are drawn as a pair at x 42 and
// 86, 22 units either side of the centre.
void Leg(Canvas& c, const std::string& id, const Material& m) {
    if (Has(id, "pants")) {
        // The point at (64, 48) is the crotch; from there the inner edges spread to x 56 and 72 at
        // the hem.
        PaintIcon(
            c, {{Polygon({{36, 14}, {92, 14}, {98, 114}, {72, 114}, {64, 48}, {56, 114}, {30, 114}}), m.main},
                {RoundedBox({34, 12}, {94, 22}, 3), m.trim}});
        PaintDetail(c, RoundedBox({34, 58}, {50, 76}, 3), m.trim);
        PaintDetail(c, RoundedBox({78, 58}, {94, 76}, 3), m.trim);
        return;
    }
    const bool pads = Has(id, "knee");
    std::vector<IconPart> parts;
    for (float x : {42.0f, 86.0f}) {
        if (pads) {
            parts.push_back({RoundedBox({x - 17, 34}, {x + 17, 86}, 14), m.main});
        } else {
            // Each greave narrows from 34 units wide at the top to 26 at y 106, then flares to 36
            // over the foot.
            parts.push_back({Polygon({{x - 17, 16},
                                      {x + 17, 16},
                                      {x + 13, 106},
                                      {x + 18, 116},
                                      {x - 18, 116},
                                      {x - 13, 106}}),
                             m.main});
        }
    }
    // Both legs go into a single call, which is why their details need a second loop over the same
    // positions.
    PaintIcon(c, parts);
    for (float x : {42.0f, 86.0f}) {
        if (pads) {
            // The straps are 40 units wide against the pad's 34, so they stick out 3 on each side.
            PaintDetail(c, RoundedBox({x - 20, 44}, {x + 20, 50}, 2), palette::kInk);
            PaintDetail(c, RoundedBox({x - 20, 70}, {x + 20, 76}, 2), palette::kInk);
            PaintDetail(c, Circle({x, 60}, 6), m.trim);
        } else {
            PaintDetail(c, Ellipse({x, 44}, {10, 12}), Lighten(m.main, 0.18f));
            PaintDetail(c, Capsule({x, 62}, {x, 100}, 2), WithAlpha(palette::kInk, 0.45f));
            PaintDetail(c, RoundedBox({x - 14, 104}, {x + 14, 108}, 1.5f), m.trim);
        }
    }
}

} // namespace

// The type picks the body part by exact match, and the id then picks the variant within it. A type
// outside these four gets the unknown icon instead of an empty canvas.
void PaintArmorIcon(Canvas& canvas, const IconRequest& request) {
    const Material material = MaterialOf(request.id, request.tier);
    if (request.type == "Head")
        Head(canvas, request.id, material);
    else if (request.type == "Torso")
        Torso(canvas, request.id, material);
    else if (request.type == "Hand")
        Hand(canvas, request.id, material);
    else if (request.type == "Leg")
        Leg(canvas, request.id, material);
    else
        PaintUnknownIcon(canvas);
}

} // namespace uiart
