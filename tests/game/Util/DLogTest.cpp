/*
 * Checks the coloured debug output of DLog and the list of values it keeps for debugging. A
 * DLogValue acts as the switch for a print and, once registered with a component, also supplies
 * the type and object names. LogCapture collects the printed lines, so whole outputs are compared
 * in order. The list is reached through static functions and holds addresses of values, so the
 * tests also follow entries through repeated registration, loss of the owner and destruction of
 * the value.
 */
#include "game/Scripts/Util/DLog.h"

#include "LogCapture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using game::Color;
using game::DLog;
using game::DLogValue;
using utiltest::LogCapture;

namespace {

// The reported type name differs from the class name on purpose of the checks: output with
// "BotsSpawner" can only come from TypeName().
class Spawner : public engine::Component {
public:
    std::string_view TypeName() const override { return "BotsSpawner"; }
    DLogValue dlog{"Spawner", true};

protected:
    // Registration happens while the component is being added, so tests can read the filled-in
    // names right after AddComponent.
    void Awake() override { dlog.RegisterAuto(*this); }
};

// Looks for the address of the value, not for an equal name, so two values with the same name stay
// distinct.
bool Listed(const DLogValue& value) {
    const auto& list = DLog::ScriptsToDebug();
    return std::find(list.begin(), list.end(), &value) != list.end();
}

class ComponentLog : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
};

} // namespace

TEST_F(ComponentLog, PrintsOnlyWhenTheSwitchIsOn) {
    LogCapture capture;
    DLogValue off("Off", false);
    DLogValue on("On", true);
    // The three calls with the switch off come first; the expected list starts with the line for
    // "r", so they must leave nothing behind.
    DLog::DPrintRed("hidden", off);
    DLog::DPrintGreenTyped("Bot", "hidden", off);
    DLog::DPrintAuto("hidden", "red", off);
    DLog::DPrintRed("r", on);
    DLog::DPrintBlueTyped("Bot", "b", on);
    DLog::DPrint("custom", "#FF7F00", on);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"<color=red>r</color>", "<color=blue>Bot:b</color>",
                                                       "<color=#FF7F00>custom</color>"}));
}

TEST_F(ComponentLog, AutoPrintNamesTheTypeAndFlagsManualValues) {
    LogCapture capture;
    auto object = engine::CreateGameObject("Spawn Point");
    Spawner& spawner = object->AddComponent<Spawner>();
    EXPECT_EQ(spawner.dlog.TypeName(), "BotsSpawner");
    EXPECT_EQ(spawner.dlog.NameOfComponent(), "Spawn Point");
    EXPECT_NE(spawner.dlog.name.find("BotsSpawner"), std::string::npos);
    EXPECT_NE(spawner.dlog.name.find("Spawn Point"), std::string::npos);
    DLog::DPrintAutoColor("spawned", Color::Green(), spawner.dlog);

    // This value was never registered with a component and has no type name. The automatic print
    // therefore writes a red notice first and then the text with an empty prefix, ":x".
    DLogValue manual("Manual", true);
    DLog::DPrintAuto("x", "blue", manual);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"<color=green>BotsSpawner:spawned</color>",
                                                       "<color=red>This component isn't auto</color>",
                                                       "<color=blue>:x</color>"}));
}

TEST_F(ComponentLog, ColourValuesMapToNamesWithBlackForTheRest) {
    EXPECT_EQ(DLog::ColorName(Color::Black()), "black");
    EXPECT_EQ(DLog::ColorName(Color::Yellow()), "yellow");
    EXPECT_EQ(DLog::ColorName(Color::Red()), "red");
    EXPECT_EQ(DLog::ColorName(Color::Green()), "green");
    EXPECT_EQ(DLog::ColorName(Color::Blue()), "blue");
    // Grey has no name in this mapping, and neither has a free mixture such as the orange below;
    // both fall back to black.
    EXPECT_EQ(DLog::ColorName(Color::Grey()), "black");
    EXPECT_EQ(DLog::ColorName(Color{1.0f, 0.5f, 0.0f}), "black");
    LogCapture capture;
    // Without a DLogValue the line is printed unconditionally and without a type prefix.
    DLog::DPrintAutoColor("t", Color::White());
    EXPECT_EQ(capture.lines, std::vector<std::string>{"<color=black>t</color>"});
}

TEST_F(ComponentLog, InitializationCheckReportsSuccessOrFailure) {
    LogCapture capture;
    int thing = 0;
    DLog::DCheckInitialization(&thing, "Pool", true);
    DLog::DCheckInitialization(static_cast<int*>(nullptr), "Pool", true);
    // The last argument is the switch, so this valid pointer prints nothing and only two lines are
    // expected.
    DLog::DCheckInitialization(&thing, "Pool", false);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"<color=grey>Pool initialization success</color>",
                                                       "<color=red>Pool initialization failed</color>"}));
}

TEST_F(ComponentLog, RegisteringTwiceKeepsOneEntry) {
    auto object = engine::CreateGameObject("Bots");
    Spawner& spawner = object->AddComponent<Spawner>();
    // Awake has already registered this value; neither another automatic nor a manual registration
    // may add a second entry.
    spawner.dlog.RegisterAuto(spawner);
    spawner.dlog.Register("again");
    EXPECT_EQ(std::count(DLog::ScriptsToDebug().begin(), DLog::ScriptsToDebug().end(), &spawner.dlog), 1);

    DLogValue manual;
    manual.Register("Save");
    manual.Register("Other");
    // The first registration decides the name; the later "Other" is ignored.
    EXPECT_EQ(manual.name, "Save");
    EXPECT_EQ(std::count(DLog::ScriptsToDebug().begin(), DLog::ScriptsToDebug().end(), &manual), 1);
}

TEST_F(ComponentLog, EntriesOfDestroyedOwnersGoWithinASecond) {
    // The placed DLog component does the periodic clean-up, so it must exist before frames are
    // run.
    engine::CreateGameObject("DLog")->AddComponent<DLog>();
    auto owner = engine::CreateGameObject("Owner");
    auto value = std::make_unique<DLogValue>("Detached", false); // outlives its component
    // The value is tied to the new component but is not a member of it, so it survives the owner
    // and its entry can become stale.
    value->RegisterAuto(owner->AddComponent<Spawner>());
    DLogValue manual("Manual", false);
    manual.Register("Manual");
    ASSERT_TRUE(Listed(*value));

    engine::Destroy(owner);
    driver.RunFrames(1);
    EXPECT_TRUE(Listed(*value)); // the clean-up runs once a second
    driver.RunSeconds(1.1);
    EXPECT_FALSE(Listed(*value));
    EXPECT_TRUE(Listed(manual)); // manual entries stay

    DLogValue* raw = value.get();
    // The clean-up has removed the value, so it is registered again to show that its destructor
    // takes it off the list. raw serves only as an address to search for.
    value->Register("back");
    value.reset(); // a destroyed value never lingers in the list
    EXPECT_EQ(std::count(DLog::ScriptsToDebug().begin(), DLog::ScriptsToDebug().end(), raw), 0);
}
