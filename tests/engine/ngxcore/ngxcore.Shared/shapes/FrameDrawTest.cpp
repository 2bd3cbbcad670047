// Frames drawn from the bundle's data: the frame bitmaps and outline files as
// the generators write them, bitmap frames printed in device pixels against
// the cells Pillow cuts from the files, and every outline style.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "../outline/PrintPage.h"
#include "../outline/RecordingCanvas.h"
#include "files/NxFolders.h"
#include "gdi/NxBitmap.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/FrameObj.h"

namespace ngxcore {
namespace {

std::string DataFolder() {
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    return data;
}

std::string Tools() {
    return std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle/tools";
}

// The engine started, so that frames find the bundle and documents their printers.
class FrameData : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = DataFolder();
        ASSERT_FALSE(data.empty());
    }
    // The print page marks the engine as started only while it makes its canvas.
    // The canvas draws only inside what was invalidated, as a printed page is.
    static std::unique_ptr<test::Page> NewPage(int width, int height, int dpi) {
        auto page = std::make_unique<test::Page>(width, height, dpi);
        g_bInitNgx = true;
        page->canvas.InvalidateRect(tagRECT{0, 0, width, height});
        return page;
    }
    std::string data;
};

struct Sheet {
    unsigned id;
    const char* file;
    int width, height;
};

constexpr Sheet kSheets[] = {
    {17400, "FrmThick.bmp", 480, 48},  {17401, "FrmThic2.bmp", 960, 96},   {17402, "FrmThin2.bmp", 480, 96},
    {17403, "FrmThin.bmp", 240, 48},   {17404, "FrmBasic16.bmp", 480, 96}, {17405, "FrmBasic8.bmp", 240, 48},
    {17406, "FrmHorz16.bmp", 360, 36}, {17407, "FrmHorz32.bmp", 720, 72},
};

TEST_F(FrameData, FilesAreTheGeneratorsAndLoadWithTheirSizes) {
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 '" + Tools() + "/make_frames.py' --check"), "")
        << "the committed outline frames are the generator's";
    for (const Sheet& s : kSheets) {
        NxBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(s.id)) << s.file;
        tagBITMAP info{};
        bitmap.GetObject(sizeof info, &info);
        EXPECT_EQ(info.bmWidth, s.width) << s.file;
        EXPECT_EQ(info.bmHeight, s.height) << s.file;
        const std::string expected = "BMP3 " + std::to_string(s.width) + "x" + std::to_string(s.height) + " 8 2\n";
        EXPECT_EQ(document_test::Shell("identify-im6.q16 -format '%m %wx%h %z %k\\n' '" + data + "/" + s.file + "'"),
                  expected)
            << "8-bit, black and white only";
    }
}

// Frames of w x h dots built from a style's cell as Pillow cuts it from the file: the
// k x k corner pieces of the cell at the corners, the middle pieces of its outer bands
// repeated along the sides, the hollow left blank. One "0"/"1" string a row, rows
// separated by spaces, frames by newlines. Each request is "path cell k w h".
std::vector<std::string> PillowFrames(const std::vector<std::string>& requests) {
    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "for req in sys.argv[1:]:\n"
        "    path, c, k, w, h = req.rsplit(' ', 4)\n"
        "    c, k, w, h = int(c), int(k), int(w), int(h)\n"
        "    im = Image.open(path).convert('L')\n    f = im.width // 10\n"
        "    x0, y0 = f * (c % 10), f * (c // 10)\n"
        "    src = lambda i, n: i if i < k else f - (n - i) if i >= n - k else k + (i - k) % k\n"
        "    rows = []\n"
        "    for y in range(h):\n"
        "        row = ''\n"
        "        for x in range(w):\n"
        "            band = x < k or x >= w - k or y < k or y >= h - k\n"
        "            row += '1' if band and im.getpixel((x0 + src(x, w), y0 + src(y, h))) < 128 else '0'\n"
        "        rows.append(row)\n"
        "    print(' '.join(rows))\n";
    std::string command = "/usr/bin/python3 -c \"" + script + "\"";
    for (const std::string& r : requests) command += " '" + r + "'";
    const std::string out = document_test::Shell(command);
    std::vector<std::string> frames;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        frames.push_back(out.substr(at, end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return frames;
}

std::string PrintedFrame(const test::Page& page, int left, int top, int w, int h) {
    std::string out;
    for (int y = top; y < top + h; ++y) {
        if (y > top) out += ' ';
        for (int x = left; x < left + w; ++x) out += page.Ink(x, y) ? '1' : '0';
    }
    return out;
}

struct CellCase {
    int32_t category, style, dpi;
    const char* file;
    int cell, k;  // the style's cell in the file and the border in dots
};

// Printed on a printer of the case's resolution, a frame is drawn in device
// pixels from the bitmap of that resolution, so its corners are the corner thirds
// of the style's cell dot for dot, and its sides repeat the cell's middle thirds.
// The rectangle is a whole number of thirds.
TEST_F(FrameData, BitmapFramesPrintTheirCellDotForDot) {
    const CellCase cases[] = {
        {THIN, 13, 180, "FrmThin.bmp", 13, 8},      {THIN, 13, 360, "FrmThin2.bmp", 13, 16},
        {THICK, 3, 360, "FrmThic2.bmp", 3, 32},     {SIMPLE, 11, 180, "FrmBasic8.bmp", 11, 8},
        {SIMPLE, 12, 180, "FrmHorz16.bmp", 0, 12},  {SIMPLE, 20, 360, "FrmHorz32.bmp", 8, 24},
    };
    std::vector<std::string> requests;
    for (const CellCase& c : cases)
        requests.push_back(data + "/" + c.file + " " + std::to_string(c.cell) + " " + std::to_string(c.k) + " " +
                           std::to_string(12 * c.k) + " " + std::to_string(9 * c.k));
    const std::vector<std::string> expected = PillowFrames(requests);
    ASSERT_EQ(expected.size(), std::size(cases));
    auto doc = NewDocument();
    ASSERT_TRUE(doc && doc->GetLayoutSheet());
    size_t n = 0;
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cell " + std::to_string(c.cell));
        doc->GetLayoutSheet()->SetPrinterResolution(tagSIZE{c.dpi, c.dpi});
        const int unitsPerDot = 720 / c.dpi, margin = 10;
        auto printed = NewPage(14 * c.k + 2 * margin, 11 * c.k + 2 * margin, c.dpi);
        test::Page& page = *printed;
        ASSERT_TRUE(page.ok);
        const int x0 = margin * unitsPerDot;
        CFrameObj f(CRect(x0, x0, x0 + 12 * c.k * unitsPerDot - 1, x0 + 9 * c.k * unitsPerDot - 1));
        // Only a sheet's printer above 225 dpi selects the high-resolution bitmaps.
        if (c.dpi == 360) f.SetRoot(doc.get());
        f.m_nCategory = c.category;
        f.m_nStyle = c.style;
        f.Draw(&page.canvas, INxObj::Print);
        page.Snap();
        EXPECT_EQ(PrintedFrame(page, margin, margin, 12 * c.k, 9 * c.k), expected[n++]);
        EXPECT_EQ(page.MarkedOutside(margin, margin, margin + 12 * c.k, margin + 9 * c.k), 0);
        f.SetRoot(nullptr);
    }
}

// The first and last inked dot of the top row of a THIN frame of style 0 (a line along
// the outer edge) at 180 dpi, where a third of a cell is 8 dots or 32 units.
TEST_F(FrameData, ThinWidthIsCutToWholeThirdsAndCentred) {
    struct {
        int width, first, last;
    } cases[] = {
        {959, 10, 249},   // 960 units, 30 thirds: unchanged
        {1000, 11, 258},  // 1001 units cut to 992 and centred: 4 units, one dot in
        {20, -1, -1},     // narrower than a corner piece: no border at all
    };
    for (const auto& c : cases) {
        auto printed = NewPage(300, 120, 180);
        test::Page& page = *printed;
        ASSERT_TRUE(page.ok);
        CFrameObj f(CRect(40, 40, 40 + c.width, 40 + 319));
        f.m_nCategory = THIN;
        f.m_nStyle = 0;
        f.Draw(&page.canvas, INxObj::Print);
        page.Snap();
        int first = -1, last = -1;
        for (int x = 0; x < page.Width(); ++x)
            if (page.Ink(x, 10)) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, c.first) << c.width;
        EXPECT_EQ(last, c.last) << c.width;
    }
}

// A label's stored box is read as it stands. One across the whole coordinate
// range has sizes no int holds (a sanitized build tells the overflow): it is
// left out, while a frame far larger than the page still draws its corner.
TEST_F(FrameData, AFrameAcrossTheWholeCoordinateRangeIsLeftOut) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
    struct {
        CRect box;
        bool inks;
    } cases[] = {
        {CRect(40, 40, 40 + 100000000, 40 + 319), true},
        {CRect(40, 40, 40 + 319, 40 + 100000000), true},
        {CRect(0, 0, most, 319), false},
        {CRect(least, 0, most, 319), false},
        {CRect(0, least, 319, most), false},
    };
    for (const int32_t category : {THIN, SPECIAL}) {
        for (const auto& c : cases) {
            auto printed = NewPage(300, 120, 180);
            test::Page& page = *printed;
            ASSERT_TRUE(page.ok);
            CFrameObj f(c.box);
            f.m_nCategory = category;
            f.m_nStyle = 0;
            f.Draw(&page.canvas, INxObj::Print);
            page.Snap();
            if (category == THIN) {
                EXPECT_EQ(page.CountInk() > 0, c.inks)
                    << c.box.left << " " << c.box.right << " " << c.box.bottom;
            }
        }
    }
}

// A gallery preview takes the style it is given: one past the bitmap's cells
// draws nothing, however large its number.
TEST_F(FrameData, APreviewOfAStyleBeyondTheCellsDrawsNothing) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    const struct {
        tagFRAMECATEGORY category;
        int32_t style;
    } cases[] = {{THIN, 20}, {THIN, most}, {THICK, most}, {SIMPLE, 32}, {SIMPLE, most}};
    for (const auto& c : cases) {
        auto page = NewPage(300, 300, 720);
        ASSERT_TRUE(page->ok);
        CFrameObj any;
        tagRECT r{10, 10, 290, 290};
        any.DrawPart(&page->canvas, r, c.category, c.style);
        page->Snap();
        EXPECT_EQ(page->CountInk(), 0) << int(c.category) << " style " << c.style;
    }
}

TEST_F(FrameData, EveryOutlineStyleDrawsInsideItsRectangle) {
    for (int32_t category : {SPECIAL, SPECIAL2, SPECIAL3}) {
        for (int32_t style = 0; style < CFrameObj::GetMaxStyle(category); ++style) {
            for (const CRect& r : {CRect(10, 10, 110, 110), CRect(10, 10, 410, 110)}) {
                auto printed = NewPage(420, 120, 720);
                test::Page& page = *printed;
                ASSERT_TRUE(page.ok);
                CFrameObj f(r);
                f.m_nCategory = category;
                f.m_nStyle = style;
                f.Draw(&page.canvas, INxObj::Print);
                page.Snap();
                const std::string what = std::to_string(category) + "/" + std::to_string(style) + " at " +
                                         std::to_string(r.Width()) + " x " + std::to_string(r.Height());
                EXPECT_GT(page.CountInk(), 0) << what;
                // The print page draws one row lower than the plain mapping.
                EXPECT_EQ(page.MarkedOutside(int(r.left), int(r.top) + 1, int(r.right), int(r.bottom) + 1), 0)
                    << what;
            }
        }
    }
}

TEST_F(FrameData, FilledSpecialStylesHaveNoPen) {
    for (int32_t style : {0, 31, 32, 44}) {
        auto owned = std::make_unique<test::RecordingCanvas>();
        test::RecordingCanvas* recorder = owned.get();
        NxCanvas canvas(std::move(owned));
        CFrameObj f(CRect(0, 0, 400, 100));
        f.m_nCategory = SPECIAL;
        f.m_nStyle = style;
        f.Draw(&canvas, INxObj::Print);
        ASSERT_EQ(recorder->polygonPens.size(), 1u) << style;
        EXPECT_EQ(recorder->polygonPens[0], style < 32 ? 0 : 5) << style;
    }
}

TEST_F(FrameData, TheDocumentInsertsFrames) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    std::unique_ptr<CNxObj> inserted(doc->OnInsertNxObj(6007));
    auto* frame = dynamic_cast<CFrameObj*>(inserted.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->m_rect.IsRectEmpty());
    std::unique_ptr<INxObj> created(doc->CreateObject(INxObj::ObjFrame, nullptr));
    EXPECT_NE(dynamic_cast<CFrameObj*>(created.get()), nullptr);
}

}  // namespace
}  // namespace ngxcore
