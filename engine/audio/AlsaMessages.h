#pragma once
// alsa-lib writes its complaints straight to standard error ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'", and half a dozen more) whenever SDL tries it on a machine without a sound
// card, before SDL falls back to its dummy driver. RouteAlsaMessagesToLog() hands them to the log at
// debug level instead (channel "audio", "ALSA: ..."), so a normal run stays quiet and
// `--log-level debug` still shows them. Our own lines about the outcome are untouched.
//
// libasound is looked up at run time (dlopen of "libasound.so.2"), so the engine does not link it:
// without it, this does nothing. The library stays loaded for the rest of the process so the handler
// outlives SDL's own loading and unloading of it.

namespace engine {

// Installs the handler once per process; true when it is in place.
bool RouteAlsaMessagesToLog();

} // namespace engine
