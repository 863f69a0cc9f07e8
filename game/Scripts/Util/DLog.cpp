/*
 * Prints coloured log lines under the control of per-component switches and keeps the list of
 * registered switches. Functions that take a DLogValue ask Log::On about its switch, then colour
 * the text and write it through Log. The list holds bare pointers and is shared by all DLog
 * objects, so a value must be removed before it is destroyed. Printing never consults the list; it
 * serves registration and the periodic clean-up in Update.
 */
#include "game/Scripts/Util/DLog.h"

#include "engine/core/Time.h"
#include "game/Scripts/Util/Log.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

void Print(std::string_view text, std::string_view color) {
    Log::WriteLine(Log::Colored(text, color));
}

// "Gun" and "fired" give "Gun:fired", with no space added.
std::string Typed(std::string_view type, std::string_view text) {
    std::string out(type);
    out += ':';
    out += text;
    return out;
}

} // namespace

// Compares addresses, not contents, so two values with the same settings are both kept.
void DLog::Add(DLogValue& value) {
    if (std::find(m_scriptsToDebug.begin(), m_scriptsToDebug.end(), &value) == m_scriptsToDebug.end())
        m_scriptsToDebug.push_back(&value);
}

// Does nothing for a value that was never added.
void DLog::Remove(DLogValue& value) {
    std::erase(m_scriptsToDebug, &value);
}

// Values registered by hand stay until Remove, even when they have no linked component.
void DLog::CleanUp() {
    std::erase_if(m_scriptsToDebug,
                  [](const DLogValue* v) { return v->IsAuto() && !v->HasLinkedComponent(); });
}

void DLog::Update() {
    m_internalTimer -= engine::Time::Get().DeltaTime();
    // While the list is empty the timer keeps falling below zero, so the first Update after a
    // registration cleans up at once. The reset drops any overshoot, which makes the real interval
    // slightly longer than m_internalTime.
    if (m_internalTimer < 0.0f && !m_scriptsToDebug.empty()) {
        m_internalTimer = m_internalTime;
        CleanUp();
    }
}

void DLog::DPrint(std::string_view text, std::string_view color, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(text, color);
}
void DLog::DPrintBlack(std::string_view text, const DLogValue& value) {
    DPrint(text, "black", value);
}
void DLog::DPrintRed(std::string_view text, const DLogValue& value) {
    DPrint(text, "red", value);
}
void DLog::DPrintBlue(std::string_view text, const DLogValue& value) {
    DPrint(text, "blue", value);
}
void DLog::DPrintYellow(std::string_view text, const DLogValue& value) {
    DPrint(text, "yellow", value);
}
void DLog::DPrintGreen(std::string_view text, const DLogValue& value) {
    DPrint(text, "green", value);
}
// Checks the switch itself before calling Typed, so that no string is built while the switch is
// off; the other typed variants do the same.
void DLog::DPrintBlackTyped(std::string_view type, std::string_view text, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(Typed(type, text), "black");
}
void DLog::DPrintRedTyped(std::string_view type, std::string_view text, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(Typed(type, text), "red");
}
void DLog::DPrintBlueTyped(std::string_view type, std::string_view text, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(Typed(type, text), "blue");
}
void DLog::DPrintYellowTyped(std::string_view type, std::string_view text, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(Typed(type, text), "yellow");
}
void DLog::DPrintGreenTyped(std::string_view type, std::string_view text, const DLogValue& value) {
    if (Log::On(value.debug))
        Print(Typed(type, text), "green");
}

void DLog::DPrintAuto(std::string_view text, std::string_view color, const DLogValue& value) {
    if (!Log::On(value.debug))
        return;
    // The warning does not replace the message: the text below is still printed with its type
    // name.
    if (!value.IsAuto())
        Log::WriteLine("<color=red>This component isn't auto</color>");
    Print(Typed(value.TypeName(), text), color);
}

void DLog::DPrintAutoColor(std::string_view text, const Color& color, const DLogValue& value) {
    DPrintAuto(text, ColorName(color), value);
}

// With no value to ask, it passes true, so no component's switch can hold the line back.
void DLog::DPrintAutoColor(std::string_view text, const Color& color) {
    if (Log::On(true))
        Print(text, ColorName(color));
}

// Turning isOn off silences failures as well as successes.
void DLog::DCheckInitialization(bool anything, std::string_view name, bool isOn) {
    if (!isOn || !Log::On(true))
        return;
    if (anything)
        Log::WriteLine("<color=grey>" + std::string(name) + " initialization success</color>");
    else
        Log::WriteLine("<color=red>" + std::string(name) + " initialization failed</color>");
}

// Compares all four components exactly, alpha included: red at half alpha gives "black", and so
// does {1, 1, 0, 1}, because Color::Yellow() has other green and blue parts. White and grey have
// no name here and also give "black". The views point to string literals, so they stay valid.
std::string_view DLog::ColorName(const Color& color) {
    if (color == Color::Black())
        return "black";
    if (color == Color::Yellow())
        return "yellow";
    if (color == Color::Red())
        return "red";
    if (color == Color::Green())
        return "green";
    if (color == Color::Blue())
        return "blue";
    return "black";
}

} // namespace game
