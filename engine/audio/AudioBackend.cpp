/*
 * Gives the backend interface's virtual destructor, and so its vtable, a single home.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine
