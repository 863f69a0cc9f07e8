#pragma once
// The toolkit's pictures under Sprites/UI: panels, dialog and list frames, buttons, tabs, slider,
// toggle, dropdown arrow, input field, and the lock, close, settings, star and plus icons.

#include "Picture.h"

#include <vector>

namespace uiart {

std::vector<Picture> PaintInterfacePictures();

} // namespace uiart
