/*
 * Checks the reference types that store an object's name and bind to that object, or to a
 * component on it, when loaded. The References fixture builds one scene with a target for each
 * type, plus a collector, without which a load binds nothing and logs a warning. A test sets
 * m_nameOfObject, calls one of the load methods, and then compares the result with the pointers
 * the fixture kept. The remaining tests cover unset references, searches limited to a root or
 * parent, and the shortcuts that act on the bound widget.
 */
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/binding/AnimatorString.h"
#include "game/binding/ButtonString.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/GameObjectString.h"
#include "game/binding/ImageString.h"
#include "game/binding/InputFieldString.h"
#include "game/binding/MonoString.h"
#include "game/binding/ScriptString.h"
#include "game/binding/SliderString.h"
#include "game/binding/TextString.h"
#include "game/binding/TmpTextString.h"
#include "game/binding/ToggleString.h"
#include "tests/game/Util/LogCapture.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Two empty scripts of distinct types, enough to tell which component a script reference has
// picked.
class Mover : public engine::Component {};
class Shooter : public engine::Component {};

class References : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = Make("Canvas");
        play = Make("Play", canvas);
        play->AddComponent<engine::RectTransform>();
        button = &play->AddComponent<engine::Button>();
        bar = &Make("Bar", canvas)->AddComponent<engine::UiImage>();
        actor = Make("Actor");
        // Added before the scripts on purpose for the MonoString test: a reference that took the
        // first component of any kind would end up with this one.
        actor->AddComponent<engine::RectTransform>();
        // Mover has to be added before Shooter, because the tests expect an untyped script
        // reference to bind the first script on the object.
        mover = &actor->AddComponent<Mover>();
        shooter = &actor->AddComponent<Shooter>();
        animator = &actor->AddComponent<engine::Animator>();
        label = &Make("Label", canvas)->AddComponent<engine::Text>();
        toggle = &Make("Sound", canvas)->AddComponent<engine::Toggle>();
        slider = &Make("Volume", canvas)->AddComponent<engine::Slider>();
        nick = &Make("Nick", canvas)->AddComponent<engine::InputField>();
        collector = &Make("Services")->AddComponent<game::CollectorScript>();
        // Debug output is on for every test here, including the one that expects an empty name to
        // log nothing.
        collector->dlog.debug = true;
    }

    GameObject* Make(std::string name, GameObject* parent = nullptr) {
        return engine::CreateGameObject(std::move(name),
                                        parent != nullptr ? &parent->GetTransform() : nullptr)
            .Get();
    }

    // The scene lives in this engine; the pointers below only observe objects and components
    // created in SetUp.
    engine::Engine engine;
    GameObject* play = nullptr;
    engine::Button* button = nullptr;
    engine::UiImage* bar = nullptr;
    engine::Text* label = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::InputField* nick = nullptr;
    GameObject* actor = nullptr;
    Mover* mover = nullptr;
    Shooter* shooter = nullptr;
    engine::Animator* animator = nullptr;
    game::CollectorScript* collector = nullptr;
};

// Every reference type goes through the same four operations.
template <class R> void ExpectNameRoundTrip(const std::string& name, GameObject* expected) {
    R reference;
    reference.m_nameOfObject = name;
    reference.LoadByName();
    EXPECT_EQ(reference.ReferencedObject(), expected) << name;
    // With the name cleared, SaveName can get it back only from the bound object. Otherwise the
    // old text would make the last check pass even if nothing was saved.
    reference.m_nameOfObject.clear();
    reference.SaveName();
    EXPECT_EQ(reference.m_nameOfObject, name);
}

} // namespace

TEST_F(References, EveryKindBindsByNameAndSavesItsName) {
    ExpectNameRoundTrip<game::GameObjectString>("Play", play);
    ExpectNameRoundTrip<game::ButtonString>("Play", play);
    ExpectNameRoundTrip<game::ImageString>("Bar", &bar->GetGameObject());
    ExpectNameRoundTrip<game::TextString>("Label", &label->GetGameObject());
    // Both text reference types bind to the same engine::Text component, so they share one target
    // object.
    ExpectNameRoundTrip<game::TmpTextString>("Label", &label->GetGameObject());
    ExpectNameRoundTrip<game::ToggleString>("Sound", &toggle->GetGameObject());
    ExpectNameRoundTrip<game::SliderString>("Volume", &slider->GetGameObject());
    ExpectNameRoundTrip<game::InputFieldString>("Nick", &nick->GetGameObject());
    // The three references to Actor are compared by object only, so this does not show which
    // component each one holds; the script test below checks that for Mover and Shooter.
    ExpectNameRoundTrip<game::AnimatorString>("Actor", actor);
    ExpectNameRoundTrip<game::MonoString>("Actor", actor);
    ExpectNameRoundTrip<game::ScriptString<Shooter>>("Actor", actor);
}

TEST_F(References, AnEmptyNameLoadsNothingAndSaysNothing) {
    utiltest::LogCapture log;
    game::ButtonString reference;
    reference.LoadByName();
    // Canvas does exist, so it is the empty name and not a missing scope that stops these two
    // loads.
    reference.LoadByRootChildName("Canvas");
    reference.LoadByParentChildName("Canvas");
    EXPECT_FALSE(reference.Value);
    EXPECT_TRUE(log.lines.empty());
}

// The reference is never loaded, so it has no object to take a name from. Overwriting the text
// with an empty name here would lose what was authored.
TEST_F(References, SaveNameKeepsAnAuthoredNameWhileUnset) {
    game::ImageString reference{"Bar"};
    reference.SaveName();
    EXPECT_EQ(reference.m_nameOfObject, "Bar");
}

TEST_F(References, ScopedLoadsFindTheObjectUnderTheirRootOrParent) {
    game::ButtonString underRoot{"Play"};
    // Play exists elsewhere in the scene, so the null result shows that a scoped load does not
    // fall back to a search of the whole scene. The same reference then loads under Canvas, so a
    // failed attempt does not block a later one.
    underRoot.LoadByRootChildName("Nowhere");
    EXPECT_EQ(underRoot.Get(), nullptr);
    underRoot.LoadByRootChildName("Canvas");
    EXPECT_EQ(underRoot.Get(), button);

    game::GameObjectString underParent{"Bar"};
    underParent.LoadByParentChildName("Canvas");
    EXPECT_EQ(underParent.gameObject(), &bar->GetGameObject());
}

TEST_F(References, ScriptsAreTheObjectsBehavioursAndTypedOnesPickTheirType) {
    game::MonoString mono{"Actor"};
    mono.LoadByName();
    EXPECT_EQ(mono.Value<Mover>(), mover); // the first script, not the RectTransform
    // The reference holds one script, the Mover, and asking for another type gives null even
    // though a Shooter sits on the same object.
    EXPECT_EQ(mono.Value<Shooter>(), nullptr);

    // The typed reference takes only the name from the MonoString, which was never loaded; its own
    // load then passes over the Mover to reach the Shooter.
    game::ScriptString<Shooter> typed{game::MonoString{"Actor"}};
    typed.LoadByName();
    EXPECT_EQ(typed.Value(), shooter);
    game::ScriptString<Shooter> copied{mono};
    EXPECT_EQ(copied.Value(), nullptr); // it holds the Mover it was made from
    EXPECT_EQ(copied.m_nameOfObject, "Actor");
}

TEST_F(References, WidgetShortcutsActOnTheBoundWidgetAndAreSafeWhileUnset) {
    game::ButtonString unset;
    // An unset reference hands out a null event, so callers have to check it before adding a
    // listener.
    EXPECT_EQ(unset.onClick(), nullptr);
    unset.SetActive(false); // nothing to do

    // The trailing underscore keeps this local from hiding the fixture's play object, which is
    // checked further down.
    game::ButtonString play_{"Play"};
    play_.LoadByName();
    int clicks = 0;
    ASSERT_NE(play_.onClick(), nullptr);
    play_.onClick()->AddListener([&] { ++clicks; });
    // Pressing the widget itself, not the reference, shows that the listener was added to the
    // button's own event.
    button->Press();
    EXPECT_EQ(clicks, 1);
    play_.SetActive(false);
    EXPECT_FALSE(play->ActiveSelf());

    game::ImageString fill{"Bar"};
    fill.LoadByName();
    fill.setFillAmount(0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    // Reading through an unset reference gives a neutral value instead of failing: 0 for the fill
    // amount, an empty string for the text.
    EXPECT_FLOAT_EQ(game::ImageString{}.fillAmount(), 0.0f);

    game::TextString text{"Label"};
    text.LoadByName();
    text.setText("Ready");
    EXPECT_EQ(label->text, "Ready");
    EXPECT_EQ(game::TextString{}.text(), "");

    game::ToggleString sound{"Sound"};
    sound.LoadByName();
    bool heard = false;
    // The listener is added before the change, since it has to hear the event that setIsOn raises.
    sound.onValueChanged()->AddListener([&](bool on) { heard = on; });
    sound.setIsOn(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(heard);

    game::SliderString volume{"Volume"};
    volume.LoadByName();
    volume.setValue(5.0f); // clamped by the slider
    // Compared with the slider's maxValue and not with 5, because the value is limited when it is
    // set.
    EXPECT_FLOAT_EQ(volume.value(), slider->maxValue);
    EXPECT_EQ(game::SliderString{}.onValueChanged(), nullptr);
}

TEST_F(References, WithoutACollectorLoadingWarnsAndLeavesTheReference) {
    engine::Destroy(collector->GetGameObject());
    // Carries out the pending destruction now, so that the load below runs with no collector. The
    // fixture's collector pointer must not be used after this.
    engine.FlushDestroyed();
    // Started after the teardown, so the captured lines come from the load alone.
    utiltest::LogCapture log;
    game::ButtonString reference{"Play"};
    reference.LoadByName();
    EXPECT_FALSE(reference.Value);
    EXPECT_TRUE(log.Contains("no CollectorScript"));
}
