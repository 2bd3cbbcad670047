/*
 * Tests the two maps that tie platform handles to their wrappers: one for attached wrappers, one
 * for the temporary wrappers FromHandle makes when a handle has no owner. Deleting a temporary
 * wrapper also frees its object, unless a canvas still holds that object. The maps outlive a
 * single test, so the fixture empties the temporary one before and after each. Pens that record
 * their own address in a set show which objects were really freed.
 */
#include "gdi/NxGdiObject.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"

#include "gdi/NxPenIOS.h"
#include "gdi/NxRgnIOS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

using namespace ngxcore;

namespace {

// A pen that reports its own destruction.
class TrackedPen : public NxPenIOS {
public:
    // The set holds bare addresses, so a test can ask about a pen after it is gone without
    // touching freed memory.
    explicit TrackedPen(std::set<const void*>& live) : live_(live) { live_.insert(this); }
    ~TrackedPen() override { live_.erase(this); }

private:
    // The set must outlive every pen that refers to it. The fixture's set does, because TearDown
    // frees the temporary wrappers and their pens before the fixture's members are destroyed.
    std::set<const void*>& live_;
};

class HandleMap : public ::testing::Test {
protected:
    void SetUp() override { NxGdiObject::RemoveTempObject(0); }
    void TearDown() override { NxGdiObject::RemoveTempObject(0); }
    std::set<const void*> live_;
};

}  // namespace

TEST_F(HandleMap, AttachRecordsAndRefusesASecondHandle) {
    NxPen pen;
    NxGdiBase* h = pen.GetHandle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MapGdiObject()->at(h), &pen);
    EXPECT_EQ(NxGdiObject::FromHandle(h), &pen);

    auto* other = new NxPenIOS;
    EXPECT_FALSE(pen.Attach(other));
    EXPECT_FALSE(pen.Attach(nullptr));
    EXPECT_EQ(pen.GetHandle(), h);
    // A refused Attach takes no ownership, so the test still has to free this pen. The same holds
    // for the handle Detach returns, deleted at the end.
    delete other;

    NxGdiBase* detached = pen.Detach();
    EXPECT_EQ(detached, h);
    EXPECT_EQ(MapGdiObject()->count(h), 0u);
    EXPECT_TRUE(pen.DeleteObject()) << "an empty wrapper deletes nothing";
    delete detached;
}

TEST_F(HandleMap, DeletingASelectedObjectOnlyDetachesIt) {
    auto* pen = new NxPen(0, 3, 0x0000FFu);
    NxGdiBase* h = pen->GetHandle();
    // Marks the wrapper as selected by hand, without a canvas. DeleteObject then returns false and
    // drops the map record, but the pen behind the handle stays alive and is read again below.
    pen->selected = true;
    EXPECT_FALSE(pen->DeleteObject());
    EXPECT_EQ(pen->GetHandle(), nullptr);
    EXPECT_EQ(MapGdiObject()->count(h), 0u);
    delete pen;

    // The canvas hands the handle back; it gets a temporary owner.
    NxGdiObject* back = NxGdiObject::FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(MapTempGdiObject()->at(h), back);
    tagLOGPEN lp{};
    ASSERT_TRUE(static_cast<NxPen*>(back)->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, 0x0000FFu);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    // The new wrapper starts with fresh state: the old one's selected mark is not carried over
    // with the handle.
    EXPECT_FALSE(back->selected);
    EXPECT_EQ(back->saveCount, 0);
}

TEST_F(HandleMap, TemporaryWrappersAreTrimmedLowestHandleFirst) {
    std::vector<TrackedPen*> pens;
    for (int i = 0; i < 25; ++i) pens.push_back(new TrackedPen(live_));
    // Allocation order need not be address order. Once sorted, pens[0] to pens[3] are the lowest
    // handles, the ones trimming takes first.
    std::sort(pens.begin(), pens.end());
    for (TrackedPen* p : pens) ASSERT_NE(NxGdiObject::FromHandle(p), nullptr);

    // Asking for new wrappers trims old ones: of 25 handles 21 stay mapped, and the four lowest
    // are freed along with their pens.
    EXPECT_EQ(MapTempGdiObject()->size(), 21u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(live_.count(pens[i]), 0u) << i;
    for (int i = 4; i < 25; ++i) EXPECT_EQ(live_.count(pens[i]), 1u) << i;

    NxGdiObject::RemoveTempObject(0);
    EXPECT_TRUE(MapTempGdiObject()->empty());
    EXPECT_TRUE(live_.empty());
}

TEST_F(HandleMap, TrimmingKeepsWhatACanvasHoldsSelected) {
    std::vector<TrackedPen*> pens;
    for (int i = 0; i < 30; ++i) pens.push_back(new TrackedPen(live_));
    std::sort(pens.begin(), pens.end());
    // The lowest handle sits in a canvas; its temporary wrapper, made by a
    // current-object query, knows nothing of that.
    pens[0]->AddCanvasReference();
    // Thirty requests leave 21 wrappers, so the nine lowest go. The wrapper of pens[0] goes too,
    // but its pen survives through the canvas reference, while pens[1] has none and is freed.
    for (TrackedPen* p : pens) NxGdiObject::FromHandle(p);

    EXPECT_EQ(MapTempGdiObject()->size(), 21u);
    EXPECT_EQ(live_.count(pens[0]), 1u) << "a selected pen was freed";
    EXPECT_EQ(MapTempGdiObject()->count(pens[0]), 0u);
    EXPECT_EQ(live_.count(pens[1]), 0u);

    // Released by the canvas, it is owned again once handed back.
    pens[0]->ReleaseCanvasReference();
    NxGdiObject* owner = NxGdiObject::FromHandle(pens[0]);
    ASSERT_NE(owner, nullptr);
    NxGdiObject::RemoveTempObject(0);
    EXPECT_TRUE(live_.empty());
}

TEST_F(HandleMap, KindsWithoutTemporaryWrappers) {
    NxRgnIOS* region = new NxRgnIOS;
    // A region gets no temporary wrapper, so nothing takes ownership and the test deletes it
    // itself.
    EXPECT_EQ(NxGdiObject::FromHandle(region), nullptr);
    EXPECT_TRUE(MapTempGdiObject()->empty());
    delete region;
    EXPECT_EQ(NxGdiObject::FromHandle(nullptr), nullptr);
    EXPECT_TRUE(ngxcore::DeleteObject(nullptr));
    int anything = 0;
    // The address of a local variable is not a known handle; the call must report success without
    // trying to free it.
    EXPECT_TRUE(ngxcore::DeleteObject(&anything));

    // A bitmap handed back gets a bitmap wrapper.
    NxBitmapBase* bare = NxBitmap::newGdiBase();
    ASSERT_TRUE(bare->CreateBitmap(2, 2, 1, 24, nullptr));
    // FromHandle returns the base type, so the dynamic cast proves which kind of wrapper was made.
    // That wrapper now owns the bare bitmap, and TearDown frees both.
    auto* wrapper = dynamic_cast<NxBitmap*>(NxBitmap::FromHandle(bare));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWidth(), 2);
}

namespace {

// Writes to stderr because that is the stream EXPECT_EXIT matches against.
class LoudPen : public NxPenIOS {
public:
    ~LoudPen() override { std::fputs("pen freed\n", stderr); }
};

}  // namespace

// A plain test, with no fixture to empty the map: the two lines can only come from the teardown
// that std::exit sets off in the child process.
TEST(HandleMapExit, ProgramEndFreesTemporaryWrappersAndTheirObjects) {
    EXPECT_EXIT(
        {
            NxGdiObject::FromHandle(new LoudPen);
            NxGdiObject::FromHandle(new LoudPen);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "pen freed\npen freed\n");
}
