/*
 * Feeds hand-built SDL events through SdlInputSource and InputState and checks what a game would
 * read from them. The fixture's builders fill in one SDL_Event, Push puts it on SDL's own queue,
 * and Frame polls the source into a vector, begins a new frame of the state and applies the vector
 * to it. Source and state live as long as one test, so held keys, fingers and the window size
 * carry over between its frames. SDL's queue is shared by the whole process and has to be emptied
 * between tests. Whatever is pushed before a call to Frame counts as one frame.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/input/InputState.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Pushes synthetic events into SDL's queue (no window, no video) and polls them back.
class SdlInputSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    // The queue outlives each test, so events left unread by the last one would otherwise turn up
    // in this test's first frame.
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so comparing with 1 catches both. SDL copies the event, which makes the
    // address of the parameter good enough.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The keycode in keysym.sym stays 0, so a source that went by the keyboard layout instead of
    // the scancode would not find these keys.
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    static SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.which = which;
        return e;
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports touches, so the source needs
    // a window size to turn them into pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // Polls one frame into a fresh frame of the state.
    const InputState& Frame() {
        std::vector<InputEvent> events;
        source_.Poll({}, events);
        // The new frame begins before the events are applied, so presses and releases read
        // afterwards belong to this poll. The result refers to the one state_, so a reference kept
        // from an earlier call shows the newest frame.
        state_.BeginFrame();
        for (const auto& e : events)
            state_.Apply(e);
        return state_;
    }

    SdlInputSource source_;
    InputState state_;
};

TEST_F(SdlInputSourceTest, KeysAreReadByPhysicalKey) {
    struct Case {
        SDL_Scancode scancode;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_0, Key::Digit0},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_TAB, Key::Tab},
    };
    for (const Case& c : cases) {
        Push(KeyEvent(SDL_KEYDOWN, c.scancode));
        EXPECT_TRUE(Frame().GetKeyDown(c.key)) << SDL_GetScancodeName(c.scancode);
        // A repeat is a second KEYDOWN without a KEYUP in between. It must not look like a new
        // press.
        Push(KeyEvent(SDL_KEYDOWN, c.scancode, true));
        const InputState& held = Frame();
        EXPECT_FALSE(held.GetKeyDown(c.key));
        EXPECT_TRUE(held.GetKeyRepeat(c.key));
        // The release also leaves the key up for the next case, which matters where neighbours
        // share a Key, as RETURN and KP_ENTER do.
        Push(KeyEvent(SDL_KEYUP, c.scancode));
        EXPECT_TRUE(Frame().GetKeyUp(c.key)) << SDL_GetScancodeName(c.scancode);
    }
    // Keys the game has no name for are dropped.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MUTE));
    EXPECT_FALSE(Frame().AnyKeyDown());
}

TEST_F(SdlInputSourceTest, MouseButtonsMotionAndWheel) {
    Push(Motion(100, 50, 3, -2));
    Push(Motion(110, 40, 10, -10));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 110, 40));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-step and the precise value differ on purpose: the -1.5 expected below can come
    // only from preciseY, with its sign turned by FLIPPED.
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    const InputState& s = Frame();
    EXPECT_EQ(s.MousePosition(), glm::vec2(110, 40));
    // Position takes the last motion of the frame, while the delta adds them up: 3 + 10 = 13 and
    // -2 - 10 = -12.
    EXPECT_EQ(s.MouseDelta(), glm::vec2(13, -12));
    EXPECT_TRUE(s.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(s.MouseWheel(), glm::vec2(0, -1.5f));
    ASSERT_NE(s.FindPointer(kMousePointerId), nullptr);
    EXPECT_EQ(s.FindPointer(kMousePointerId)->position, glm::vec2(110, 40));
}

TEST_F(SdlInputSourceTest, FingersArePlacedInWindowPixelsAndTrackedApart) {
    source_.SetWindowSize({1000, 500});
    Push(Finger(SDL_FINGERDOWN, 41, 0.1f, 0.8f));
    Push(Finger(SDL_FINGERDOWN, 42, 0.9f, 0.5f));
    const InputState& down = Frame();
    EXPECT_EQ(down.WindowSize(), glm::ivec2(1000, 500)); // the size the app gave is reported
    ASSERT_EQ(down.Pointers().size(), 2u);
    // SDL's finger ids 41 and 42 become pointers 0 and 1 in the order they touched down. The place
    // is the fraction times the window size: 0.1 * 1000 = 100 and 0.8 * 500 = 400.
    EXPECT_EQ(down.FindPointer(0)->position, glm::vec2(100, 400));
    EXPECT_EQ(down.FindPointer(1)->position, glm::vec2(900, 250));

    Push(Finger(SDL_FINGERMOTION, 42, 0.8f, 0.5f));
    Push(Finger(SDL_FINGERUP, 41, 0.1f, 0.8f));
    const InputState& next = Frame();
    // A lifted finger can still be found in the frame in which it lifts, so a game can react to
    // the Up phase.
    EXPECT_EQ(next.FindPointer(0)->phase, PointerPhase::Up);
    EXPECT_EQ(next.FindPointer(1)->phase, PointerPhase::Moved);
    // 0.8 * 1000 - 0.9 * 1000 = -100, compared with a tolerance because neither fraction is exact
    // in a float.
    EXPECT_NEAR(next.FindPointer(1)->delta.x, -100.0f, 1e-3f);
}

TEST_F(SdlInputSourceTest, EventsSdlMadeUpFromOtherDevicesAreDropped) {
    source_.SetWindowSize({1000, 500});
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL's mouse emulation of that finger:
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID));
    Push(Motion(500, 250, 0, 0, SDL_TOUCH_MOUSEID));
    // and a touch made up from a real mouse:
    Push(Finger(SDL_FINGERDOWN, 0, 0.2f, 0.2f, SDL_MOUSE_TOUCHID));
    const InputState& s = Frame();
    // Of the four events only the real finger may count. Otherwise one tap would be both a touch
    // and a left click.
    EXPECT_EQ(s.Pointers().size(), 1u);
    EXPECT_FALSE(s.FindPointer(kMousePointerId));
    EXPECT_FALSE(s.GetMouseButton(MouseButton::Left));
}

TEST_F(SdlInputSourceTest, TextQuitAndWindowEvents) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ник");
    // The queue holds a copy, so the same variable can be filled again for the second text.
    Push(text);
    // A full buffer with no terminating NUL is read up to its end and no further.
    std::memset(text.text.text, 'z', sizeof(text.text.text));
    Push(text);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 640;
    resize.window.data2 = 360;
    Push(resize);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    const InputState& s = Frame();
    // The texts of one frame are joined in the order they came.
    EXPECT_EQ(s.Text(), "ник" + std::string(sizeof(text.text.text), 'z'));
    EXPECT_EQ(s.WindowResized(), glm::ivec2(640, 360));
    EXPECT_FALSE(s.HasFocus());
    EXPECT_TRUE(s.QuitRequested());

    // The resize taught the source the window size used for later touches.
    // (A size set by the app is reported once too, as SDL says nothing of the first size.)
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // This test never calls SetWindowSize, so the 640 by 360 can come only from the resize: half
    // of each is 320 and 180.
    EXPECT_EQ(Frame().FindPointer(0)->position, glm::vec2(320, 180));
}

TEST_F(SdlInputSourceTest, GamepadButtonsAndAxes) {
    const auto button = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    const auto axis = [](Uint8 a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = value;
        return e;
    };
    Push(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Push(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Push(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_TOUCHPAD)); // no name for it: dropped
    // A Sint16 reaches further down than up, yet both ends must give exactly -1 and 1. Dividing by
    // 32767 alone would make -32768 come out just below -1.
    Push(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Push(axis(SDL_CONTROLLER_AXIS_RIGHTY, 16384));
    Push(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    const InputState& s = Frame();
    EXPECT_TRUE(s.GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(s.GetGamepadButton(GamepadButton::DpadLeft));
    EXPECT_EQ(s.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_NEAR(s.GetGamepadAxis(GamepadAxis::RightY), 0.5f, 1e-3f);
    EXPECT_EQ(s.GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    Push(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    const InputState& next = Frame();
    EXPECT_TRUE(next.GetGamepadButtonUp(GamepadButton::South));
    EXPECT_FALSE(next.GetGamepadButton(GamepadButton::South));
    // The d-pad button got no event in this frame and must stay held.
    EXPECT_TRUE(next.GetGamepadButton(GamepadButton::DpadLeft));
}

TEST_F(SdlInputSourceTest, GamepadsThatCannotBeOpenedAreIgnored) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Starting the subsystem can queue added events for pads plugged into the machine, and a real
    // pad would spoil the count of 0 below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // SDL uses this field in two ways: a device index when a pad is added, an instance id when it
    // is removed.
    added.cdevice.which = 57; // no such device
    Push(added);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345; // never opened
    Push(removed);
    EXPECT_EQ(Frame().GamepadsConnected(), 0);
    EXPECT_FALSE(source_.Rumble(1.0f, 1.0f, 100));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(SdlInputSourceTest, RawEventsReachTheObserver) {
    int seen = 0;
    // The lambda holds a reference to a local, so the source must not be polled once the test body
    // has ended.
    source_.SetRawEventObserver([&](const SDL_Event&) { ++seen; });
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MUTE)); // even the ones the game drops
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    Frame();
    EXPECT_EQ(seen, 2);
}

} // namespace
} // namespace engine
