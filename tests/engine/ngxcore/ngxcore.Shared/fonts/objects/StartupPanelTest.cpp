// The shared font panel after a real engine start over the installed fonts.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"
#include "fonts/objects/FontObj.h"

using namespace ngxcore;

namespace {

// The fixture leaves the engine stopped, with only the system font source installed, so that each
// test starts it with the language it wants to check.
class StartedEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // An engine that another test in the same process left running is shut down first, so the
        // start in the test body is a full one.
        UninitializeNgxCore();
        InstallSystemFontSource();
    }
    void TearDown() override { UninitializeNgxCore(); }
};

// Asks the fc-list tool instead of the engine, so the answer does not depend on the code under
// test. If the pipe cannot be opened or the tool prints nothing, the family counts as not
// installed and the expectation fails.
bool FcListHas(const std::u16string& family) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("fc-list : family", "r"), pclose);
    if (!pipe) return false;
    std::string all;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) all.append(buffer, n);
    const std::string name = u16stringToString(family, 0);
    // One output line can hold several names parted by commas, so a hit counts only when it fills
    // a whole name. Looking for "Noto Sans" in "Noto Sans Mono,Noto Sans", the hit at 0 ends at a
    // space and is passed over, while the one at 15 follows a comma and ends the text.
    for (size_t at = all.find(name); at != std::string::npos; at = all.find(name, at + 1)) {
        const bool startOk = at == 0 || all[at - 1] == '\n' || all[at - 1] == ',';
        const size_t end = at + name.size();
        if (startOk && (end == all.size() || all[end] == '\n' || all[end] == ',')) return true;
    }
    return false;
}

}  // namespace

// 1041 is the Windows language id for Japanese and 1033, used further down, the one for US
// English. The size is held in tenths of a point, so 24 points read as 240.
TEST_F(StartedEngine, JapanesePanelGivesTheMultiByteFaceAt24Points) {
    ASSERT_TRUE(InitializeNgxCore(1041, u"Nuvex Test", u"", u""));
    CFontPanel* panel = CFontObj::GetFontPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CFontPanel::IsDBCSSystem, 1);
    CNxFontInfo f;
    panel->GetFontInfo(f);
    EXPECT_EQ(f.FaceName(), NxFreeType::m_strDefFontJ);
    EXPECT_EQ(f.m_nPoint, 240);
    EXPECT_EQ(f.IsMBFont(), 2);
    EXPECT_TRUE(FcListHas(ResolveFaceAlias(f.FaceName()))) << "the face draws with an installed family";
    EXPECT_FALSE(Ngx::m_bChangeToInstalledFont) << "the default faces are installed";

    // New text objects start with it.
    CFontObj text;
    EXPECT_EQ(text.m_fontCur.FaceName(), f.FaceName());
}

TEST_F(StartedEngine, EnglishPanelGivesTheSingleByteFace) {
    ASSERT_TRUE(InitializeNgxCore(1033, u"Nuvex Test", u"", u""));
    CNxFontInfo f;
    CFontObj::GetFontPanel()->GetFontInfo(f);
    EXPECT_EQ(f.FaceName(), NxFreeType::m_strDefFontE);
    EXPECT_EQ(f.m_nPoint, 240);
    EXPECT_EQ(f.IsMBFont(), 0);
    EXPECT_TRUE(FcListHas(ResolveFaceAlias(f.FaceName())));

    // The natural average width of the face on a screen canvas.
    f.elfLogFont.lfWidth = 7;
    // The width of 7 set before lies below the lower bound, so a call that left the field alone
    // would fail.
    f.SetNormalWidth(nullptr);
    EXPECT_GT(f.elfLogFont.lfWidth, 20);
    EXPECT_LT(f.elfLogFont.lfWidth, 240);
}

namespace {

// Red, green and blue of one pixel of an RGB24 image.
struct Rgb {
    int r, g, b;
};

// The flush finishes pending drawing before the memory is read. The stride counts bytes, so the
// row is found on the byte pointer and only then indexed as 32-bit pixels, whose top byte RGB24
// leaves unused.
Rgb PixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

}  // namespace

TEST_F(StartedEngine, SelectionMarkerShowsTheNumberInsideTheCanvas) {
    ASSERT_TRUE(InitializeNgxCore(1033, u"Nuvex Test", u"", u""));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
        // At the origin the marker would stand left of the canvas; it moves in.
        CFontObj text(CRect(0, 0, 40, 30));
        text.DrawSelect(&canvas, 0, 0);
        // The canvas lets go of the context here, and the test destroys the context and surface
        // itself at the end.
        canvas.Detach();
    }
    // The 20-pixel square lies at (0, 0); the red face is moved up and left
    // by a fifth over its grey shadow.
    const Rgb shadow = PixelAt(surface, 18, 18);
    EXPECT_EQ(shadow.r, 0x80);
    EXPECT_EQ(shadow.g, 0x80);
    int red = 0, white = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgb p = PixelAt(surface, x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    }
    // The face shows on 16 by 16, or 256, pixels. The digit and its blended edges take some of
    // them, which is why both counts have loose lower bounds.
    EXPECT_GT(red, 100) << "the red face fills the moved square";
    EXPECT_GT(white, 4) << "the digit is drawn in white on it";
    EXPECT_EQ(PixelAt(surface, 30, 30).g, 255) << "nothing outside the marker";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
