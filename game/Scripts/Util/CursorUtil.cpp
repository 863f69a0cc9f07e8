/*
 * Holds one program-wide flag; calls are not counted, so a single Show() undoes several Hide()
 * calls.
 */
#include "game/Scripts/Util/CursorUtil.h"

namespace game {
namespace {

bool g_hideRequested = false;

} // namespace

void CursorUtil::Hide() {
    g_hideRequested = true;
}

void CursorUtil::Show() {
    g_hideRequested = false;
}

bool CursorUtil::HideRequested() {
    return g_hideRequested;
}

} // namespace game
