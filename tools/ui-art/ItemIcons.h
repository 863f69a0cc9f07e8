#pragma once
// Pictures of catalogue records. Icons (128 x 128, transparent background, the style of IconStyle.h):
// weapons by type, armour by body part, skins by category and colour, currencies and their packs,
// offers, the reward video and game modes. Also the sniper scope overlay and the maps' preview and
// loading pictures.

#include "Catalogue.h"
#include "Picture.h"

namespace uiart {

inline constexpr int kIconSize = 128;
inline constexpr int kScopeSize = 512;
inline constexpr int kMapPreviewWidth = 384, kMapPreviewHeight = 216;
inline constexpr int kMapLoadingWidth = 960, kMapLoadingHeight = 540;

void PaintWeaponIcon(Canvas& canvas, const IconRequest& request);
void PaintArmorIcon(Canvas& canvas, const IconRequest& request);
void PaintSkinIcon(Canvas& canvas, const IconRequest& request);
void PaintCurrencyIcon(Canvas& canvas, const IconRequest& request); // currencies, packs, offers, video
void PaintModeIcon(Canvas& canvas, const IconRequest& request);
void PaintScope(Canvas& canvas);
void PaintMap(Canvas& canvas, const IconRequest& request); // preview or loading picture of a map

// A question mark in a circle, for records of no known kind.
void PaintUnknownIcon(Canvas& canvas);

// The picture a request asks for, at its kind's size.
Picture PaintItemIcon(const IconRequest& request);

} // namespace uiart
