#pragma once
// Text standing in the 3D scene (name plates above characters), centred on its object's position:
// glyphs of the text system's atlas on quads, `height` metres a line, turned to the camera about the
// vertical axis, fully, or kept in the object's own orientation. Colour markup (<color=...>) works as
// in interface texts. A line shows at most 64 code points (the rest is cut) and a label at most 16
// lines. The text is laid out again only when the text, the height or the colour's red, green or
// blue change; the colour's alpha fades the label without a new layout.
//
//   auto& plate = head.AddComponent<engine::WorldLabel>();
//   plate.text = "<color=#ff4040>Red</color> Sniper";

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WorldLabel : public Component {
public:
    enum Facing : int {
        kFaceCameraUpright = 0, // turns about the vertical axis to face the camera
        kFaceCamera = 1,        // always square to the camera
        kObjectOrientation = 2, // the object's own axes: readable looking along its +Z
    };

    static constexpr std::size_t kMaxLineCodepoints = 64;
    static constexpr std::size_t kMaxLines = 16;
    // The pixel size the glyphs are rasterised at; the quads are scaled to `height`.
    static constexpr float kFontPixelSize = 32.0f;

    // One glyph in the label's plane: metres, x right and y up from the label's centre.
    struct Quad {
        glm::vec2 min{0.0f}, max{0.0f}; // bottom-left and top-right corners
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec4 color{1.0f}; // alpha before the label colour's alpha
    };
    struct Layout {
        std::vector<Quad> quads;
        std::shared_ptr<Texture> atlas;
        glm::vec2 size{0.0f}; // width and height of the text block, metres
        int lineCount = 0;
    };

    WorldLabel();
    ~WorldLabel() override;

    // ---- Serialized fields ----
    std::string text;
    float height = 0.25f; // metres of one line
    glm::vec4 color{1.0f};
    int facing = kFaceCameraUpright;
    bool depthTest = true; // false: drawn over everything

    // The glyphs of the current text, laid out now if the text or colour changed since last time.
    const Layout& GetLayout();
    // How many times the text has been laid out (tests check that steady labels are not).
    std::size_t LayoutCount() const { return m_layoutCount; }
    // `text` as shown: each line cut after kMaxLineCodepoints visible code points, at most
    // kMaxLines lines, markup kept well formed.
    static std::string ClipText(std::string_view text);

    // Every live label, enabled or not, in creation order.
    static const std::vector<WorldLabel*>& All();

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "WorldLabel"; }

private:
    Layout m_layout;
    std::string m_laidOutText;
    glm::vec3 m_laidOutRgb{-1.0f};
    float m_laidOutHeight = -1.0f;
    bool m_laidOut = false;
    std::size_t m_layoutCount = 0;
};

} // namespace engine
