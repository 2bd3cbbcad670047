// The frame of the frame-out effect prints whole around text whose frame
// follows the text, at every quarter turn and in vertical writing: its four
// edges are on the print, none cut by the object's own frame.
#include "ApiTestSupport.h"
#include "CoreFontEffect.h"
#include "NCWAngle.h"
#include "NCWTextControl.h"

#include <algorithm>
#include <string>

using api_test::ApiTest;

namespace {

class FrameOutPrintTest : public ApiTest {};

bool Dark(const NCWRasterImage& image, int x, int y) {
    const uint32_t p = image.pixel(x, y);
    const int grey = (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF)) / 3;
    return ((p >> 24) & 0xFF) > 0x80 && grey < 0x80;
}

// How much of each edge of the ink's bounding box is inked within a few
// dots of that edge, as a share of the box's other extent: a frame drawn
// whole inks nearly all of each edge; a frame cut by the object's frame
// leaves that side to the glyphs.
struct Edges {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool found = false;
};

Edges EdgesOf(const NCWRasterImage& image) {
    int l = image.width, t = image.height, r = -1, b = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Dark(image, x, y))
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    Edges e;
    if (r < l || b < t) return e;
    e.found = true;
    constexpr int near = 3;
    auto column = [&](int from, int to) {
        int inked = 0;
        for (int y = t; y <= b; ++y) {
            bool any = false;
            for (int x = std::max(l, from); x <= std::min(r, to) && !any; ++x) any = Dark(image, x, y);
            inked += any;
        }
        return double(inked) / double(b - t + 1);
    };
    auto row = [&](int from, int to) {
        int inked = 0;
        for (int x = l; x <= r; ++x) {
            bool any = false;
            for (int y = std::max(t, from); y <= std::min(b, to) && !any; ++y) any = Dark(image, x, y);
            inked += any;
        }
        return double(inked) / double(r - l + 1);
    };
    e.left = column(l, l + near), e.right = column(r - near, r);
    e.top = row(t, t + near), e.bottom = row(b - near, b);
    return e;
}

TEST_F(FrameOutPrintTest, TheFramePrintsWholeAroundTextWhoseFrameFollowsIt) {
    struct Case {
        const char* name;
        const char* text;
        NCWTextControl mode;
        NCWAngle angle;
        bool vertical;
        int64_t points = 48;  // the ink stands further off its pens the larger it is
    } cases[] = {
        // 'H' stands off its pen, 'T' starts before it.
        {"free", "Hgx", NCWTextControl::FREE, NCWAngle::Angle_0, false},
        {"free, ink before the pen", "Tgx", NCWTextControl::FREE, NCWAngle::Angle_0, false},
        {"auto length", "Hgx", NCWTextControl::AUTOLEN, NCWAngle::Angle_0, false},
        {"free at 90", "Hgx", NCWTextControl::FREE, NCWAngle::Angle_90, false},
        {"free at 180", "Hgx", NCWTextControl::FREE, NCWAngle::Angle_180, false},
        {"free at 270", "Hgx", NCWTextControl::FREE, NCWAngle::Angle_270, false},
        // Lower, for a column that stays on the tape.
        {"free, vertical", "Hgx", NCWTextControl::FREE, NCWAngle::Angle_0, true, 24},
        {"fixed frame", "Hgx", NCWTextControl::FIXEDFRAME, NCWAngle::Angle_0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCWNgx doc(NCWPrinter::HV_620W);
        auto text = AddText(doc, c.text);
        ASSERT_TRUE(text);
        text->setFontSize(c.points);
        text->setControl(c.mode);
        if (c.vertical) text->setVertical(true);
        text->setFontEffect(CoreFontEffect::FRAMEOUT);
        // A quarter turn about the centre may carry the text off the label's
        // top: it goes back onto the label, whole.
        if (c.angle != NCWAngle::Angle_0) text->setAngle(c.angle), text->setPosition({200, 200});
        const auto image = doc.getPrintingImage(0);
        ASSERT_TRUE(image);
        const Edges e = EdgesOf(*image);
        ASSERT_TRUE(e.found);
        EXPECT_GT(e.left, 0.9);
        EXPECT_GT(e.top, 0.9);
        EXPECT_GT(e.right, 0.9);
        EXPECT_GT(e.bottom, 0.9);
    }
}

}  // namespace
