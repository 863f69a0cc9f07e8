#pragma once
// The pointer during a match. The match is played with the pointer acting as touch (the HUD's
// sticks and buttons need it), so hiding it would leave a mouse player blind: as on the phone,
// Hide() and Show() leave the visible cursor alone and only record what gameplay asked for.

namespace game {

class CursorUtil {
public:
    static void Hide();
    static void Show();
    // What gameplay last asked for (false until Hide()).
    static bool HideRequested();
};

} // namespace game
