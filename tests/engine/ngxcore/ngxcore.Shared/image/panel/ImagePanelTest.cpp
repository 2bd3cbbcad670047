// The image objects' panel takes part only in the colour attributes.
#include <gtest/gtest.h>

#include "image/panel/CImagePanel.h"
#include "package/NxArchive.h"

namespace ngxcore {
namespace {

// IsAtrEnable returns the asked groups that the panel has, not a yes or no, so 0xFFFFFFFF comes
// back as 0x8.
TEST(ImagePanel, OnlyTheColourGroupIsEnabled) {
    CImagePanel panel;
    for (uint64_t mask : {0x1ull, 0x2ull, 0x10ull, 0x40ull}) EXPECT_EQ(panel.IsAtrEnable(mask), 0u) << mask;
    EXPECT_EQ(panel.IsAtrEnable(0x8), 0x8u);
    EXPECT_EQ(panel.IsAtrEnable(0xFFFFFFFF), 0x8u);
}

TEST(ImagePanel, CopyTakesTheColoursAndNothingElse) {
    CImagePanel source, target;
    source.m_bkColor = 0x123456u;
    source.m_pen = 0x00FF00u;
    source.m_brush = 0x0000FFu;
    source.m_pen.m_width = tagPOINT{77, 0};
    source.m_nROPMode = 7;
    source.m_nArrowBgn = 16;
    // The target's own width is noted before the copy, so the later check holds whatever the
    // default is; the source's 77 would show if the pen were copied whole.
    const int64_t width = target.m_pen.m_width.x;
    EXPECT_EQ(target.Copy(&source), &target);
    EXPECT_EQ(uint32_t(target.m_bkColor), 0x123456u);
    EXPECT_EQ(uint32_t(target.m_pen), 0x00FF00u);
    EXPECT_EQ(uint32_t(target.m_brush), 0x0000FFu);
    EXPECT_EQ(target.m_pen.m_width.x, width);
    EXPECT_EQ(target.m_nROPMode, 13);
    EXPECT_EQ(target.m_nArrowBgn, 0);
    EXPECT_EQ(target.Copy(&target), &target);
    // Null is accepted and leaves Copy returning its own panel, just as copying onto itself does.
    // The cast gives the null pointer the image panel's type.
    EXPECT_EQ(target.Copy(static_cast<CImagePanel*>(nullptr)), &target);

    // Through the base: a plain panel's colours come over as well.
    CNxPanel plain;
    plain.m_bkColor = 0xABCDEFu;
    target.Copy(&plain);
    EXPECT_EQ(uint32_t(target.m_bkColor), 0xABCDEFu);
}

TEST(ImagePanel, ProfileAndArchive) {
    CImagePanel panel;
    panel.m_nROPMode = 4;
    panel.m_bkColor = 0x111111u;
    panel.SaveProfile();
    EXPECT_EQ(panel.m_nROPMode, 4);
    // Loading sets the defaults again rather than the values held at SaveProfile: the mode 4
    // becomes 13, and the background returns to the class default.
    panel.LoadProfile();
    EXPECT_EQ(panel.m_nROPMode, 13);
    EXPECT_EQ(uint32_t(panel.m_bkColor), uint32_t(CNxPanel::m_DefBkColor));
    NxArchive ar;
    panel.Serialize(ar);
    EXPECT_EQ(panel.m_nROPMode, 13);
}

}  // namespace
}  // namespace ngxcore
