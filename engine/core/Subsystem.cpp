/*
 * Keeps the virtual destructor out of the header, in one translation unit.
 */
#include "engine/core/Subsystem.h"

namespace engine {

Subsystem::~Subsystem() = default;

} // namespace engine
