// Outline pictures as polygon lists, and the data files read whole.
#include "qek/QekPolygon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "qek/QEKdata.h"
#include "qek/QekResource.h"

using namespace ngxcore;

namespace {

// Draws pictures from small fixture files into polygon lists and checks the points, contours,
// colours and refusals, then reads whole files through the resource calls. The fixture files are
// entered in the resource table under private numbers before the first test runs, and the drawing
// tests pass these numbers to QekGetPolygon. A picture comes back as a list of polygons, each with
// its contours stored one after another in a single point array. The caller owns that list and
// must free it.
const std::string kFixtures = std::string(NUVEX_FIXTURES_DIR) + "/qek/";
constexpr int kShapes = 9101, kComposite = 9102, kLayers = 9103;

// The environment is registered during static initialisation, before the tests start, and
// GoogleTest then owns and deletes it. The fixture numbers resolve only after this SetUp has run.
class Fonts : public ::testing::Environment {
public:
    void SetUp() override {
        AddExtRes(kShapes, kFixtures + "shapes.rom");
        AddExtRes(kComposite, kFixtures + "composite.rom");
        AddExtRes(kLayers, kFixtures + "layers.rom");
    }
};
::testing::Environment* const fonts = ::testing::AddGlobalTestEnvironment(new Fonts);

// Owns one polygon list and frees it at the end of the scope, also when an ASSERT leaves the test
// early. It must not be copied, since both copies would free the same list. A null list is
// accepted.
struct Picture {
    tagQekPolygon* q;
    explicit Picture(tagQekPolygon* p) : q(p) {}
    ~Picture() { QekFreePolygon(q); }
};

tagRECT Rect(int w, int h) {
    return tagRECT{0, 0, w, h};
}

bool HasX(const tagPolygonData* d, std::int64_t x) {
    // lpCount holds the points of each contour, so their sum is the length of lpPoint.
    int n = 0;
    for (int c = 0; c < d->nCount; ++c) n += d->lpCount[c];
    for (int i = 0; i < n; ++i)
        if (d->lpPoint[i].x == x) return true;
    return false;
}

}  // namespace

TEST(QekPolygon, DesignPointsLandWhereTheMatrixSendsThem) {
    const tagRECT r = Rect(1000, 1000);
    Picture at0(QekGetPolygon(kShapes, 2, &r, 0));
    Picture at180(QekGetPolygon(kShapes, 2, &r, 180));
    Picture at45(QekGetPolygon(kShapes, 2, &r, 45));
    ASSERT_TRUE(at0.q && at180.q && at45.q);
    ASSERT_EQ(at0.q->nPolygon, 1);
    EXPECT_TRUE(HasX(at0.q->lpPolygonData[0], 250));
    // A half turn mirrors x within the width of 1000: 1000 - 250 = 750.
    EXPECT_TRUE(HasX(at180.q->lpPolygonData[0], 750));
    // 45 degrees is not a quarter turn and draws as 0.
    const tagPolygonData* a = at0.q->lpPolygonData[0];
    const tagPolygonData* b = at45.q->lpPolygonData[0];
    ASSERT_EQ(a->lpCount[0], b->lpCount[0]);
    for (int i = 0; i < a->lpCount[0]; ++i) {
        EXPECT_EQ(a->lpPoint[i].x, b->lpPoint[i].x);
        EXPECT_EQ(a->lpPoint[i].y, b->lpPoint[i].y);
    }
}

TEST(QekPolygon, ContoursCloseAndTheBlueTopLandsOnRowZero) {
    const tagRECT r = Rect(1000, 1000);
    for (unsigned long code : {1ul, 2ul, 3ul, 4ul}) {
        Picture p(QekGetPolygon(kShapes, code, &r, 0));
        ASSERT_TRUE(p.q) << code;
        const tagPolygonData* d = p.q->lpPolygonData[0];
        ASSERT_TRUE(d);
        // Index of the current contour's first point. It advances by that contour's count, since
        // the contours share one array.
        int at = 0;
        for (int c = 0; c < d->nCount; ++c) {
            const tagPOINT first = d->lpPoint[at], last = d->lpPoint[at + d->lpCount[c] - 1];
            EXPECT_EQ(first.x, last.x) << code;
            EXPECT_EQ(first.y, last.y) << code;
            at += d->lpCount[c];
        }
    }
    Picture square(QekGetPolygon(kShapes, 1, &r, 0));
    const tagPolygonData* d = square.q->lpPolygonData[0];
    ASSERT_EQ(d->nCount, 1);
    // Four corners plus the first one repeated to close the contour.
    EXPECT_EQ(d->lpCount[0], 5);
    std::int64_t top = d->lpPoint[0].y, bottom = top;
    for (int i = 0; i < 5; ++i) top = std::min(top, d->lpPoint[i].y), bottom = std::max(bottom, d->lpPoint[i].y);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 1000);
}

TEST(QekPolygon, LargePicturesDoNotWrap) {
    const tagRECT r = Rect(100000, 100000);
    Picture p(QekGetPolygon(kShapes, 1, &r, 0));
    ASSERT_TRUE(p.q);
    const tagPolygonData* d = p.q->lpPolygonData[0];
    std::int64_t right = 0, bottom = 0;
    for (int i = 0; i < d->lpCount[0]; ++i) right = std::max(right, d->lpPoint[i].x), bottom = std::max(bottom, d->lpPoint[i].y);
    // One unit of rounding is allowed at the far edge.
    EXPECT_GE(right, 99999);
    EXPECT_GE(bottom, 99999) << "the blue-top shift of 88000 px is not cut to 16 bits";
    // A width of 1 << 25 = 33554432 is beyond what is drawn, and the second rectangle has its
    // right edge left of its left edge. Both give null.
    const tagRECT huge = Rect(1 << 25, 100), backwards{100, 0, 0, 100};
    EXPECT_EQ(QekGetPolygon(kShapes, 1, &huge, 0), nullptr);
    EXPECT_EQ(QekGetPolygon(kShapes, 1, &backwards, 0), nullptr);
}

TEST(QekPolygon, RefusedPictures) {
    const tagRECT empty = Rect(0, 100), flat = Rect(100, 0), r = Rect(100, 100);
    EXPECT_EQ(QekGetPolygon(kShapes, 1, &empty, 0), nullptr);
    EXPECT_EQ(QekGetPolygon(kShapes, 1, &flat, 0), nullptr);
    EXPECT_EQ(QekGetPolygon(kShapes, 99, &r, 0), nullptr) << "no such picture";
    Picture one(QekGetPolygon(kShapes, 1, &r, 0));
    ASSERT_NE(one.q, nullptr);
    // Cut to 16 or 32 bits, these codes would both become 1, so the whole value must be compared.
    // The second needs an unsigned long of 64 bits.
    for (unsigned long code : {0x10001UL, 0x100000001UL})
        EXPECT_EQ(QekGetPolygon(kShapes, code, &r, 0), nullptr) << "code " << code << " is not picture 1";
    EXPECT_EQ(QekGetPolygon(9999, 1, &r, 0), nullptr) << "no file";
    Picture three(QekGetPolygon(kComposite, 4, &r, 0));
    EXPECT_NE(three.q, nullptr) << "three composite levels draw";
    EXPECT_EQ(QekGetPolygon(kComposite, 5, &r, 0), nullptr) << "a fourth is refused";
    QekFreePolygon(nullptr);
}

TEST(QekPolygon, LayersCarryTheirColours) {
    const tagRECT r = Rect(200, 200);
    Picture p(QekGetPolygon(kLayers, 1, &r, 0));
    ASSERT_TRUE(p.q);
    ASSERT_EQ(p.q->nPolygon, 2);
    ASSERT_TRUE(p.q->lpPolygonData[0] && p.q->lpPolygonData[1]);
    EXPECT_EQ(p.q->lpPolygonData[0]->dwColor, 0x000000u);
    EXPECT_EQ(p.q->lpPolygonData[1]->dwColor, 0xFFFFFFu);
}

TEST(QekPolygon, ClipartAttributes) {
    // Attributes depend on the pair of numbers: in 225 the answer changes between 84 and 85, and
    // in 216 between 5 and 6.
    EXPECT_EQ(QekGetClipartAttribute(225, 85), 1);
    EXPECT_EQ(QekGetClipartAttribute(225, 84), 0);
    EXPECT_EQ(QekGetClipartAttribute(300, 1), 0);
    EXPECT_EQ(QekGetClipartAttribute(216, 5), 2);
    EXPECT_EQ(QekGetClipartAttribute(216, 6), 1);
    EXPECT_EQ(QekGetClipartAttribute(224, 3), 1);
    EXPECT_EQ(QekGetClipartAttribute(207, 1), 0);
    EXPECT_EQ(QekGetClipartAttribute(206, 0), 0);
    EXPECT_EQ(QekGetMaxTexture(), 20);
}

TEST(QekResource, ReadsTextFilesWholeWithSixtyFourZeros) {
    // mkstemp writes the final name over the X characters, so the path must be a writable array.
    char path[] = "/tmp/qekresXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "0123456789", 10), 10);
    close(fd);
    // The type matters as well as the path: the same existing file is found as TEXT but not as
    // BMP.
    EXPECT_EQ(FindResource(nullptr, path, "BMP"), 0u);
    const HRSRC h = FindResource(nullptr, path, "TEXT");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(LoadRes(nullptr, h), h);
    // 10 bytes of content plus 64 zeros. The zeros end the text for code that reads it as a
    // string.
    EXPECT_EQ(GlobalSize(h), 74u);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(h));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 10), "0123456789");
    for (int i = 10; i < 74; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(UnlockResource(h), 0);
    EXPECT_EQ(FreeResource(h), 0);
    // After FreeResource the handle no longer leads to any data.
    EXPECT_EQ(LockResource(h), nullptr);
    unlink(path);
    EXPECT_EQ(FindResource(nullptr, "/no/such/file", "TEXT"), 0u);
    EXPECT_EQ(FindResource(nullptr, "/tmp", "TEXT"), 0u) << "a folder is no resource";
    // A name of 256 characters whose first 255 name a file is not that file.
    std::string cut = "/tmp/";
    // Fills the path to exactly 255 characters, 5 for the folder and 250 for the name. The added s
    // makes 256, and a lookup that cut the name would open this file.
    cut += std::string(255 - cut.size(), 'r');
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookup.
    std::ofstream(cut) << "another file";
    EXPECT_EQ(FindResource(nullptr, (cut + "s").c_str(), "TEXT"), 0u);
    unlink(cut.c_str());
    EXPECT_TRUE(QekIsAvailable(kShapes));
    EXPECT_FALSE(QekIsAvailable(9999));
}
