// Layout of a selection: alignment, distribution, step resizing, rotation
// and the stacking order.
#include "DocumentTestSupport.h"
#include "document/Cutline.h"
#include "document/LayoutPage.h"
#include "document/LayoutStyle.h"
#include "objects/NxObj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ngxcore;

// A kind that keeps its proportions and can be turned.
class Proportional : public CNxObj {
public:
    int64_t QueryObject(uint32_t code, uint64_t p, int64_t out) override {
        return code == 26 ? 1 : CNxObj::QueryObject(code, p, out);
    }
};

class Layout : public document_test::EngineTest {
protected:
    CNxObj* Put(Ngx& doc, const CRect& r) {
        auto* o = new Proportional();
        o->m_rect = r;
        doc.Add(o, false, false, nullptr);
        return o;
    }
};

TEST_F(Layout, AlignToTheSelection) {
    auto doc = NewDocument();
    CNxObj* a = Put(*doc, CRect(10, 0, 30, 20));
    CNxObj* b = Put(*doc, CRect(100, 50, 40, 70));  // stored right to left
    CNxObj* c = Put(*doc, CRect(0, 100, 5, 120));
    NxObjPtrList list{a, b, c};
    doc->SetModifiedFlag(false);
    doc->LayoutAlign(enumLayoutAlign(0), &list, false);
    EXPECT_EQ(a->m_rect.left, 0);
    EXPECT_EQ(std::min(b->m_rect.left, b->m_rect.right), 0);
    EXPECT_EQ(c->m_rect, CRect(0, 100, 5, 120));
    EXPECT_TRUE(doc->IsModified());
    doc->LayoutAlign(enumLayoutAlign(2), &list, false);
    EXPECT_EQ(std::max(b->m_rect.left, b->m_rect.right), 60);
    EXPECT_EQ(c->m_rect.right, 60);
    // Centre of 0..5 truncates to 2.
    CNxObj* odd = Put(*doc, CRect(0, 0, 5, 5));
    CNxObj* wide = Put(*doc, CRect(0, 10, 10, 20));
    NxObjPtrList pair{odd, wide};
    doc->LayoutAlign(enumLayoutAlign(1), &pair, false);
    EXPECT_EQ(odd->m_rect.left, 3);
    NxObjPtrList empty;
    doc->LayoutAlign(enumLayoutAlign(0), &empty, false);
}

TEST_F(Layout, DistributeAndOrder) {
    auto doc = NewDocument(u"Label One");
    CNxObj* a = Put(*doc, CRect(300, 10, 400, 50));
    CNxObj* b = Put(*doc, CRect(50, 10, 100, 50));
    NxObjPtrList list{a, b};
    doc->LayoutAlignJustify(false, &list, true);
    tagRECT p{};
    doc->GetSheetRect(nullptr, &p, false);
    EXPECT_EQ(b->m_rect.left, p.left);
    EXPECT_EQ(a->m_rect.right, p.right);

    CNxObj x(CRect(50, 100, 60, 110)), y(CRect(10, 100, 20, 110)), z(CRect(500, 20, 510, 30));
    NxObjPtrList sorted;
    for (INxObj* o : {static_cast<INxObj*>(&x), static_cast<INxObj*>(&y), static_cast<INxObj*>(&z)})
        CLayoutStyle::AddObjectList(sorted, o, true);
    EXPECT_EQ(sorted, (NxObjPtrList{&z, &y, &x}));
}

TEST_F(Layout, StepResizeKeepsProportions) {
    auto doc = NewDocument();
    struct Case {
        CRect from;
        bool enlarge;
        int64_t w, h;
    } cases[] = {{CRect(0, 0, 100, 50), true, 124, 62},
                 {CRect(0, 0, 24, 200), false, 21, 176},
                 {CRect(0, 0, 30, 20), false, 30, 20}};  // refused: too small
    for (const Case& c : cases) {
        CNxObj* o = Put(*doc, c.from);
        NxObjPtrList list{o};
        doc->LayoutResize(c.enlarge, &list);
        EXPECT_EQ(o->m_rect.Width(), c.w) << c.from.Width() << "x" << c.from.Height();
        EXPECT_EQ(o->m_rect.Height(), c.h) << c.from.Width() << "x" << c.from.Height();
    }
}

TEST_F(Layout, RotateByQuartersAndSteps) {
    auto doc = NewDocument();
    CNxObj* o = Put(*doc, CRect(0, 0, 100, 50));
    NxObjPtrList list{o};
    struct Case {
        int32_t quarters, angle;
    } cases[] = {{2, 180}, {5, 90}, {-1, 270}, {0, 0}};
    for (const Case& c : cases) {
        doc->LayoutRotate(c.quarters, &list);
        EXPECT_EQ(o->m_nAngle, c.angle) << c.quarters;
    }
    doc->LayoutRotate(true, &list);
    EXPECT_EQ(o->m_nAngle, 270);
    doc->LayoutRotate(false, &list);
    EXPECT_EQ(o->m_nAngle, 0);
}

TEST_F(Layout, StackingOrder) {
    auto doc = NewDocument();
    std::vector<CNxObj*> o;
    for (int i = 0; i < 5; ++i) o.push_back(Put(*doc, CRect(0, 0, 10, 10)));
    auto order = [&] { return std::vector<CNxObj*>(doc->GetObjects()->begin(), doc->GetObjects()->end()); };
    NxObjPtrList front{o[4]}, back{o[0]}, all(o.begin(), o.end()), two{o[3], o[1]};
    EXPECT_FALSE(doc->CanMoveZOrder(2353, &front));
    EXPECT_FALSE(doc->CanMoveZOrder(2352, &back));
    EXPECT_FALSE(doc->CanMoveZOrder(2355, &all));
    EXPECT_TRUE(doc->CanMoveZOrder(2355, &two));
    doc->MoveZOrder(2355, &two);
    EXPECT_EQ(order(), (std::vector<CNxObj*>{o[0], o[2], o[4], o[1], o[3]}));
    NxObjPtrList one{o[4]};
    doc->MoveZOrder(2352, &one);
    EXPECT_EQ(order(), (std::vector<CNxObj*>{o[0], o[4], o[2], o[1], o[3]}));
    doc->MoveZOrder(2353, &one);
    EXPECT_EQ(order(), (std::vector<CNxObj*>{o[0], o[2], o[4], o[1], o[3]}));
    doc->MoveZOrder(2354, &one);
    EXPECT_EQ(order(), (std::vector<CNxObj*>{o[4], o[0], o[2], o[1], o[3]}));
}

TEST_F(Layout, SelectionRectangleAndAlignmentReference) {
    auto doc = NewDocument();
    CNxObj* a = Put(*doc, CRect(10, 20, 30, 40));
    CNxObj* b = Put(*doc, CRect(100, 50, 40, 70));
    NxObjPtrList list{a, b};
    CRect out;
    EXPECT_TRUE(doc->GetSelectionRect(out, &list));
    EXPECT_EQ(out, CRect(10, 20, 100, 70));
    NxObjPtrList empty;
    EXPECT_FALSE(doc->GetSelectionRect(out, &empty));
    EXPECT_EQ(out, CRect(0, 0, 0, 0));
    CNxObj* line = Put(*doc, CRect(5, 5, 50, 5));
    NxObjPtrList flat{line};
    EXPECT_FALSE(doc->GetSelectionRect(out, &flat));
    // Codes 109 to 114 align to the selection, every other to the printable area.
    for (uint32_t code : {108u, 115u, 120u, 0u}) EXPECT_TRUE(Ngx::IsAlignSheet(code)) << code;
    for (uint32_t code = 109; code <= 114; ++code) EXPECT_FALSE(Ngx::IsAlignSheet(code)) << code;
}

// Stretching to the printable area: a selection that already fills it stays
// put; with cut lines the selection fills the piece that holds its centre.
TEST_F(Layout, StretchToThePrintableAreaOrTheCutPiece) {
    auto doc = NewDocument();
    tagRECT pT{};
    doc->GetSheetRect(nullptr, &pT, false);
    const CRect P(pT);
    CNxObj* full = Put(*doc, P);
    NxObjPtrList fills{full};
    doc->SetModifiedFlag(false);
    doc->LayoutResizeMaximize(false, &fills);
    EXPECT_EQ(full->m_rect, P);
    EXPECT_FALSE(doc->IsModified());
    doc->Remove(full, false);

    CCutline& cut = doc->GetCurrentPage()->m_cutline;
    ASSERT_TRUE(CCutline::IsEnable(doc.get()));
    int min = 0, max = 0;
    cut.GetMinMax(min, max);
    const int g = cut.GetMinInterval();
    ASSERT_GT(max, min + 4 * g);
    cut.m_arrFree = {min + g, min + 3 * g};
    cut.RecalcArray();
    ASSERT_EQ(cut.GetCount(false), 2);
    const bool portrait = doc->GetLayoutSheet()->IsPortrait();
    // A small object centred in the third piece, past the second cut.
    const int at = min + 3 * g + g / 2;
    CNxObj* o = Put(*doc, portrait ? CRect(P.left + 10, at - 5, P.left + 30, at + 5)
                                   : CRect(at - 5, P.top + 10, at + 5, P.top + 30));
    const CRect piece = cut.GetPrintableRect(2, true);
    NxObjPtrList one{o};
    doc->LayoutResizeMaximize(false, &one);
    EXPECT_EQ(o->m_rect, piece);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
