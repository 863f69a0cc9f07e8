/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "engine/platform/RumbleDevice.h"

namespace engine {

RumbleDevice::~RumbleDevice() = default;

} // namespace engine
