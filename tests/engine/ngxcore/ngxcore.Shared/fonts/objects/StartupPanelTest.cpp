// The shared font panel after a real engine start over the installed fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"
#include "fonts/objects/FontObj.h"

using namespace ngxcore;

namespace {

class StartedEngine : public ::testing::Test {
protected:
    void SetUp() override {
        UninitializeNgxCore();
        InstallSystemFontSource();
    }
    void TearDown() override { UninitializeNgxCore(); }
};

bool FcListHas(const std::u16string& family) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("fc-list : family", "r"), pclose);
    if (!pipe) return false;
    std::string all;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) all.append(buffer, n);
    const std::string name = u16stringToString(family, 0);
    for (size_t at = all.find(name); at != std::string::npos; at = all.find(name, at + 1)) {
        const bool startOk = at == 0 || all[at - 1] == '\n' || all[at - 1] == ',';
        const size_t end = at + name.size();
        if (startOk && (end == all.size() || all[end] == '\n' || all[end] == ',')) return true;
    }
    return false;
}

}  // namespace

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
}
