/*
 * Sends one font value to an object through its general attribute update, in a font status whose
 * other fields keep their defaults.
 */
#include "datetime/FontValue.h"

#include "fonts/objects/FontStatus.h"

namespace ngxcore {

bool UpdateFontValue(CNxObj& obj, FontValueBit bit, int64_t value, const std::u16string& face) {
    CFontStatus status;
    switch (bit) {
        case FontFace: status.m_strFace = face; break;
        case FontSize: status.m_nPoint = static_cast<int32_t>(value); break;
        case FontStyle: status.m_nStyle = static_cast<int32_t>(value); break;
        case FontEffect: status.m_nEffect = static_cast<int32_t>(value); break;
        case FontColour: status.m_color = static_cast<uint32_t>(value); break;
    }
    // bit tells the receiver which field of the status counts.
    return obj.UpdateAttributes(0x108, bit, &status);
}

}  // namespace ngxcore
