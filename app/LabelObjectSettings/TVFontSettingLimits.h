#pragma once
// The bounds of font size and character spacing that the font panel and the
// Format menu's step commands share.
#include <cstdint>

inline constexpr int64_t minimumFontSize = 5;
inline constexpr int64_t maximumFontSize = 144;
// The size stepper's range while the shown size lies outside the usual one.
inline constexpr int64_t coreMinimumFontSize = 1;
inline constexpr int64_t coreMaximumFontSize = 999;
inline constexpr int64_t minimumCharSpace = -100;
inline constexpr int64_t maximumCharSpace = 300;
