// Text output and the caret of the Cairo canvas. Text painting needs the
// font back end and is not available yet: every text call reports failure,
// measures nothing and paints nothing.
#include "canvas/NxCanvasIOS.h"

namespace ngxcore {

int NxCanvasIOS::DrawText(std::u16string, CRect*, int) {
    return 0;
}

bool NxCanvasIOS::TextOut(int, int, const char16_t*, int) {
    return false;
}

bool NxCanvasIOS::TextOut(int, int, const std::u16string&) {
    return false;
}

bool NxCanvasIOS::ExtTextOut(int, int, unsigned, const tagRECT*, const char16_t*, unsigned, int*) {
    return false;
}

bool NxCanvasIOS::ExtTextOut(int, int, unsigned, const tagRECT*, const std::u16string&, int*) {
    return false;
}

CSize NxCanvasIOS::GetTextExtent(const char16_t*, int) {
    return CSize(0, 0);
}

CSize NxCanvasIOS::GetTextExtent(const std::u16string&) {
    return CSize(0, 0);
}

bool NxCanvasIOS::GetTextMetrics(tagTEXTMETRIC*) {
    return false;
}

bool NxCanvasIOS::GetCharABCWidthsW(unsigned, unsigned, _ABC*) {
    return false;
}

bool NxCanvasIOS::DrawEmoji(int, int, int, int, int, int, tagLOGFONT*, std::u16string, unsigned, bool, int,
                            double) {
    return false;
}

bool NxCanvasIOS::ShowCaret() {
    return false;
}

bool NxCanvasIOS::HideCaret() {
    return false;
}

bool NxCanvasIOS::SetCaretPos(int, int) {
    return false;
}

bool NxCanvasIOS::GetCaretPos(tagPOINT*) {
    return false;
}

bool NxCanvasIOS::GetCaretSize(tagSIZE*) {
    return false;
}

bool NxCanvasIOS::CreateCaret(unsigned, int, int) {
    return false;
}

bool NxCanvasIOS::DestroyCaret() {
    return false;
}

void NxCanvasIOS::DrawCaret() {}

}  // namespace ngxcore
