#pragma once
// Paragraph and frame settings of a text-bearing object.
#include <cstdint>

namespace ngxcore {
struct _TextProperty;
}

struct TextPropertyIOS {
    int64_t charSpaceInt = 0;
    int64_t lineSpaceInt = 0;
    int64_t inLineAlign = 0;
    int64_t hAlign = 0;
    int64_t vAlign = 0;
    int64_t control = 0;
    bool bVertical = false;
    int64_t nAngle = 0;
    bool bShrink = false;
    bool bAutoLF = false;
    bool bAspectNormal = false;
    bool bClipFrame = false;
    bool bAvoidImage = false;

    // Alignments and the frame mode outside their ranges are left as they are
    // when read and sent as 0 when written.
    void readFrom(const ngxcore::_TextProperty& record);
    void writeTo(ngxcore::_TextProperty& record) const;
};
