#pragma once
// Icons of catalogue records: weapons by type, armour by body part, skins by category and colour,
// currencies and their packs, offers, the reward video and game modes. All are square and drawn in the
// style of IconStyle.h on a transparent background.

#include "Catalogue.h"
#include "Picture.h"

namespace uiart {

inline constexpr int kIconSize = 128;

void PaintWeaponIcon(Canvas& canvas, const IconRequest& request);
void PaintArmorIcon(Canvas& canvas, const IconRequest& request);
void PaintSkinIcon(Canvas& canvas, const IconRequest& request);
void PaintCurrencyIcon(Canvas& canvas, const IconRequest& request); // currencies, packs, offers, video
void PaintModeIcon(Canvas& canvas, const IconRequest& request);
// A question mark in a circle, for records of no known kind.
void PaintUnknownIcon(Canvas& canvas);

Picture PaintItemIcon(const IconRequest& request);

} // namespace uiart
