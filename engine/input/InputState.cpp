/*
 * Folds events into the frame's state. Apply sends each event to the code for its type, and
 * BeginFrame clears what belongs to one frame while keeping what is held. Keys and buttons change
 * only on a real transition, tested against their held set, so a stray release does nothing. Mouse
 * buttons and touches both go through PointerDown, PointerMoved and PointerUp, which keep
 * pointers_ current and append to pointerEvents_. Lifted pointers stay listed until the next
 * BeginFrame, so state is read after the last Apply and before that call.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kChannel = "input";

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Length of the well-formed UTF-8 sequence starting at text[i], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int codepoint = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. That
    // is why the overlong test below covers just lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codepoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codepoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codepoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits. For C3 A9 the lead gives 3, and 3 * 64 + 41 = 233,
        // which is U+00E9.
        codepoint = (codepoint << 6) | (byte(i + k) & 0x3Fu);
    }
    // The bit patterns alone still admit bad values: E0 80 80 decodes to 0, which fits in one
    // byte, and ED A0 80 decodes to the surrogate 0xD800.
    const bool overlong = (length == 3 && codepoint < 0x800) || (length == 4 && codepoint < 0x10000);
    const bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
    if (overlong || surrogate || codepoint > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

// Held sets, axes, mouse position, window size, focus and a pending quit request carry over to the
// new frame.
void InputState::BeginFrame() {
    keysPressed_.reset();
    keysReleased_.reset();
    keysRepeated_.reset();
    buttonsPressed_.reset();
    buttonsReleased_.reset();
    padPressed_.reset();
    padReleased_.reset();
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = glm::vec2(0.0f);
    pointerEvents_.clear();
    // Pointers lifted last frame go first, because the next line drops each finger whose pointer
    // can no longer be found. Swapped, those finger entries would linger for another frame.
    std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Up; });
    std::erase_if(fingers_, [this](const Finger& f) { return FindPointer(f.id) == nullptr; });
    for (Pointer& p : pointers_) {
        p.phase = PointerPhase::Stationary;
        p.delta = glm::vec2(0.0f);
    }
    text_.clear();
    resized_.reset();
}

void InputState::Apply(const InputEvent& event) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, KeyEvent>) {
                OnKey(e);
            } else if constexpr (std::is_same_v<T, MouseButtonEvent>) {
                OnMouseButton(e);
            } else if constexpr (std::is_same_v<T, MouseMotionEvent>) {
                OnMouseMotion(e);
            } else if constexpr (std::is_same_v<T, MouseWheelEvent>) {
                // Several wheel events in one frame add up. A non-finite one is skipped, as it
                // would spoil the whole sum.
                if (Finite(e.scroll))
                    wheel_ += e.scroll;
            } else if constexpr (std::is_same_v<T, TouchEvent>) {
                OnTouch(e);
            } else if constexpr (std::is_same_v<T, TextEvent>) {
                OnText(e.text);
            } else if constexpr (std::is_same_v<T, QuitEvent>) {
                quitRequested_ = true;
            } else if constexpr (std::is_same_v<T, WindowResizeEvent>) {
                // A size with a zero or negative side leaves the last good size in place. With
                // several resizes in one frame the last one wins.
                if (e.size.x > 0 && e.size.y > 0) {
                    windowSize_ = e.size;
                    resized_ = e.size;
                }
            } else if constexpr (std::is_same_v<T, FocusEvent>) {
                OnFocus(e.focused);
            } else if constexpr (std::is_same_v<T, GamepadButtonEvent>) {
                OnGamepadButton(e);
            } else if constexpr (std::is_same_v<T, GamepadAxisEvent>) {
                OnGamepadAxis(e);
            } else if constexpr (std::is_same_v<T, GamepadConnectionEvent>) {
                gamepads_ = std::max(0, e.connected);
                // Held buttons are lifted only when no pad remains, since the state does not
                // record which pad holds what. They are copied to the released set before being
                // cleared, or the release would be lost.
                if (gamepads_ == 0) {
                    padReleased_ |= padHeld_;
                    padHeld_.reset();
                    padAxes_.fill(0.0f);
                }
            }
        },
        event);
}

void InputState::OnKey(const KeyEvent& e) {
    if (!IsValidKey(e.key))
        return;
    const auto index = static_cast<std::size_t>(e.key);
    // A first press also sets the repeat bit, so GetKeyRepeat answers for the press and the
    // repeats alike. A second down without `repeat` changes nothing.
    if (e.down) {
        if (!keysHeld_.test(index)) {
            keysHeld_.set(index);
            keysPressed_.set(index);
            keysRepeated_.set(index);
        } else if (e.repeat) {
            keysRepeated_.set(index);
        }
    } else if (keysHeld_.test(index)) {
        keysHeld_.reset(index);
        keysReleased_.set(index);
    }
}

void InputState::OnMouseButton(const MouseButtonEvent& e) {
    if (!IsValidMouseButton(e.button) || !Finite(e.position))
        return;
    const auto index = static_cast<std::size_t>(e.button);
    // The position is taken even when the button change below turns out to be a duplicate.
    mousePosition_ = e.position;
    if (e.down == buttonsHeld_.test(index))
        return; // a repeated down or an up without a down
    // Read before the bit changes, because the first button down starts the mouse pointer and the
    // last one up lifts it. Left down, right down, left up, right up gives one pointer, pressed at
    // the first event and lifted at the fourth.
    const bool wasHeld = buttonsHeld_.any();
    buttonsHeld_.set(index, e.down);
    (e.down ? buttonsPressed_ : buttonsReleased_).set(index);
    if (e.down && !wasHeld)
        PointerDown(kMousePointerId, e.position);
    else if (!e.down && buttonsHeld_.none())
        PointerUp(kMousePointerId, e.position);
}

void InputState::OnMouseMotion(const MouseMotionEvent& e) {
    if (!Finite(e.position) || !Finite(e.delta))
        return;
    mousePosition_ = e.position;
    mouseDelta_ += e.delta;
    // With no button held there is no mouse pointer to move, so only the position and summed
    // motion change.
    if (buttonsHeld_.any())
        PointerMoved(kMousePointerId, e.position);
}

void InputState::OnTouch(const TouchEvent& e) {
    if (!Finite(e.position))
        return;
    // Both device and finger number must match, as two devices may use the same number. Entries
    // lifted this frame are passed over, so a finger that returns at once is treated as a new one.
    auto finger = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.device == e.device && f.finger == e.finger && FindPointer(f.id) != nullptr &&
               FindPointer(f.id)->phase != PointerPhase::Up;
    });
    switch (e.phase) {
    case PointerPhase::Down:
        if (finger != fingers_.end()) {
            PointerMoved(finger->id, e.position); // a repeated down: the finger is already tracked
            return;
        }
        // Counts tracked fingers only; the mouse pointer does not use up a place.
        if (fingers_.size() >= kMaxPointers) {
            log::Debug(kChannel, "ignoring a finger beyond {}", kMaxPointers);
            return;
        }
        // The id is chosen before PointerDown lists it. A finger lifted and pressed again within a
        // frame gets a different id, because its old pointer is still listed.
        fingers_.push_back({e.device, e.finger, FreePointerId()});
        PointerDown(fingers_.back().id, e.position);
        break;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
        if (finger != fingers_.end())
            PointerMoved(finger->id, e.position);
        break;
    case PointerPhase::Up:
        if (finger != fingers_.end())
            PointerUp(finger->id, e.position);
        break;
    }
}

void InputState::OnText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        // Moving on by a single byte lets decoding pick up again at the next valid character.
        if (length == 0) {
            ++i; // drop a stray byte
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        // The limit is tested against the whole sequence, so a character is never cut in half:
        // with 4095 bytes stored, a two-byte one is left out.
        if (!control && text_.size() + length <= kMaxTextPerFrame)
            text_.append(text, i, length);
        i += length;
    }
}

void InputState::OnGamepadButton(const GamepadButtonEvent& e) {
    const auto index = static_cast<std::size_t>(e.button);
    // The range test must come first, because bitset::test throws on an index outside the set.
    if (index >= kGamepadButtonCount || e.down == padHeld_.test(index))
        return;
    padHeld_.set(index, e.down);
    (e.down ? padPressed_ : padReleased_).set(index);
}

void InputState::OnGamepadAxis(const GamepadAxisEvent& e) {
    const auto index = static_cast<std::size_t>(e.axis);
    if (index >= kGamepadAxisCount || !std::isfinite(e.value))
        return;
    const bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
    // Triggers stop at 0 and sticks at -1: a value of -0.2 is stored as 0 for a trigger and as
    // -0.2 for a stick.
    padAxes_[index] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
}

float InputState::GetGamepadAxis(GamepadAxis axis) const {
    const auto index = static_cast<std::size_t>(axis);
    return index < kGamepadAxisCount ? padAxes_[index] : 0.0f;
}

void InputState::OnFocus(bool focused) {
    focused_ = focused;
    if (focused)
        return;
    // Held bits join the released set before they are cleared, so readers see a release for
    // everything that was down. The real up events that may follow then find nothing held and are
    // ignored.
    keysReleased_ |= keysHeld_;
    keysHeld_.reset();
    buttonsReleased_ |= buttonsHeld_;
    buttonsHeld_.reset();
    padReleased_ |= padHeld_;
    padHeld_.reset();
    padAxes_.fill(0.0f);
    // Each pointer is lifted where it stands, so its final event has a zero delta. PointerUp
    // changes entries but never adds or removes them, which keeps this loop's index valid.
    for (std::size_t i = 0; i < pointers_.size(); ++i)
        PointerUp(pointers_[i].id, pointers_[i].position);
}

// The result points into pointers_, so it is good only until a pointer is added or removed.
const Pointer* InputState::FindPointer(PointerId id) const {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

// The cast is sound because this method is not const, so the pointers it reaches are not const
// either.
Pointer* InputState::FindPointerMutable(PointerId id) {
    return const_cast<Pointer*>(FindPointer(id));
}

// Returns the lowest free id: with 0 and 2 listed it gives 1. Pointers lifted this frame still
// occupy theirs.
PointerId InputState::FreePointerId() const {
    PointerId id = 0;
    while (FindPointer(id) != nullptr)
        ++id;
    return id;
}

void InputState::PointerDown(PointerId id, glm::vec2 position) {
    Pointer* p = FindPointerMutable(id);
    if (p == nullptr) {
        pointers_.push_back({});
        p = &pointers_.back();
    }
    // A pointer lifted and pressed again within one frame starts over.
    *p = Pointer{id, PointerPhase::Down, position, glm::vec2(0.0f), position};
    // The event list keeps what the overwritten entry loses, such as the lift that came before a
    // second press in the same frame.
    pointerEvents_.push_back({id, PointerPhase::Down, position, glm::vec2(0.0f)});
}

void InputState::PointerMoved(PointerId id, glm::vec2 position) {
    Pointer* p = FindPointerMutable(id);
    if (p == nullptr || p->phase == PointerPhase::Up)
        return;
    const glm::vec2 delta = position - p->position;
    p->position = position;
    // The entry sums the frame's motion while each event carries its own step: from x = 100 to 110
    // to 115 the events say 10 and 5, the entry 15.
    p->delta += delta;
    // A pointer pressed this frame stays Down even if it also moves, so its first frame can still
    // be recognised.
    if (p->phase == PointerPhase::Stationary)
        p->phase = PointerPhase::Moved;
    pointerEvents_.push_back({id, PointerPhase::Moved, position, delta});
}

// The entry is only marked here and removed by the next BeginFrame. Any last movement is included
// in the delta, and a second lift is ignored.
void InputState::PointerUp(PointerId id, glm::vec2 position) {
    Pointer* p = FindPointerMutable(id);
    if (p == nullptr || p->phase == PointerPhase::Up)
        return;
    const glm::vec2 delta = position - p->position;
    p->position = position;
    p->delta += delta;
    p->phase = PointerPhase::Up;
    pointerEvents_.push_back({id, PointerPhase::Up, position, delta});
}

} // namespace engine
