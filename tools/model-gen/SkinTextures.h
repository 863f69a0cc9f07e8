#pragma once
// The characters' skin textures: one pattern a skin (soldiers wear fabric and camouflage, mercenaries
// stripes, checks and splatter, legends armour plates, scales, hexagons and gold). The rig multiplies
// a texture by each part's colour and every box face samples the whole picture, so the patterns are
// light (the part's colour shows through), seamless and read at any face size.

#include "engine/render/Image.h"
#include "tools/model-gen/Catalogue.h"

namespace modelgen {

inline constexpr int kSkinSize = 64;

// The skin's pattern: by its category's folder name ("soldiers", "mercenaries", "legends") and
// its index there; other categories take patterns by their place in skinDataList.
engine::Image PaintSkin(const ModelRequest& request);

} // namespace modelgen
