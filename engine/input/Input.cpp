/*
 * Gives input readers the current subsystem's state, or a default-constructed one without a
 * subsystem.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSubsystem.h"

namespace engine {

const InputState& Input::State() {
    static const InputState idle;
    const InputSubsystem* current = InputSubsystem::Current();
    return current ? current->State() : idle;
}

} // namespace engine
