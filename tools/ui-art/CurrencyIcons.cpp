// Currencies (gold coin, diamond, key), their packs (more of them the bigger the pack, a chest for the
// largest), offers (a gift box in the offer's colour) and the reward video (a play button on a screen).

#include "IconStyle.h"
#include "ItemIcons.h"

#include <cmath>
#include <string>
#include <vector>

namespace uiart {

namespace {

enum class Money { Gold, Diamond, Keys };

// Looks in the type, or in the id when the type is empty. The search is case-sensitive and tries
// diamonds first, so a text naming both is a diamond, and a text that matches neither test counts
// as gold.
Money MoneyOf(const IconRequest& request) {
    const std::string& key = request.type.empty() ? request.id : request.type;
    if (key.find("DIAMOND") != std::string::npos || key.find("diamond") != std::string::npos)
        return Money::Diamond;
    if (key.find("KEYS") != std::string::npos || key.find("key") != std::string::npos)
        return Money::Keys;
    return Money::Gold;
}

// All measures follow the radius, so a coin can be drawn at any size. The outline grows more
// slowly than the coin: radius 40 gets about 4.4 pixels and radius 16 about 2.6.
void Coin(Canvas& c, glm::vec2 center, float radius) {
    PaintIcon(c, {{Circle(center, radius), palette::kGold}}, radius / 14.0f + 1.5f);
    PaintDetail(c, Outline(Circle(center, radius * 0.74f), radius * 0.08f), Hex(0xB07A12));
    PaintDetail(c, Star(center, radius * 0.46f, radius * 0.2f, 5), Hex(0xC98C17));
    // The highlight circle reaches about 1.14 radii from the coin's centre, so it is cut to the
    // coin to keep it from spilling over the rim.
    PaintDetail(c,
                Intersect(Circle(center, radius), Circle(center + glm::vec2(-radius * 0.45f), radius * 0.5f)),
                WithAlpha(palette::kWhite, 0.3f));
}

void Gem(Canvas& c, glm::vec2 center, float size) {
    // Maps gem units to pixels. The gem runs from -1 to 1 across and from -0.5 to 0.9 down, so
    // `center` is a little above the middle of its height.
    const auto p = [&](float x, float y) { return center + glm::vec2(x, y) * size; };
    PaintIcon(c,
              {{Polygon({p(-0.6f, -0.5f), p(0.6f, -0.5f), p(1.0f, -0.1f), p(0, 0.9f), p(-1.0f, -0.1f)}),
                palette::kDiamond}},
              size / 14.0f + 1.5f);
    const Color facet = WithAlpha(Hex(0x1E7FA8), 0.8f);
    const float w = size * 0.05f;
    PaintDetail(c, Capsule(p(-1.0f, -0.1f), p(1.0f, -0.1f), w), facet);
    PaintDetail(c, Capsule(p(-0.3f, -0.1f), p(0, 0.9f), w), facet);
    PaintDetail(c, Capsule(p(0.3f, -0.1f), p(0, 0.9f), w), facet);
    PaintDetail(c, Capsule(p(-0.3f, -0.1f), p(-0.1f, -0.5f), w), facet);
    PaintDetail(c, Capsule(p(0.3f, -0.1f), p(0.1f, -0.5f), w), facet);
    PaintDetail(c, Polygon({p(-0.55f, -0.42f), p(-0.15f, -0.42f), p(-0.35f, -0.15f), p(-0.8f, -0.15f)}),
                WithAlpha(palette::kWhite, 0.55f));
}

void Key(Canvas& c, glm::vec2 center, float size, float radians) {
    // Key parts are designed lying along the x axis about the origin. They are moved to the centre
    // first and then turned about that same point; turning about it before the move would swing
    // the key away from its place.
    const auto place = [&](Shape s) { return Rotate(Translate(std::move(s), center), center, radians); };
    const float u = size;
    const Shape bow = Subtract(Circle({-0.55f * u, 0}, 0.42f * u), Circle({-0.55f * u, 0}, 0.18f * u));
    const Shape shaft = RoundedBox({-0.2f * u, -0.09f * u}, {0.9f * u, 0.09f * u}, 0.04f * u);
    const Shape teeth = Union(RoundedBox({0.55f * u, 0.05f * u}, {0.7f * u, 0.34f * u}, 0.03f * u),
                              RoundedBox({0.76f * u, 0.05f * u}, {0.9f * u, 0.26f * u}, 0.03f * u));
    PaintIcon(c, {{place(Union({bow, shaft, teeth})), Hex(0xE0A33A)}}, u / 14.0f + 1.5f);
    PaintDetail(c, place(Outline(Circle({-0.55f * u, 0}, 0.3f * u), 0.05f * u)), Hex(0xFFE08A));
}

void Chest(Canvas& c, Color trim) {
    // Parts are filled in order, so the lid covers the top 4 pixels of the body and hides the
    // joint. The coordinates are fixed pixels, so the chest cannot be moved or resized by its
    // caller.
    PaintIcon(c, {{RoundedBox({18, 58}, {110, 112}, 6), palette::kWood},
                  {RoundedBox({16, 36}, {112, 62}, 14, 14, 2, 2), Lighten(palette::kWood, 0.1f)}});
    for (float x : {30.0f, 92.0f})
        PaintDetail(c, RoundedBox({x, 36}, {x + 6, 112}, 1), trim);
    PaintDetail(c, RoundedBox({16, 58}, {112, 64}, 1), trim);
    PaintDetail(c, RoundedBox({56, 54}, {72, 74}, 3), trim);
    PaintDetail(c, Circle({64, 63}, 3), palette::kInk);
}

// How many pieces a pack shows: at least two (one is the currency itself), more the later the pack is
// in its shop list.
int PiecesOf(const IconRequest& request, int most) {
    // A list of one would make the divisor below zero.
    if (request.tierCount <= 1)
        return 2;
    // Integer division rounds down, and the last pack gets exactly `most`. With five packs and
    // most = 7 the counts are 2, 3, 4, 5 and 7.
    return 2 + (request.tier * (most - 2)) / (request.tierCount - 1);
}

// Coins and gems take at most seven pieces, the length of kSpots. One piece is drawn larger and
// centred, which is how a plain currency differs from its smallest pack.
void Pile(Canvas& c, Money money, int pieces) {
    if (money == Money::Keys) {
        if (pieces == 1) {
            Key(c, {64, 64}, 52.0f, -0.55f);
            return;
        }
        // A bunch on one ring: the keys fan out from their bows.
        const float size = 44.0f;
        const glm::vec2 ring{42, 86};
        for (int i = 0; i < pieces; ++i) {
            // The angles run evenly from -1.25 to -0.25 radians. The divisor is why a single key
            // has to return earlier.
            const float angle = -1.25f + 1.0f * static_cast<float>(i) / static_cast<float>(pieces - 1);
            // Key puts its bow 0.55 sizes behind its centre, so moving the centre forward by the
            // same 0.55 brings each bow onto the ring. Change the two factors together.
            const glm::vec2 toCenter = 0.55f * size * glm::vec2(std::cos(angle), std::sin(angle));
            Key(c, ring + toCenter, size, angle);
        }
        return;
    }
    static const glm::vec2 kSpots[] = {{64, 60}, {45, 74}, {83, 74}, {64, 86}, {38, 92}, {90, 92}, {64, 38}};
    const float size = pieces == 1 ? 40.0f : pieces <= 3 ? 28.0f : 22.0f;
    // Runs backwards so that the first spots, nearest the middle of the pile, are painted last and
    // lie on top.
    for (int i = pieces - 1; i >= 0; --i) {
        const glm::vec2 spot = pieces == 1 ? glm::vec2{64, 64} : kSpots[i];
        if (money == Money::Gold)
            Coin(c, spot, size);
        else
            Gem(c, spot, size);
    }
}

void Offer(Canvas& c, const IconRequest& request) {
    static constexpr Color kColors[] = {palette::kGreen, palette::kRed, Hex(0x8A4FE0), palette::kBlue};
    // Colours repeat after four offers, so tier 4 is green like tier 0. Tiers are expected to be
    // zero or more.
    const Color box = kColors[static_cast<std::size_t>(request.tier) % std::size(kColors)];
    const Color ribbon = palette::kGold;
    PaintIcon(c, {{Ellipse({50, 30}, {16, 10}), ribbon},
                  {Ellipse({78, 30}, {16, 10}), ribbon},
                  {RoundedBox({22, 56}, {106, 114}, 5), box},
                  {RoundedBox({16, 38}, {112, 60}, 5), Lighten(box, 0.1f)}});
    PaintDetail(c, RoundedBox({57, 38}, {71, 114}, 1), ribbon);
    PaintDetail(c, RoundedBox({22, 60}, {106, 64}, 0), WithAlpha(palette::kInk, 0.35f));
    // The star goes through a second PaintIcon call to get its own outline and shadow on top of
    // the finished box; as a part of the first call it would share the box's silhouette.
    PaintIcon(c, {{Grow(Star({100, 96}, 20, 9, 5), 1), palette::kGold}}, 2.5f);
}

void RewardVideo(Canvas& c) {
    PaintIcon(c, {{RoundedBox({14, 26}, {114, 98}, 12), palette::kBlue},
                  {RoundedBox({48, 98}, {80, 110}, 2), palette::kGunmetal}});
    PaintDetail(c, RoundedBox({22, 34}, {106, 90}, 6), Hex(0x1B2C48));
    PaintDetail(c, Grow(Polygon({{54, 44}, {82, 62}, {54, 80}}), 2), palette::kWhite);
}

} // namespace

void PaintCurrencyIcon(Canvas& c, const IconRequest& request) {
    switch (request.kind) {
    case IconKind::Offer:
        Offer(c, request);
        return;
    case IconKind::RewardVideo:
        RewardVideo(c);
        return;
    case IconKind::Currency:
        Pile(c, MoneyOf(request), 1);
        return;
    // Packs come here, and so does any kind without a case above.
    default:
        break;
    }
    const Money money = MoneyOf(request);
    // The chest needs a list of at least three, so in a list of two the last gold or diamond pack
    // is a pile of seven. Keys have no chest and stay a bunch at every tier.
    const bool largest =
        request.tierCount > 2 && request.tier == request.tierCount - 1 && money != Money::Keys;
    if (largest) {
        Chest(c, money == Money::Gold ? palette::kGold : palette::kDiamond);
        // Painted after the chest, so the coins or gems overlap the lid and rise above its top
        // edge at y = 36.
        if (money == Money::Gold)
            for (float x : {42.0f, 64.0f, 86.0f})
                Coin(c, {x, 36}, 16);
        else
            for (float x : {44.0f, 84.0f})
                Gem(c, {x, 34}, 18);
        return;
    }
    // The key fan spans a fixed angle, so it stops at four keys, while the other piles may use all
    // seven spots.
    Pile(c, money, PiecesOf(request, money == Money::Keys ? 4 : 7));
}

} // namespace uiart
