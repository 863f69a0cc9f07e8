#include "tools/model-gen/ArmorModels.h"

#include "tools/model-gen/Palette.h"
#include "tools/model-gen/TemplateJson.h"

#include <nlohmann/json.hpp>
#include <string>

namespace modelgen {

namespace {

using Part = engine::CharacterRig::Part;

bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The part's body box as the pieces are laid out around it: x and z about its centre line, y from
// the bottom (y0) to the top (y1).
struct Fit {
    float cx, cz; // centre line
    float hx, hz; // half width and depth
    float y0, y1;
    explicit Fit(const engine::Bounds& b)
        : cx((b.min.x + b.max.x) * 0.5f), cz((b.min.z + b.max.z) * 0.5f), hx((b.max.x - b.min.x) * 0.5f),
          hz((b.max.z - b.min.z) * 0.5f), y0(b.min.y), y1(b.max.y) {}
};

// Builds pieces relative to a fit.
class Tailor {
public:
    Tailor(const Fit& fit, BoxModel& out) : f(fit), m_out(out) {}

    // A band all the way round the part, `margin` out from its sides, from ya to yb.
    void Wrap(float ya, float yb, float margin, glm::vec4 color) { WrapXZ(ya, yb, margin, margin, color); }
    void WrapXZ(float ya, float yb, float marginX, float marginZ, glm::vec4 color) {
        m_out.AddSpan({f.cx - f.hx - marginX, ya, f.cz - f.hz - marginZ},
                      {f.cx + f.hx + marginX, yb, f.cz + f.hz + marginZ}, color);
    }
    // A plate on the front (+Z, side = 1) or the back (side = -1): `halfWidth` about the centre
    // line, from `out0` to `out1` beyond the part's face.
    void Plate(float side, float halfWidth, float ya, float yb, float out0, float out1, glm::vec4 color,
               float x = 0.0f) {
        const float face = f.cz + side * f.hz;
        m_out.AddSpan({f.cx + x - halfWidth, ya, face + side * out0},
                      {f.cx + x + halfWidth, yb, face + side * out1}, color);
    }
    // A plate on both flanks (the outside of the left and the right limb): `halfDepth` about the
    // centre line, from `out0` to `out1` beyond the part's sides.
    void Flanks(float halfDepth, float ya, float yb, float out0, float out1, glm::vec4 color) {
        for (const float side : {-1.0f, 1.0f})
            m_out.Add({f.cx + side * (f.hx + (out0 + out1) * 0.5f), (ya + yb) * 0.5f, f.cz},
                      {out1 - out0, yb - ya, 2.0f * halfDepth}, color);
    }
    void Box(glm::vec3 center, glm::vec3 size, glm::vec4 color) { m_out.Add(center, size, color); }

    const Fit& f;

private:
    BoxModel& m_out;
};

// Headgear around the head (y0 the neck, y1 the crown, +Z the face).
void Headgear(Tailor& t, const std::string& id, int tier, const ArmorMaterial& m) {
    const Fit& f = t.f;
    const int style = Has(id, "cap")          ? 0
                      : Has(id, "juggernaut") ? 3
                      : Has(id, "tactical")   ? 2
                      : Has(id, "helmet")     ? 1
                                              : tier;
    if (style <= 0) { // a field cap with a brim
        t.Wrap(f.y1 - 0.08f, f.y1 + 0.02f, 0.012f, m.main);
        t.Wrap(f.y1 + 0.02f, f.y1 + 0.03f, -0.012f, m.main);
        t.Plate(1, f.hx - 0.02f, f.y1 - 0.08f, f.y1 - 0.066f, 0.012f, 0.09f, m.trim);
        t.Box({f.cx, f.y1 + 0.035f, f.cz}, {0.02f, 0.01f, 0.02f}, m.trim);
        t.Plate(1, 0.003f, f.y1 - 0.066f, f.y1 + 0.02f, 0.012f, 0.014f, m.trim);
        return;
    }
    if (style >= 3) { // a full helm: plate all round, a visor slit with a glow, gold trim and crest
        t.Wrap(f.y0 - 0.012f, f.y1 + 0.025f, 0.02f, m.main);
        t.Wrap(f.y1 + 0.025f, f.y1 + 0.045f, -0.01f, m.main);
        t.Wrap(f.y0 - 0.012f, f.y0 + 0.008f, 0.024f, m.trim);
        t.Box({f.cx, f.y1 + 0.045f, f.cz}, {0.024f, 0.04f, 2.0f * f.hz + 0.05f}, m.trim);
        t.Plate(1, f.hx - 0.02f, f.y1 - 0.14f, f.y1 - 0.11f, 0.02f, 0.026f, palette::kInk);
        t.Plate(1, f.hx - 0.03f, f.y1 - 0.132f, f.y1 - 0.118f, 0.026f, 0.028f, palette::kEmber);
        t.Plate(1, 0.007f, f.y1 - 0.1f, f.y1 + 0.025f, 0.02f, 0.026f, m.trim);
        for (int i = 0; i < 4; ++i)
            t.Plate(1, 0.005f, f.y0 + 0.03f, f.y0 + 0.09f, 0.02f, 0.025f, m.trim,
                    -0.03f + 0.02f * static_cast<float>(i));
        return;
    }
    // A helmet shell with a rim, ear covers and chin straps.
    t.Wrap(f.y1 - 0.1f, f.y1 + 0.035f, 0.022f, m.main);
    t.Wrap(f.y1 + 0.035f, f.y1 + 0.055f, -0.01f, m.main);
    t.Wrap(f.y1 - 0.11f, f.y1 - 0.09f, 0.026f, m.trim);
    t.Flanks(0.065f, f.y1 - 0.18f, f.y1 - 0.1f, 0.004f, 0.022f, m.main);
    t.Flanks(0.008f, f.y0 - 0.004f, f.y1 - 0.18f, 0.002f, 0.008f, palette::kInk);
    if (style == 2) { // tactical: a tinted visor, a night-vision mount and side rails
        t.Plate(1, f.hx - 0.005f, f.y1 - 0.15f, f.y1 - 0.1f, 0.004f, 0.018f, Hex(0x1E3447));
        t.Plate(1, 0.025f, f.y1 - 0.04f, f.y1 + 0.0f, 0.022f, 0.045f, m.trim);
        t.Flanks(0.08f, f.y1 - 0.07f, f.y1 - 0.045f, 0.022f, 0.03f, m.trim);
    }
}

// A vest, carrier or plate armour around the torso (y0 the waist, y1 the shoulders).
void Vest(Tailor& t, const std::string& id, int tier, const ArmorMaterial& m) {
    const Fit& f = t.f;
    const int style = Has(id, "juggernaut") ? 3
                      : Has(id, "plate")    ? 2
                      : Has(id, "kevlar")   ? 1
                      : Has(id, "light")    ? 0
                                            : tier;
    const float mx = 0.012f; // the arms hang right beside the torso: stay close to its sides
    // Straps over both shoulders.
    const auto straps = [&](float thick, glm::vec4 color) {
        for (const float side : {-1.0f, 1.0f})
            t.Box({f.cx + side * f.hx * 0.5f, f.y1 - 0.02f, f.cz},
                  {0.08f, 0.04f + 2 * thick, 2 * (f.hz + thick)}, color);
    };
    if (style <= 0) { // a light vest with two pockets
        t.WrapXZ(f.y0 + 0.14f, f.y1 - 0.05f, mx, 0.014f, m.main);
        straps(0.01f, m.main);
        for (const float x : {-0.1f, 0.1f})
            t.Plate(1, 0.045f, f.y0 + 0.2f, f.y0 + 0.27f, 0.014f, 0.03f, m.trim, x);
        t.Plate(1, 0.004f, f.y0 + 0.28f, f.y1 - 0.05f, 0.014f, 0.016f, m.trim);
        return;
    }
    if (style == 1) { // kevlar: a thick vest with a collar and a row of pouches
        t.WrapXZ(f.y0 + 0.1f, f.y1 - 0.03f, mx + 0.001f, 0.022f, m.main);
        straps(0.018f, m.main);
        t.Plate(1, 0.13f, f.y1 - 0.03f, f.y1 + 0.02f, -0.01f, 0.022f, m.trim);
        t.Plate(-1, 0.13f, f.y1 - 0.03f, f.y1 + 0.03f, -0.01f, 0.022f, m.trim);
        for (const float x : {-0.12f, 0.0f, 0.12f})
            t.Plate(1, 0.045f, f.y0 + 0.14f, f.y0 + 0.22f, 0.022f, 0.05f, m.trim, x);
        t.Plate(1, 0.06f, f.y0 + 0.33f, f.y0 + 0.38f, 0.022f, 0.026f, Lighten(m.main, 0.2f));
        return;
    }
    if (style == 2) { // a plate carrier: front and back plates, magazine pouches
        t.WrapXZ(f.y0 + 0.1f, f.y1 - 0.04f, mx, 0.016f, m.trim);
        straps(0.014f, m.trim);
        t.Plate(1, 0.15f, f.y0 + 0.2f, f.y1 - 0.06f, 0.016f, 0.04f, m.main);
        t.Plate(-1, 0.15f, f.y0 + 0.2f, f.y1 - 0.06f, 0.016f, 0.04f, m.main);
        for (const float x : {-0.1f, 0.0f, 0.1f})
            t.Plate(1, 0.04f, f.y0 + 0.09f, f.y0 + 0.19f, 0.04f, 0.07f, palette::kOlive, x);
        t.Plate(-1, 0.05f, f.y1 - 0.08f, f.y1 - 0.05f, 0.04f, 0.055f, m.trim);
        return;
    }
    // Juggernaut plate: full cover, chest and belly plates, gold band and emblem, shoulder guards
    // and a collar.
    t.WrapXZ(f.y0 + 0.02f, f.y1 + 0.015f, mx + 0.003f, 0.03f, m.main);
    t.Plate(1, 0.17f, f.y0 + 0.27f, f.y1 - 0.03f, 0.03f, 0.05f, Lighten(m.main, 0.12f));
    t.Plate(-1, 0.17f, f.y0 + 0.27f, f.y1 - 0.03f, 0.03f, 0.045f, Lighten(m.main, 0.08f));
    t.WrapXZ(f.y0 + 0.245f, f.y0 + 0.265f, mx + 0.006f, 0.033f, m.trim);
    for (const float y : {f.y0 + 0.08f, f.y0 + 0.16f})
        t.Plate(1, 0.14f, y, y + 0.065f, 0.03f, 0.042f, Lighten(m.main, 0.06f));
    t.Plate(1, 0.025f, f.y0 + 0.355f, f.y0 + 0.405f, 0.05f, 0.056f, m.trim);
    for (const float side : {-1.0f, 1.0f}) { // over the top of the upper arms
        t.Box({f.cx + side * (f.hx + 0.04f), f.y1 + 0.0f, f.cz}, {0.14f, 0.07f, 2 * f.hz + 0.07f}, m.main);
        t.Box({f.cx + side * (f.hx + 0.04f), f.y1 - 0.03f, f.cz}, {0.146f, 0.014f, 2 * f.hz + 0.076f},
              m.trim);
    }
    t.Plate(1, 0.14f, f.y1, f.y1 + 0.06f, 0.015f, 0.04f, m.main);
    t.Plate(-1, 0.14f, f.y1, f.y1 + 0.06f, 0.015f, 0.04f, m.main);
}

// Gloves and forearm guards around the lower arm (y1 the elbow, y0 the wrist; the hand below it).
void Forearm(Tailor& t, const std::string& id, int tier, const ArmorMaterial& m) {
    const Fit& f = t.f;
    const int style = Has(id, "juggernaut") ? 3
                      : Has(id, "bracer")   ? 2
                      : Has(id, "sleeve")   ? 1
                      : Has(id, "glove")    ? 0
                                            : tier;
    const float h = f.hx;
    if (style <= 0) { // gloves: a fist past the wrist, a cuff, knuckle pads
        t.Wrap(f.y0 - 0.025f, f.y0 + 0.065f, 0.01f, m.main);
        t.Wrap(f.y0 + 0.055f, f.y0 + 0.08f, 0.014f, m.trim);
        t.Plate(1, h - 0.01f, f.y0 - 0.02f, f.y0 + 0.02f, 0.01f, 0.02f, m.trim);
        return;
    }
    if (style == 1) { // padded sleeves with side pads, an elbow pad and a wrist band
        t.Wrap(f.y0 + 0.05f, f.y1 - 0.02f, 0.012f, m.main);
        t.Flanks(h - 0.01f, f.y0 + 0.09f, f.y1 - 0.06f, 0.012f, 0.024f, m.trim);
        t.Plate(-1, h - 0.005f, f.y1 - 0.07f, f.y1 + 0.01f, 0.012f, 0.026f, m.trim);
        t.Wrap(f.y0 + 0.05f, f.y0 + 0.07f, 0.016f, m.trim);
        return;
    }
    if (style == 2) { // bracers strapped over the forearm, dark gloves
        t.Wrap(f.y0 + 0.04f, f.y1 - 0.05f, 0.012f, m.main);
        for (const float y : {f.y0 + 0.07f, f.y1 - 0.09f})
            t.Wrap(y, y + 0.015f, 0.017f, m.trim);
        t.Plate(1, 0.008f, f.y0 + 0.05f, f.y1 - 0.06f, 0.012f, 0.02f, Lighten(m.main, 0.25f));
        t.Wrap(f.y0 - 0.028f, f.y0 + 0.045f, 0.008f, palette::kBlackened);
        return;
    }
    // Gauntlets: plate from fist to elbow, a flared cuff, gold bands and knuckle plates.
    t.Wrap(f.y0 - 0.03f, f.y1 - 0.03f, 0.014f, m.main);
    t.Wrap(f.y1 - 0.1f, f.y1 - 0.02f, 0.022f, Lighten(m.main, 0.1f));
    t.Wrap(f.y1 - 0.11f, f.y1 - 0.1f, 0.025f, m.trim);
    t.Wrap(f.y0 + 0.06f, f.y0 + 0.072f, 0.018f, m.trim);
    t.Wrap(f.y0 - 0.035f, f.y0 + 0.01f, 0.02f, Lighten(m.main, 0.08f));
    for (const float x : {-0.02f, 0.02f})
        t.Plate(1, 0.006f, f.y0 - 0.02f, f.y0 - 0.005f, 0.02f, 0.026f, m.trim, x);
}

// Trousers, knee pads and greaves around the lower leg (y1 the knee, y0 the ankle; the shoe below).
void LowerLeg(Tailor& t, const std::string& id, int tier, const ArmorMaterial& m,
              const engine::Bounds& shoe) {
    const Fit& f = t.f;
    const int style = Has(id, "juggernaut") ? 3
                      : Has(id, "greave")   ? 2
                      : Has(id, "knee")     ? 1
                      : Has(id, "pants")    ? 0
                                            : tier;
    const float h = f.hx;
    if (style <= 0) { // trouser legs with cargo pockets, bloused over the boots
        t.Wrap(f.y0 + 0.05f, f.y1 + 0.02f, 0.012f, m.main);
        t.Flanks(0.045f, f.y1 - 0.2f, f.y1 - 0.09f, 0.012f, 0.028f, m.trim);
        t.Flanks(0.03f, f.y1 - 0.095f, f.y1 - 0.085f, 0.012f, 0.03f, m.trim);
        t.Wrap(f.y0 + 0.04f, f.y0 + 0.075f, 0.017f, Lighten(m.main, 0.1f));
        return;
    }
    if (style == 1) { // knee pads strapped below the knee
        t.Plate(1, h - 0.005f, f.y1 - 0.09f, f.y1 + 0.035f, 0.004f, 0.032f, m.main);
        t.Plate(1, h - 0.025f, f.y1 - 0.07f, f.y1 + 0.015f, 0.032f, 0.04f, Lighten(m.main, 0.2f));
        for (const float y : {f.y1 - 0.08f, f.y1 - 0.03f})
            t.Wrap(y, y + 0.018f, 0.008f, m.trim);
        return;
    }
    if (style == 2) { // greaves: shin plates with a ridge, a knee cop
        t.Wrap(f.y0 + 0.06f, f.y1 - 0.07f, 0.012f, m.trim);
        t.Plate(1, h - 0.005f, f.y0 + 0.06f, f.y1 - 0.06f, 0.012f, 0.03f, m.main);
        t.Plate(1, 0.008f, f.y0 + 0.07f, f.y1 - 0.07f, 0.03f, 0.036f, Lighten(m.main, 0.3f));
        t.Plate(1, h - 0.008f, f.y1 - 0.07f, f.y1 + 0.04f, 0.004f, 0.04f, m.main);
        return;
    }
    // Juggernaut greaves: plate all round, a heavy knee cop, gold ridge and rim, armoured boots.
    t.Wrap(f.y0 + 0.04f, f.y1 - 0.02f, 0.016f, m.main);
    t.Plate(1, h - 0.002f, f.y0 + 0.05f, f.y1 - 0.05f, 0.016f, 0.034f, Lighten(m.main, 0.1f));
    t.Plate(1, 0.008f, f.y0 + 0.06f, f.y1 - 0.06f, 0.034f, 0.04f, m.trim);
    t.Plate(1, h - 0.005f, f.y1 - 0.08f, f.y1 + 0.05f, 0.01f, 0.05f, m.main);
    t.Plate(1, h - 0.004f, f.y1 - 0.085f, f.y1 - 0.075f, 0.01f, 0.052f, m.trim);
    if (shoe.valid) {
        // Over the shoe, leaving its sole on the ground.
        t.Box({(shoe.min.x + shoe.max.x) * 0.5f, (shoe.min.y + 0.005f + shoe.max.y + 0.02f) * 0.5f,
               (shoe.min.z + shoe.max.z) * 0.5f},
              {shoe.max.x - shoe.min.x + 0.024f, shoe.max.y - shoe.min.y + 0.015f,
               shoe.max.z - shoe.min.z + 0.024f},
              m.main);
        t.Box({(shoe.min.x + shoe.max.x) * 0.5f, shoe.min.y + 0.02f, shoe.max.z + 0.013f},
              {shoe.max.x - shoe.min.x + 0.02f, 0.016f, 0.004f}, m.trim);
    }
}

} // namespace

Part ArmorFitPart(std::string_view type) {
    if (type == "Head")
        return Part::Head;
    if (type == "Hand")
        return Part::LeftLowerArm;
    if (type == "Leg")
        return Part::LeftLowerLeg;
    return Part::Spine;
}

ArmorModel BuildArmorModel(const ModelRequest& request, const RigFit& rig) {
    ArmorModel model;
    const Part part = ArmorFitPart(request.type);
    if (part == Part::LeftLowerArm)
        model.parts = {Part::LeftLowerArm, Part::RightLowerArm};
    else if (part == Part::LeftLowerLeg)
        model.parts = {Part::LeftLowerLeg, Part::RightLowerLeg};
    else
        model.parts = {part};
    model.knownType =
        request.type == "Head" || request.type == "Torso" || request.type == "Hand" || request.type == "Leg";
    const engine::Bounds& body = rig.Body(part);
    if (!body.valid)
        return model;
    const Fit fit(body);
    Tailor tailor(fit, model.boxes);
    const ArmorMaterial material = ArmorMaterialOf(request.id, request.tier);
    switch (part) {
    case Part::Head:
        Headgear(tailor, request.id, request.tier, material);
        break;
    case Part::LeftLowerArm:
        Forearm(tailor, request.id, request.tier, material);
        break;
    case Part::LeftLowerLeg:
        LowerLeg(tailor, request.id, request.tier, material, rig.Shoe(part));
        break;
    default:
        Vest(tailor, request.id, request.tier, material);
        break;
    }
    return model;
}

nlohmann::json ArmorTemplate(const ModelRequest& request, const ArmorModel& model) {
    nlohmann::json root = ObjectJson(request.id);
    AddBoxesRenderer(root, model.boxes);
    return root;
}

} // namespace modelgen
