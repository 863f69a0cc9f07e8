#pragma once
// The component log: coloured lines printed only when the given DLogValue's switch is on, and the
// list of registered switches. The DLog object in a scene drops, once a second, the automatically
// registered switches whose component is gone.

#include "game/Scripts/Util/Color.h"
#include "game/Scripts/Util/DLogValue.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class DLog : public SceneSingleton<DLog> {
public:
    float m_internalTime = 1.0f;
    float m_internalTimer = 1.0f;

    // The registered switches, in registration order.
    static const std::vector<DLogValue*>& ScriptsToDebug() { return m_scriptsToDebug; }
    static void Add(DLogValue& value);    // once per value
    static void Remove(DLogValue& value); // when it is destroyed
    // Drops automatically registered values whose component no longer exists.
    static void CleanUp();

    static void DPrint(std::string_view text, std::string_view color, const DLogValue& value);
    static void DPrintBlack(std::string_view text, const DLogValue& value);
    static void DPrintRed(std::string_view text, const DLogValue& value);
    static void DPrintBlue(std::string_view text, const DLogValue& value);
    static void DPrintYellow(std::string_view text, const DLogValue& value);
    static void DPrintGreen(std::string_view text, const DLogValue& value);
    static void DPrintBlackTyped(std::string_view type, std::string_view text, const DLogValue& value);
    static void DPrintRedTyped(std::string_view type, std::string_view text, const DLogValue& value);
    static void DPrintBlueTyped(std::string_view type, std::string_view text, const DLogValue& value);
    static void DPrintYellowTyped(std::string_view type, std::string_view text, const DLogValue& value);
    static void DPrintGreenTyped(std::string_view type, std::string_view text, const DLogValue& value);
    // value's type name + ":" + text; first a warning line when value was not registered automatically.
    static void DPrintAuto(std::string_view text, std::string_view color, const DLogValue& value);
    static void DPrintAutoColor(std::string_view text, const Color& color, const DLogValue& value);
    static void DPrintAutoColor(std::string_view text, const Color& color);
    static void DCheckInitialization(bool anything, std::string_view name, bool isOn);
    template <class T> static void DCheckInitialization(const T* anything, std::string_view name, bool isOn) {
        DCheckInitialization(anything != nullptr, name, isOn);
    }

    // black, yellow, red, green or blue (tested in this order); "black" for any other colour.
    static std::string_view ColorName(const Color& color);

protected:
    void Update() override;

private:
    static inline std::vector<DLogValue*> m_scriptsToDebug;
};

} // namespace game
