// Skin icons: a character's head and shoulders in the skin's uniform colour, with the headgear of its
// category (soldiers: helmet, mercenaries: beanie and mask band, legends: visored helm). A category's
// own icon is its first skin with the category's badge.

#include "IconStyle.h"
#include "ItemIcons.h"

#include <array>
#include <string>

namespace uiart {

namespace {

// CategoryOf casts a category index straight to this enum, so the order here must match the order
// of the categories in the catalogue's list.
enum class Category { Soldiers, Mercenaries, Legends };

// Words in the type decide first and the list index is only the fallback. The match is
// case-sensitive and accepts part of a word, so "legends" finds "legend".
Category CategoryOf(const IconRequest& request) {
    if (request.type.find("merc") != std::string::npos)
        return Category::Mercenaries;
    if (request.type.find("legend") != std::string::npos)
        return Category::Legends;
    if (request.type.find("soldier") != std::string::npos)
        return Category::Soldiers;
    // Clamping keeps the cast on a real enumerator: -1 gives Soldiers and 7 gives Legends.
    return static_cast<Category>(std::clamp(request.categoryIndex, 0, 2));
}

Color UniformOf(Category category, int index) {
    static constexpr std::array<Color, 5> kSoldiers{Hex(0x5E6B3A), Hex(0xC2A46A), Hex(0x3F6B3F),
                                                    Hex(0x2F3F5F), Hex(0xDCE3E8)};
    static constexpr std::array<Color, 5> kMercenaries{Hex(0x2B2D33), Hex(0x9E2B25), Hex(0x6E747D),
                                                       Hex(0x5B3A7A), Hex(0x7A5A3A)};
    static constexpr std::array<Color, 5> kLegends{Hex(0xE0B23A), Hex(0x2FC6D8), Hex(0xB8283A), Hex(0x8A4FE0),
                                                   Hex(0xF2F2F2)};
    // Indexes past the table wrap around, so skin 7 takes colour 2. The 5 must stay equal to the
    // length of all three tables.
    const auto i = static_cast<std::size_t>(index) % 5;
    switch (category) {
    case Category::Mercenaries:
        return kMercenaries[i];
    case Category::Legends:
        return kLegends[i];
    case Category::Soldiers:
        break;
    }
    return kSoldiers[i];
}

// Four tones against five uniforms means the pairing of tone and uniform repeats only after 20
// skins.
Color SkinToneOf(int index) {
    static constexpr std::array<Color, 4> kTones{Hex(0xE9B98F), Hex(0xB9825A), Hex(0x8A5A3C), Hex(0xF1CDB0)};
    return kTones[static_cast<std::size_t>(index) % kTones.size()];
}

// Everything higher on screen than y, as a box far larger than the figure. Intersected with a
// circle, it leaves a dome with a flat lower edge.
Shape Above(float y) {
    return RoundedBox({-1000, -1000}, {1000, y}, 0);
}

} // namespace

void PaintSkinIcon(Canvas& c, const IconRequest& request) {
    const Category category = CategoryOf(request);
    const int index = request.kind == IconKind::SkinCategory ? 0 : request.skinIndex;
    const Color uniform = UniformOf(category, index);
    const Color trim = Lighten(uniform, -0.35f);
    const glm::vec2 head{64, 50};

    // Shoulders, neck and head are common to all categories; the switch below appends the
    // headgear. The shoulder box is 32 high, so its upper radii of 28 are cut to 16.
    std::vector<IconPart> parts{
        {RoundedBox({18, 84}, {110, 116}, 28, 28, 8, 8), uniform},
        {RoundedBox({54, 66}, {74, 90}, 4), SkinToneOf(index)},
        {Circle(head, 23), SkinToneOf(index)},
    };
    switch (category) {
    case Category::Soldiers:
        // The dome is cut flat at y 48, and the brim added next spans y 44 to 50, which hides the
        // cut.
        parts.push_back(
            {Intersect(Circle(head + glm::vec2(0, 2), 27), Above(head.y - 2)), Lighten(uniform, -0.1f)});
        parts.push_back({RoundedBox(head + glm::vec2(-31, -6), head + glm::vec2(31, 0), 3), trim});
        break;
    case Category::Mercenaries:
        // The beanie ends at y 46 and the mask starts at y 56, leaving a strip of face for the eye
        // band painted later.
        parts.push_back({Intersect(Circle(head, 25), Above(head.y - 4)), trim});
        parts.push_back({RoundedBox(head + glm::vec2(-26, 6), head + glm::vec2(26, 26), 8), uniform});
        break;
    case Category::Legends:
        // This dome reaches down to y 58, so the visor from y 44 to 56 lies within it.
        parts.push_back({Intersect(Circle(head, 27), Above(head.y + 8)), uniform});
        parts.push_back({RoundedBox(head + glm::vec2(-22, -6), head + glm::vec2(22, 6), 5), palette::kInk});
        break;
    }
    PaintIcon(c, parts);

    // Details: collar and the category's marks.
    PaintDetail(c, Polygon({{50, 88}, {64, 104}, {78, 88}, {74, 86}, {64, 97}, {54, 86}}), trim);
    // The light strip covers y 48 to 52, centred in the dark visor. It has to follow PaintIcon, or
    // the visor would be painted over it.
    if (category == Category::Legends)
        PaintDetail(c, RoundedBox(head + glm::vec2(-18, -2), head + glm::vec2(18, 2), 2), Hex(0x7CF4FF));
    if (category == Category::Mercenaries)
        PaintDetail(c, RoundedBox(head + glm::vec2(-14, -3), head + glm::vec2(14, 2), 2), palette::kInk);
    if (category == Category::Soldiers)
        PaintDetail(c, Polygon({{30, 104}, {38, 98}, {46, 104}, {46, 109}, {38, 103}, {30, 109}}),
                    palette::kGold);
    // The badge goes on last so that it lies over the figure. The star's tips reach 11 from the
    // centre, well within the disc's radius of 18.
    if (request.kind == IconKind::SkinCategory) {
        const glm::vec2 badge{100, 30};
        const Color badgeColor = category == Category::Legends       ? palette::kGold
                                 : category == Category::Mercenaries ? palette::kRed
                                                                     : palette::kGreen;
        PaintIcon(c, {{Circle(badge, 18), badgeColor}});
        PaintDetail(c, Star(badge, 11, 4.5f, 5), palette::kWhite);
    }
}

} // namespace uiart
