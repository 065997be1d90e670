#pragma once
// SIGINT, SIGTERM and SIGHUP end the game through its normal quit path (the
// quit hooks, the last save, the state dump), in a window or headless. The
// handler only notes the signal; the frame loop asks after every frame. A
// second signal of the same kind ends the program at once, for a quit that hangs.
#include <optional>

namespace QuitSignals {

void Install();
// The signal that asked to quit, if one did.
std::optional<int> Received();
// "SIGTERM" for SIGTERM, and so on.
const char* Name(int signal);

}  // namespace QuitSignals
