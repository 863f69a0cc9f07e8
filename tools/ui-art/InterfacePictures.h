#pragma once
// The interface's own pictures under Sprites/UI: panels, dialog and list frames, buttons, tabs,
// slider, toggle, dropdown arrow, input field, and the lock, close, settings, star and plus icons;
// then the match HUD's and the lobby's (see README.md for the whole list).

#include "Picture.h"

#include <vector>

namespace uiart {

// Everything under Sprites/UI, HUD and lobby pictures included, and the share picture "ShareImage".
std::vector<Picture> PaintInterfacePictures();
// Crosshair bar, hit marker, damage flash and arrow, grenade, touch stick and action buttons.
std::vector<Picture> PaintHudPictures();
// State frames and badge of item rows, lucky boxes, trophy, clock, back and share icons.
std::vector<Picture> PaintLobbyPictures();

} // namespace uiart
