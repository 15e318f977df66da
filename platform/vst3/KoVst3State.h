#pragma once

// Whether the framework's VST3 wrapper can read a component state without reading outside
// it. The wrapper accepts a VST 2 compatible state (a bank record, with its "VstW" header or
// without, or a whole preset file holding such records) and its own trailer after the
// plug-in's data, and takes their places and sizes from the data as they stand: a damaged
// state could make it read outside the state and crash the host. This follows the same
// reading steps and checks each place and size against the state's length. The trailer,
// which the wrapper reads as a value tree nested as deep as the data says, must moreover be
// one the wrapper writes (empty, or its bypass flag).

#include <cstddef>

/** True when every place the wrapper reads in these bytes lies inside them and the trailer
    is one the wrapper writes. What the plug-in then makes of the data it is handed is its
    own check. */
bool koIsReadableVst3State (const void* data, std::size_t size) noexcept;
