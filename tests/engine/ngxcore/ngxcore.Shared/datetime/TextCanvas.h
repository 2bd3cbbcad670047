#pragma once
// A platform canvas that writes down the plain texts, bitmaps and ellipses it
// is asked to draw (the date marker's annotation, the marker, holiday
// circles); glyph runs draw through the real canvas.
#include <string>
#include <vector>

#include "canvas/NxCanvasIOS.h"

namespace ngxcore::test {

class TextCanvas : public NxCanvasIOS {
public:
    struct Text {
        int x, y;
        std::u16string text;
    };
    using NxCanvasIOS::Arc;
    using NxCanvasIOS::TextOut;

    bool TextOut(int x, int y, const std::u16string& text) override {
        texts.push_back({x, y, text});
        return true;
    }
    bool DrawBmp(int x, int y, int width, int height, NxBitmap*, int, int, int, int, bool) override {
        bitmaps.push_back(CRect(x, y, x + width, y + height));
        return true;
    }
    bool Arc(const tagRECT* rect, tagPOINT, tagPOINT) override {
        if (rect) ellipses.push_back(*rect);
        return true;
    }
    std::vector<Text> texts;
    std::vector<CRect> bitmaps;
    std::vector<CRect> ellipses;
};

}  // namespace ngxcore::test
