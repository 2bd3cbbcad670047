// Data files by resource number.
#include "qek/QEKdata.h"

#include <gtest/gtest.h>

using namespace ngxcore;

// Follows the process-wide table of data files from empty through filled to overridden, an order
// the test needs because the first lookup must come before InitQEKdata.
TEST(QEKdata, LookupBeforeAndAfterInitialisation) {
    EXPECT_STREQ(MAKEINTRESOURCEA(205), "") << "no folder and no table yet";
    InitQEKdata("/a/ngxdata.bundle");
    EXPECT_STREQ(MAKEINTRESOURCEA(205), "/a/ngxdata.bundle/clip.rom");
    EXPECT_STREQ(MAKEINTRESOURCEA(531), "/a/ngxdata.bundle/tx_floor.bmp");
    EXPECT_STREQ(MAKEINTRESOURCEA(579), "/a/ngxdata.bundle/tm_ethnc.bmp");
    EXPECT_STREQ(MAKEINTRESOURCEA(3001), "/a/ngxdata.bundle/NxBrush360.bmp");
    EXPECT_STREQ(MAKEINTRESOURCEA(17407), "/a/ngxdata.bundle/FrmHorz32.bmp");

    // The pointer is held across the next lookup, which adds an entry for the unknown number 999.
    const char* first = MAKEINTRESOURCEA(11010);
    EXPECT_STREQ(MAKEINTRESOURCEA(999), "/a/ngxdata.bundle");
    EXPECT_EQ(g_resourceMap.count(999), 1u);
    EXPECT_STREQ(first, "/a/ngxdata.bundle/LockIcon.bmp") << "earlier results stay valid";

    AddExtRes(205, "/elsewhere/clip.rom");
    EXPECT_STREQ(MAKEINTRESOURCEA(205), "/elsewhere/clip.rom");
    // A path of 1024 characters is too long to hand out, so the lookup yields an empty string.
    AddExtRes(206, std::string(1024, 'x'));
    EXPECT_STREQ(MAKEINTRESOURCEA(206), "");
}
