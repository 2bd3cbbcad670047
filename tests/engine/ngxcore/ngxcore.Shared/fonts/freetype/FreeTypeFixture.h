/*
 * Builds logical fonts for the tests and brings the engine's static font state to a known start.
 * The sources are installed before the family list is loaded, and the load is skipped if an
 * earlier suite did it. After each test the language is put back, while other static state stays.
 */
#pragma once
// The back end over the system's fonts, with the engine's default faces.
#include <gtest/gtest.h>

#include "document/Ngx.h"
#include "fonts/NxFontCascadeFC.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"

namespace ngxtest {

inline ngxcore::tagLOGFONT Font(const char16_t* face, int64_t height = -240, int64_t weight = 400,
                                uint8_t italic = 0) {
    ngxcore::tagLOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    size_t i = 0;
    // Stopping at 31 units leaves the zeroed last one as terminator.
    for (; face[i] && i < 31; ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

class FreeTypeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ngxcore::InstallSystemFontSource();
        ngxcore::InstallFontCascadeSource();
        ngxcore::Ngx::m_LangID = 0x409;
        ngxcore::NxFreeType::m_strDefFontE = u"DejaVu Sans";
        ngxcore::NxFreeType::m_strDefFontJ = u"Noto Sans CJK JP";
        if (!ngxcore::g_Fontfamily->IsLoad()) ngxcore::g_Fontfamily->Load("/nonexistent", "");
    }
    void TearDown() override { ngxcore::Ngx::m_LangID = 0x409; }
};

}  // namespace ngxtest
