#pragma once
// Saves one screenshot at a chosen frame (what `--screenshot FILE --frames N` asks for).

#include "engine/render/Renderer.h"

#include <cstdint>
#include <filesystem>

namespace engine {

class ScreenshotOnFrame {
public:
    // `frame` counts drawn frames from 1; 0 is taken as 1.
    ScreenshotOnFrame(std::filesystem::path path, std::uint64_t frame);

    // Call once per drawn frame, after drawing and before Present; saves on the chosen frame.
    void OnFrameDrawn(Renderer& renderer);

    bool Done() const { return m_done; }
    bool Succeeded() const { return m_succeeded; }
    std::uint64_t FramesSeen() const { return m_seen; }
    std::uint64_t TargetFrame() const { return m_frame; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::uint64_t m_frame;
    std::uint64_t m_seen = 0;
    bool m_done = false;
    bool m_succeeded = false;
};

} // namespace engine
