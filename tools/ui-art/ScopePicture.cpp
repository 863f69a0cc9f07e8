// The sniper scope overlay: black outside the lens, a soft dark rim, posts from the rim, a fine
// cross with range dots and a small red centre. Drawn over the whole screen, centred.

#include "IconStyle.h"
#include "ItemIcons.h"

namespace uiart {

void PaintScope(Canvas& c) {
    const glm::vec2 center = c.Center();
    const float lens = c.Size().x * 0.46f;
    const Color black = Hex(0x000000);
    c.Fill(Subtract(RoundedBox({-10, -10}, c.Size() + glm::vec2(10), 0), Circle(center, lens)), black);
    c.Fill(Outline(Circle(center, lens), lens * 0.08f), Hex(0x000000, 0.6f), lens * 0.08f);
    const float post = lens * 0.028f, line = std::max(1.0f, lens * 0.006f);
    for (const glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        c.Fill(Capsule(center + dir * lens, center + dir * lens * 0.32f, post), black);
        c.Fill(Capsule(center + dir * lens * 0.32f, center + dir * lens * 0.02f, line), black);
        for (int i = 1; i <= 4; ++i)
            c.Fill(Circle(center + dir * lens * 0.065f * static_cast<float>(i), line * 2.2f), black);
    }
    c.Fill(Circle(center, line * 1.8f), Hex(0xE03020));
}

} // namespace uiart
