// The group: forming it in a document, snapshot scaling, stacking, quarter
// turns, ungrouping, hand-over of members and the undo swap.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <libxml/tree.h>

#include "../document/DocumentTestSupport.h"
#include "canvas/NxCanvas.h"
#include "package/NgxCtrl.h"
#include "shapes/GrpObj.h"
#include "shapes/RectObj.h"

namespace ngxcore {
namespace {

using document_test::EngineTest;

// Groups are tested in two settings. In a document, Group takes objects off the page and stands in
// their place, and Ungroup reverses this and deletes the group; PageOrder lists the page before
// and after to show who holds what. Free groups on the stack are filled with Add, which hands over
// ownership, and are then moved, turned, cloned, drawn and saved. Ownership is the thread through
// both: members are raw pointers, and each must have one owner at any time.
std::vector<CNxObj*> PageOrder(Ngx& doc) {
    CNxObjList* list = doc.GetObjects();
    return list ? std::vector<CNxObj*>(list->begin(), list->end()) : std::vector<CNxObj*>();
}

// For the tests that need a page to group on; those under the plain name Group use a group that
// stands alone.
class GroupInDocument : public EngineTest {};

TEST_F(GroupInDocument, GroupTakesTheFirstPlaceAndUngroupRestoresOrder) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    auto* before = new CRectObj(CRect(0, 0, 10, 10));
    auto* a = new CRectObj(CRect(100, 100, 300, 200));
    auto* b = new CRectObj(CRect(250, 150, 400, 500));
    auto* c = new CRectObj(CRect(50, 50, 60, 60));
    for (CNxObj* o : {static_cast<CNxObj*>(before), static_cast<CNxObj*>(a), static_cast<CNxObj*>(b),
                      static_cast<CNxObj*>(c)})
        ASSERT_TRUE(doc->Add(o, false, false, nullptr));

    // The rectangle passed in is not kept: an empty group has an empty rectangle until members
    // give it one.
    auto* g = new CGrpObj(CRect(1, 1, 1, 1));
    EXPECT_EQ(g->m_rect, CRect(0, 0, 0, 0));
    std::list<INxObj*> one{a};
    // One object is too few. The refused call leaves g usable, so the same group can be formed
    // with three members next.
    EXPECT_FALSE(g->Group(&one));
    std::list<INxObj*> members{a, b, c};
    ASSERT_TRUE(g->Group(&members));
    // The union of the members: left and top 50 come from c, right 400 and bottom 500 from b.
    EXPECT_EQ(g->m_rect, CRect(50, 50, 400, 500));
    // The group stands where a, its first member, stood; before keeps its place ahead of it.
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{before, g}));

    std::list<INxObj*> out;
    // g is deleted by this call when it succeeds, so it must not be used afterwards. The members
    // come back at the group's place and in their order.
    ASSERT_TRUE(g->Ungroup(&out));
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{before, a, b, c}));
    EXPECT_EQ(out, (std::list<INxObj*>{a, b, c}));
    EXPECT_EQ(a->GetParent(), nullptr);
}

TEST_F(GroupInDocument, GroupRefusesAFirstObjectOutsideThePage) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    auto* a = new CRectObj(CRect(100, 100, 300, 200));
    ASSERT_TRUE(doc->Add(a, false, false, nullptr));
    CRectObj loose(CRect(0, 0, 5, 5));
    // Gives the loose object the right document, so that the refusal can only come from its not
    // standing in the page.
    loose.SetRoot(doc.get());
    CGrpObj g;
    // The unplaced object goes first because the first member decides where the group is put.
    std::list<INxObj*> members{&loose, a};
    EXPECT_FALSE(g.Group(&members));
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{a}));
    EXPECT_TRUE(g.m_objects.empty());
    // g lives on the stack, so this refused call must not delete it as a successful one would.
    EXPECT_FALSE(g.Ungroup(nullptr)) << "an empty group";
}

// Grouping hands the page's objects to the group: an object named twice, one
// the page does not hold or a group that stands in the page already would be
// owned twice and deleted twice when the document closes.
TEST_F(GroupInDocument, GroupTakesEachPageObjectOnceAndNothingElse) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    auto* a = new CRectObj(CRect(100, 100, 300, 200));
    auto* b = new CRectObj(CRect(250, 150, 400, 500));
    auto* c = new CRectObj(CRect(0, 0, 50, 50));
    auto* d = new CRectObj(CRect(0, 0, 60, 60));
    for (CNxObj* o :
         {static_cast<CNxObj*>(a), static_cast<CNxObj*>(b), static_cast<CNxObj*>(c), static_cast<CNxObj*>(d)})
        ASSERT_TRUE(doc->Add(o, false, false, nullptr));

    auto* g = new CGrpObj(CRect(1, 1, 1, 1));
    // The second mention of a is dropped, which leaves two different objects, just enough for a
    // group.
    std::list<INxObj*> repeated{a, b, a};
    ASSERT_TRUE(g->Group(&repeated));
    EXPECT_EQ(std::vector<CNxObj*>(g->m_objects.begin(), g->m_objects.end()), (std::vector<CNxObj*>{a, b}));

    std::list<INxObj*> again{c, d};
    EXPECT_FALSE(g->Group(&again)) << "the group stands in the page already";
    auto* other = new CGrpObj(CRect(1, 1, 1, 1));
    // c alone would be acceptable; the member of g makes the whole call fail, and c stays in the
    // page.
    std::list<INxObj*> withMember{c, a};
    EXPECT_FALSE(other->Group(&withMember)) << "a is a member of g, not an object of the page";
    // After the repeat is dropped one object is left, below the minimum of two.
    std::list<INxObj*> once{c, c};
    EXPECT_FALSE(other->Group(&once)) << "one object is no group";
    // No call succeeded, so the page never took this group over and the test still owns it.
    delete other;
    // The three refused calls changed nothing: g stands at the place of a, followed by c and d.
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{g, c, d}));
    EXPECT_EQ(g->m_objects.size(), 2u);
    // Closes the document inside the test, which deletes g with its two members and then c and d.
    // A pointer held twice would be deleted twice here.
    doc.reset();
}

// Ungrouping hands the members to the page and deletes the group: a group
// inside another one would be deleted while the outer group still holds it.
TEST_F(GroupInDocument, OnlyAGroupThePageHoldsUngroups) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    auto* a = new CRectObj(CRect(100, 100, 300, 200));
    auto* b = new CRectObj(CRect(250, 150, 400, 500));
    auto* c = new CRectObj(CRect(0, 0, 50, 50));
    for (CNxObj* o : {static_cast<CNxObj*>(a), static_cast<CNxObj*>(b), static_cast<CNxObj*>(c)})
        ASSERT_TRUE(doc->Add(o, false, false, nullptr));
    auto* inner = new CGrpObj(CRect(1, 1, 1, 1));
    std::list<INxObj*> ab{a, b};
    ASSERT_TRUE(inner->Group(&ab));
    auto* outer = new CGrpObj(CRect(1, 1, 1, 1));
    // A group that stands in the page can itself become a member; after this call the page holds
    // only outer.
    std::list<INxObj*> nested{inner, c};
    ASSERT_TRUE(outer->Group(&nested));

    std::list<INxObj*> out;
    // Refused before anything is changed: out stays empty, and both groups keep their members.
    EXPECT_FALSE(inner->Ungroup(&out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{outer}));
    EXPECT_EQ(std::vector<CNxObj*>(outer->m_objects.begin(), outer->m_objects.end()),
              (std::vector<CNxObj*>{inner, c}));
    EXPECT_EQ(inner->m_objects.size(), 2u);

    // Puts inner and c into the page and deletes outer, so outer is not used below.
    ASSERT_TRUE(outer->Ungroup(&out));
    // Drops the pointer to inner, which the next successful call deletes.
    out.clear();
    ASSERT_TRUE(inner->Ungroup(&out)) << "standing in the page now";
    // a and b take the place of inner, ahead of c.
    EXPECT_EQ(PageOrder(*doc), (std::vector<CNxObj*>{a, b, c}));
    doc.reset();
}

TEST(Group, TwoMembersGiveTheirBoundingBox) {
    CGrpObj g;
    g.Add(new CRectObj(CRect(100, 100, 300, 200)));
    g.Add(new CRectObj(CRect(250, 150, 400, 500)));
    // A null member is ignored: neither the count nor the bounding box changes.
    g.Add(nullptr);
    EXPECT_EQ(g.m_rect, CRect(100, 100, 400, 500));
    EXPECT_EQ(g.m_objects.size(), 2u);
}

TEST(Group, ResizeThereAndBackRestoresTheSnapshot) {
    CGrpObj g;
    auto* a = new CRectObj(CRect(0, 0, 100, 100));
    auto* b = new CRectObj(CRect(150, 200, 300, 400));
    g.Add(a);
    g.Add(b);
    ASSERT_EQ(g.m_rect, CRect(0, 0, 300, 400));
    // The width doubles and the height stays, so only x values scale: the left edge of b goes from
    // 150 to 300 and its right edge from 300 to 600.
    EXPECT_TRUE(g.MoveTo(CRect(0, 0, 600, 400)));
    EXPECT_EQ(a->m_rect, CRect(0, 0, 200, 100));
    EXPECT_EQ(b->m_rect, CRect(300, 200, 600, 400));
    // The return value tells whether something changed; the rectangle the group already has gives
    // false.
    EXPECT_FALSE(g.MoveTo(CRect(0, 0, 600, 400)));
    EXPECT_TRUE(g.MoveTo(CRect(0, 0, 300, 400)));
    EXPECT_EQ(a->m_rect, CRect(0, 0, 100, 100));
    EXPECT_EQ(b->m_rect, CRect(150, 200, 300, 400));

    // With two numbers MoveTo shifts by an offset and does not go to a position: 150 + 10 = 160
    // and 200 + 20 = 220. An offset of zero therefore counts as no change.
    EXPECT_TRUE(g.MoveTo(10, 20));
    EXPECT_EQ(b->m_rect, CRect(160, 220, 310, 420));
    EXPECT_FALSE(g.MoveTo(0, 0));
}

TEST(Group, StackingPlacesMembersUnderOneAnother) {
    CGrpObj g;
    auto* a = new CRectObj(CRect(50, 50, 100, 80));
    auto* b = new CRectObj(CRect(0, 200, 40, 260));
    g.Add(a);
    g.Add(b);
    // Members keep their own size and are set below one another from (10, 10). a is 50 by 30 and
    // ends at y = 40, where b, 40 by 60, begins and runs to 100. The old gap between them is gone,
    // and the group shrinks to its members instead of filling the 500 by 500 it was given.
    g.MoveTo(CRect(10, 10, 500, 500), 2, 0, CRect(0, 0, 0, 0));
    EXPECT_EQ(a->m_rect, CRect(10, 10, 60, 40));
    EXPECT_EQ(b->m_rect, CRect(10, 40, 50, 100));
    EXPECT_EQ(g.m_rect, CRect(10, 10, 60, 100));
}

TEST(Group, QuarterTurnMovesCentresAndTurnsMembers) {
    CGrpObj g;
    auto* a = new CRectObj(CRect(0, 0, 100, 100));
    auto* b = new CRectObj(CRect(300, 100, 400, 200));
    g.Add(a);
    g.Add(b);
    ASSERT_EQ(g.m_rect, CRect(0, 0, 400, 200));
    const CRect before = a->m_rect;
    EXPECT_TRUE(g.Rotate(45));
    EXPECT_EQ(a->m_rect, before) << "45 degrees moves no member";
    EXPECT_EQ(a->GetObjectAngle(), 45);
    // The angle is absolute: after 45 this gives 135 and not 180. This step does move the members,
    // unlike the one before.
    EXPECT_TRUE(g.Rotate(135));
    EXPECT_EQ(a->GetObjectAngle(), 135);
    // About the centre (200, 100) a quarter turn takes (50, 50) and (350, 150)
    // to opposite sides of a vertical axis.
    const auto centre = [](const CRect& r) {
        return CPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    };
    // Relative to the centre, (50, 50) is (-150, -50). A quarter turn changes the old y distance
    // of 50 into the new x distance, so a lands at 200 + 50 and b at 200 - 50.
    EXPECT_EQ(centre(a->m_rect).x, 250);
    EXPECT_EQ(centre(b->m_rect).x, 150);
    EXPECT_EQ(g.GetObjectAngle(), 135);
}

TEST(Group, CloneReleaseAndUndoSwap) {
    CGrpObj g;
    g.Add(new CRectObj(CRect(0, 0, 100, 100)));
    g.Add(new CRectObj(CRect(100, 0, 200, 50)));
    std::unique_ptr<CGrpObj> copy(g.Clone());
    ASSERT_EQ(copy->m_objects.size(), 2u);
    // The members are cloned too. Shared pointers would be deleted once by each group.
    EXPECT_NE(copy->m_objects.front(), g.m_objects.front());
    EXPECT_EQ(copy->m_rect, g.m_rect);

    CNxObjList wrong;
    wrong.push_back(nullptr);
    EXPECT_FALSE(copy->ReleaseObjects(wrong)) << "a list that does not start with the group";
    EXPECT_EQ(copy->m_objects.size(), 2u);
    CNxObjList list;
    list.push_back(copy.get());
    // The pointers are taken first, because the release empties m_objects.
    CNxObj* first = copy->m_objects.front();
    CNxObj* second = copy->m_objects.back();
    EXPECT_TRUE(copy->ReleaseObjects(list));
    // Each member is inserted at the front of the list in turn, so they end up reversed and ahead
    // of the group.
    EXPECT_EQ(std::vector<CNxObj*>(list.begin(), list.end()),
              (std::vector<CNxObj*>{second, first, copy.get()}));
    EXPECT_TRUE(copy->m_objects.empty());
    // After the release the copy no longer owns its members, so the test has to delete them.
    delete first;
    delete second;

    // The record starts with no members and an angle of 90. Playing it exchanges its content with
    // that of the group, so g becomes empty while the record holds the members.
    CGrpObj::CUndoBuf record;
    record.attributes.m_nAngle = 90;
    CNxObj* member = g.m_objects.front();
    CGrpObj::PlayUndoChange(&g, &record);
    EXPECT_TRUE(g.m_objects.empty());
    EXPECT_EQ(g.m_nAngle, 90);
    // The second play is the redo: it swaps back and returns the same member object, not a copy.
    // It also leaves the members with g before the test ends.
    CGrpObj::PlayUndoChange(&g, &record);
    EXPECT_EQ(g.m_objects.front(), member);
    EXPECT_EQ(g.m_nAngle, 0);
}

// A member that notes the flags it is drawn with.
class DrawSpy : public CRectObj {
public:
    using CRectObj::CRectObj;
    void Draw(INxCanvas*, DrawFlag flags) override { seen.push_back(uint32_t(flags)); }
    // One entry for each call, so a comparison with a one-element vector also shows that the
    // member was drawn exactly once.
    std::vector<uint32_t> seen;
};

// Two new members of a group, which owns them.
template <typename Member>
std::pair<Member*, Member*> AddTwo(CGrpObj& g, const CRect& first, const CRect& second) {
    auto* a = new Member(first);
    auto* b = new Member(second);
    g.Add(a);
    g.Add(b);
    return {a, b};
}

TEST(Group, FrameFlagIsNotPassedToMembers) {
    CGrpObj g;
    auto [a, b] = AddTwo<DrawSpy>(g, CRect(0, 0, 100, 100), CRect(100, 0, 200, 100));
    NxCanvas canvas;
    // Both bits are set on the group, but the members must see Print alone.
    g.Draw(&canvas, INxObj::DrawFlag(INxObj::Frame | INxObj::Print));
    EXPECT_EQ(a->seen, (std::vector<uint32_t>{INxObj::Print}));
    EXPECT_EQ(b->seen, (std::vector<uint32_t>{INxObj::Print}));
}

TEST(Group, TrackerOfAHandleDragGivesTheDraggedRectangleAndMovesNothing) {
    CGrpObj g;
    auto [a, b] = AddTwo<CRectObj>(g, CRect(100, 100, 300, 200), CRect(250, 150, 400, 500));
    NxCanvas canvas;
    tagRECT out{};
    // Handle 8 is the bottom-right corner: the left and top of the group's rectangle stay, and the
    // point (600, 700) replaces right and bottom. The result goes to out only.
    g.DrawTrackerHandle(&canvas, 8, tagPOINT{600, 700}, INxObj::SelectObject, &out, false);
    EXPECT_EQ(CRect(out), CRect(100, 100, 600, 700)) << "the bottom-right corner follows the point";
    EXPECT_EQ(g.m_rect, CRect(100, 100, 400, 500));
    EXPECT_EQ(a->m_rect, CRect(100, 100, 300, 200));
    EXPECT_EQ(b->m_rect, CRect(250, 150, 400, 500));
}

TEST(Group, SavingKeepsEveryMemberAnEmptyOneToo) {
    CNgxCtrl ctx{nullptr, 0};
    ASSERT_TRUE(ctx.InitXMLPaser(0));
    ctx.CreateXML("document");
    xmlNodePtr body = ctx.CreateBodyNode();
    // Lists the element names below the group's "objects" child. A missing child gives a marker
    // text instead of an empty list, so that the last check can tell "not written" from "written
    // but empty".
    auto elements = [](xmlNodePtr group) {
        std::vector<std::string> names;
        xmlNodePtr objects = nullptr;
        for (xmlNodePtr c = group->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "objects")
                objects = c;
        if (!objects) return std::vector<std::string>{"(no objects element)"};
        for (xmlNodePtr c = objects->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) names.push_back(reinterpret_cast<const char*>(c->name));
        return names;
    };
    // A line is a rectangle of no height: it answers "empty" and must still be saved.
    auto* line = new CRectObj(CRect(0, 50, 200, 50));
    ASSERT_EQ(line->QueryObject(36, 0, 0), 0);
    CGrpObj g;
    g.Add(new CRectObj(CRect(0, 0, 100, 100)));
    // Put into the list directly and not through Add, so the group's rectangle does not take the
    // line in and only the saving is tested.
    g.m_objects.push_back(line);
    xmlNodePtr saved = ctx.CreateNode("nx:group", body);
    g.SerializeXML(ctx, saved, true);
    EXPECT_EQ(elements(saved), (std::vector<std::string>{"rect", "rect"}));

    CGrpObj read;
    // Reads from the node just written. The line must come back as a member with its zero height
    // unchanged.
    read.SerializeXML(ctx, saved, false);
    ASSERT_EQ(read.m_objects.size(), 2u);
    EXPECT_EQ(read.m_objects.back()->m_rect, CRect(0, 50, 200, 50));

    CGrpObj alone;
    xmlNodePtr none = ctx.CreateNode("nx:group", body);
    alone.SerializeXML(ctx, none, true);
    EXPECT_TRUE(elements(none).empty()) << "the objects element is written even when empty";
}

}  // namespace
}  // namespace ngxcore
