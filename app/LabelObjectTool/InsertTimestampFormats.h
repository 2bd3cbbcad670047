#pragma once
// The layouts every newly inserted date and time stamp takes. Header-only, so
// the document and the panels read them without linking the insert tools.
#include "NCWDateFormat.h"
#include "NCWTimeFormat.h"

inline constexpr NCWDateFormat defaultDateFormat = NCWDateFormat::Y4M2D2_Slash;
inline constexpr NCWTimeFormat defaultTimeFormat = NCWTimeFormat::HH_mm;
