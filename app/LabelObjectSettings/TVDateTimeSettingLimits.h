#pragma once
// The bounds of a date/time stamp's offset amount as the editor offers it;
// the document clears a stored offset beyond them when it opens a file.
#include <cstdint>

inline constexpr int64_t possibleInputValuesMax = 99;
inline constexpr int64_t possibleInputValuesMin = 0;
