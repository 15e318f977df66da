// Linked into each format's library itself (an object in the shared code's archive that
// nothing refers to would be left out): runs when a host loads the library, before its
// first instance. Each format's wrapper starts the framework's plug-in message thread before
// it creates the processor, and that thread connects the framework's window system to the X
// server, which looks the window-manager atoms up then, once: they must exist by then (see
// KoPlatform::prepareWindowSystem).

#include "platform/KoPlatform.h"

namespace
{
const bool windowSystemPrepared = (KoPlatform::prepareWindowSystem(), true);
} // namespace
