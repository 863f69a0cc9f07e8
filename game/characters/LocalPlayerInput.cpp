/*
 * Each frame Update turns the state of the devices into the character's movement and rotation
 * inputs and its action calls. Input kind, hit feedback, scoreboard and pause come first; with a
 * panel or the chat open it stops there, otherwise walking, looking, Actions and the chat key
 * follow in that order. The private members carry what a frame must know of the one before, and
 * LateUpdate stores the chat's state only after Update has used the older value.
 */
#include "game/characters/LocalPlayerInput.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Util/Vibration.h"
#include "game/characters/InputMode.h"
#include "game/characters/LookInput.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomSceneManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

// A function-local static, so the hooks exist from the first use, whichever caller comes first.
LocalPlayerInput::HudHooks& HookStore() {
    static LocalPlayerInput::HudHooks hooks;
    return hooks;
}

glm::vec2 KeyboardMove() {
    glm::vec2 move{0.0f};
    if (Input::GetKey(Key::W) || Input::GetKey(Key::UpArrow))
        move.y += 1.0f;
    if (Input::GetKey(Key::S) || Input::GetKey(Key::DownArrow))
        move.y -= 1.0f;
    if (Input::GetKey(Key::D) || Input::GetKey(Key::RightArrow))
        move.x += 1.0f;
    if (Input::GetKey(Key::A) || Input::GetKey(Key::LeftArrow))
        move.x -= 1.0f;
    return move;
}

glm::vec2 Stick(GamepadAxis x, GamepadAxis y) {
    return {Input::GetGamepadAxis(x), Input::GetGamepadAxis(y)};
}

} // namespace

void LocalPlayerInput::SetHudHooks(HudHooks hooks) {
    HookStore() = std::move(hooks);
}

const LocalPlayerInput::HudHooks& LocalPlayerInput::Hooks() {
    return HookStore();
}

glm::vec2 LocalPlayerInput::DeadZoned(glm::vec2 stick) {
    // A NaN or infinite reading would otherwise spread into the movement and the view.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y))
        return glm::vec2(0.0f);
    const float length = glm::length(stick);
    if (length <= kStickDeadZone)
        return glm::vec2(0.0f);
    // Rescaled so that motion starts from 0 at the edge of the zone instead of jumping: a tilt of
    // 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return stick / length * scaled;
}

float LocalPlayerInput::MouseDegreesPerPixel() const {
    // At 0.15 degrees per pixel, a sensitivity setting of 0.5 against the default 0.25 gives 0.3.
    return mouseSensitivity * LookInput::Sensitivity() / LookInput::kDefaultSensitivity;
}

void LocalPlayerInput::Update() {
    // The component works only on the object that also carries the player character.
    auto* character = GetGameObject().GetComponent<PlayerCharacterEntity>();
    if (character == nullptr)
        return;
    InputMode::Refresh();
    m_hadInput = false;
    // Runs before the early returns below, so a hit is felt while a menu is open too.
    FeelHits(*character);

    MatchHud* hud = MatchHud::Current();
    // The scoreboard and the pause work over menus too.
    if (const auto& show = Hooks().showScoreboard)
        show(Input::GetKey(Key::Tab) || Input::GetGamepadButton(GamepadButton::Back));
    if (Input::GetGamepadButtonDown(GamepadButton::Start) && hud != nullptr) {
        hud->ShowPauseMenu();
        return;
    }
    const bool chatOpen = hud != nullptr && hud->IsChatEnable();
    if ((hud != nullptr && hud->IsPanelOpen()) || chatOpen) {
        character->MovementInput() = glm::vec2(0.0f);
        // The movement was just zeroed, so no closing zero is owed once the menu is gone.
        m_keysMoving = false;
        // Tracked here as well, so a trigger pulled in the menu and still held when it closes is
        // not taken for a new pull.
        m_aimTriggerHeld = Input::GetGamepadAxis(GamepadAxis::LeftTrigger) >= kTriggerPressed;
        return;
    }

    // Walking: the keyboard and the left stick; the touch stick sets the same input by itself,
    // so it is left alone while neither is used.
    glm::vec2 move = KeyboardMove();
    const glm::vec2 left = DeadZoned(Stick(GamepadAxis::LeftX, GamepadAxis::LeftY));
    move += glm::vec2(left.x, -left.y); // the stick's y grows downwards
    // W and D together give (1, 1), about 1.41 long; without this, diagonal walking would be
    // faster. Shorter stick tilts keep their length.
    if (glm::length(move) > 1.0f)
        move = glm::normalize(move);
    const bool moving = move != glm::vec2(0.0f);
    // The frame after release still writes once, with zero, which stops the character; from then
    // on the touch stick's value is left alone.
    if (moving || m_keysMoving)
        character->MovementInput() = move;
    m_keysMoving = moving;

    const float dt = engine::Time::Get().DeltaTime();
    // Mouse motion is already the amount for this frame, while the stick is a rate and needs the
    // frame time.
    const glm::vec2 look =
        LookInput::FromMouse(Input::MouseDelta(), mouseSensitivity) +
        LookInput::FromStick(DeadZoned(Stick(GamepadAxis::RightX, GamepadAxis::RightY)), dt, padLookSpeed);
    character->RotationInput() += look;
    m_hadInput = moving || look != glm::vec2(0.0f);
    if (m_hadInput)
        if (RoomSceneManager* room = RoomSceneManager::Existing())
            room->ResetAfkTimer();

    Actions(*character);

    // The chat: T, or Return when the chat was closed as this frame began (the match's own
    // Return sends an open chat's line; this one must not open it again in the same frame).
    const bool chatKey = Input::GetKeyDown(Key::T) || Input::GetKeyDown(Key::Return);
    // The flag still holds the previous frame's state, so the Return that closed the chat in this
    // frame is ignored here.
    if (chatKey && !m_chatOpenLastFrame)
        if (const auto& open = Hooks().openChat)
            open();
}

void LocalPlayerInput::Actions(PlayerCharacterEntity& character) {
    // The actions reset the idle clock themselves.
    bool acted = false;
    // Passes the press through and remembers that there was one, so every action also feeds
    // HadInput.
    auto act = [&acted](bool pressed) {
        acted = acted || pressed;
        return pressed;
    };
    if (act(Input::GetKeyDown(Key::Space) || Input::GetGamepadButtonDown(GamepadButton::South)))
        character.OnClickJump();
    const bool aimTrigger = Input::GetGamepadAxis(GamepadAxis::LeftTrigger) >= kTriggerPressed;
    // The trigger is an analogue axis with no press event, so the pull is found by comparing with
    // the last frame.
    const bool aimPulled = aimTrigger && !m_aimTriggerHeld;
    m_aimTriggerHeld = aimTrigger;
    if (act(Input::GetMouseButtonDown(engine::MouseButton::Right) || aimPulled))
        character.OnClickAim();
    if (act(Input::GetKeyDown(Key::R) || Input::GetGamepadButtonDown(GamepadButton::West)))
        character.OnClickReload();
    if (act(Input::GetKeyDown(Key::G) || Input::GetGamepadButtonDown(GamepadButton::North)))
        character.OnClickThrowGrenade();
    static constexpr std::array<Key, 5> kSlots{Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                                               Key::Digit5};
    // Several digits pressed in one frame are all passed on, the highest slot last.
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
        if (act(Input::GetKeyDown(kSlots[slot])))
            character.CallSelectWeapon(static_cast<int>(slot));
    const float wheel = Input::MouseWheel().y;
    if (act(wheel > 0.0f || Input::GetGamepadButtonDown(GamepadButton::RightShoulder)))
        character.SelectNextWeapon();
    else if (act(wheel < 0.0f || Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)))
        character.SelectPrevWeapon();
    // Reads the held state, unlike the presses above, so the attack is called on every frame the
    // button or trigger stays down.
    if (act(Input::GetMouseButton(engine::MouseButton::Left) ||
            Input::GetGamepadAxis(GamepadAxis::RightTrigger) >= kTriggerPressed))
        character.OnClickAttack();
    m_hadInput = m_hadInput || acted;
}

void LocalPlayerInput::FeelHits(const PlayerCharacterEntity& character) {
    // The starting -1 makes the first frame only record the vitals. A gain in health or armour is
    // no hit, but a loss in either one is.
    const bool hit = m_lastHealth >= 0 && (character.health < m_lastHealth || character.armor < m_lastArmor);
    m_lastHealth = character.health;
    m_lastArmor = character.armor;
    if (hit && SettingsManager::GetVibration())
        Vibration::VibratePeek();
}

void LocalPlayerInput::LateUpdate() {
    MatchHud* hud = MatchHud::Current();
    // Taken at the end of the frame, for the next Update.
    m_chatOpenLastFrame = hud != nullptr && hud->IsChatEnable();
}

void LocalPlayerInput::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("mouseSensitivity", mouseSensitivity);
    visitor.Field("padLookSpeed", padLookSpeed);
}

QUARRION_REGISTER_COMPONENT(LocalPlayerInput);

} // namespace game
