/*
 * Counts drawn frames and, on reaching the target, saves the picture through the renderer once.
 */
#include "engine/render/ScreenshotOnFrame.h"

#include "engine/core/Log.h"

namespace engine {

ScreenshotOnFrame::ScreenshotOnFrame(std::filesystem::path path, std::uint64_t frame)
    : m_path(std::move(path)), m_frame(frame == 0 ? 1 : frame) {}

void ScreenshotOnFrame::OnFrameDrawn(Renderer& renderer) {
    if (m_done)
        return;
    if (++m_seen < m_frame)
        return;
    // Set before the outcome is known, so a failed save is not tried again.
    m_done = true;
    m_succeeded = renderer.SaveScreenshot(m_path);
    if (m_succeeded)
        log::Info("render", "screenshot of frame {} saved to {}", m_seen, m_path.string());
}

} // namespace engine
