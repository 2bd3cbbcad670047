#pragma once
// The one-value font setters of the date/time and calendar objects hand the
// value over as a font status, the way the font panel does.
#include <cstdint>
#include <string>

#include "objects/NxObj.h"

namespace ngxcore {

// The changed-field bits of a font status.
enum FontValueBit : int64_t { FontFace = 1, FontSize = 2, FontStyle = 4, FontEffect = 8, FontColour = 0x40 };

// value is the size, the style (bold 2 + italic 1), the effect or the colour;
// face is the face name for FontFace.
bool UpdateFontValue(CNxObj& obj, FontValueBit bit, int64_t value, const std::u16string& face = {});

}  // namespace ngxcore
