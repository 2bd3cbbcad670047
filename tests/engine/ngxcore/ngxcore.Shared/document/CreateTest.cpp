// First rectangles of new objects and the kinds creation refuses.
#include "DocumentTestSupport.h"
#include "objects/NxObj.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ngxcore;

class Creation : public document_test::EngineTest {};

TEST_F(Creation, InitialRectangles) {
    auto doc = NewDocument(u"Label One");
    tagRECT sT{};
    doc->GetSheetRect(nullptr, &sT, false);
    const CRect s(sT);
    // The square's side is the shorter side of the sheet, capped at 2160: a sheet of 3000 by 1500
    // gives 1500.
    const int64_t side = std::min<int64_t>({s.Width(), s.Height(), int64_t(2160)});
    // Kind 6012 starts flat, its bottom equal to its top, while 6004 gets a height of its own.
    struct Case {
        uint32_t id;
        CRect expected;
    } cases[] = {
        {0, CRect(s.left, s.top, s.left + side, s.top + side)},
        {6012, CRect(s.left, s.top, s.left + std::min<int64_t>(s.Width(), 2880), s.top)},
        {6004, CRect(s.left, s.top, s.left + std::min<int64_t>(s.Width(), 2880),
                     s.top + std::min<int64_t>(s.Height(), 2160))},
    };
    for (const Case& c : cases) EXPECT_EQ(CRect(doc->GetInitialPosition(c.id)), c.expected) << c.id;
    EXPECT_EQ(CRect(doc->GetInitialObjectPosition(INxObj::ObjectType(13))), CRect(doc->GetInitialPosition(6012)));

    // A new object goes below what the page holds when there is room.
    auto* o = new CNxObj(CRect(s.left, s.top, s.left + 100, s.top + 100));
    doc->Add(o, false, false, nullptr);
    const CRect next(doc->GetInitialPosition(0));
    // There is room below when more than 120 units remain under the object. With the sheet's top
    // at 0, a height of 221 puts the next square at y 100, while 220 sends it to the right of the
    // object.
    if (s.top + 100 + 120 < s.bottom) {
        EXPECT_EQ(next.top, s.top + 100);
        EXPECT_LE(next.bottom, s.bottom);
    } else {
        EXPECT_EQ(next.left, s.left + 100);
    }
    // Kind 0 stays square in either place, so a side shortened to fit must shorten the other.
    EXPECT_EQ(next.Width(), next.Height());
}

TEST_F(Creation, UnknownKindsMakeNothing) {
    auto doc = NewDocument();
    // A refused kind comes back as null from both entry points, so callers must test the result.
    EXPECT_EQ(doc->CreateObject(INxObj::ObjectType(15), nullptr), nullptr);
    EXPECT_EQ(doc->CreateObject(INxObj::ObjectType(99), nullptr), nullptr);
    EXPECT_EQ(doc->OnInsertNxObj(6005), nullptr);
}

}  // namespace
