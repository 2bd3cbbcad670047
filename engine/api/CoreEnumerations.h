#pragma once
// Engine enumerations the API carries as their integers, without a type of
// its own; the values are the engine's.
#include <cstdint>

// Handle drawing, handle geometry and hit tests: 1 the default, 2 text
// editing; the bridge hands every other value on as 0.
using CoreSelectMode = int64_t;
// The frame record's category number, carried unchanged.
using CoreFrameCategory = int64_t;
