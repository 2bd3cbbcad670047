// Links between objects of a page: making, removing, passing the parent's
// text on (into groups and table cells) and the repair after reading.
#include "DocumentTestSupport.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "shapes/GrpObj.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace ngxcore;
using document_test::EngineTest;
using document_test::TempFolder;

namespace {

// A linkable kind holding its text in one attribute, standing in for the
// text-bearing kinds.
class LinkCode : public CNxObj {
public:
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override {
        return code == 38 ? 1 : CNxObj::QueryObject(code, parameter, out);
    }
    void GetText(std::u16string& text, bool) const override { text = m_text; }
    void SetText(const std::u16string& text, bool) override { m_text = text; }
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override {
        CNxObj::SerializeXML(ctx, node, store);
        if (store)
            ctx.SetAttributeString("data", m_text, node);
        else
            m_text = ctx.GetAttributeString("data", node);
    }
    std::u16string m_text;
};

// A table whose cells hold objects; its own link state answers for it.
class CellTable : public CNxObj {
public:
    ~CellTable() override {
        for (CNxObj* cell : m_cells) delete cell;
    }
    bool IsTableObject() const override { return true; }
    bool GetCellObjects(CNxObjList& out, int32_t, const tagRECT*) override {
        out.insert(out.end(), m_cells.begin(), m_cells.end());
        return true;
    }
    void UpdateLinkObj(const std::u16string& text, uint32_t id) override {
        for (CNxObj* cell : m_cells)
            if (cell->QueryObject(39, id, 0) & 1) cell->UpdateLinkObj(text, id);
    }
    CNxObjList m_cells;
};

const NxObjKindRegistration<LinkCode> kLinkCode("CBcdObj");

class Links : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_TRUE(doc);
    }

    template <typename T = LinkCode>
    T* Put(const std::u16string& text = u"", uint32_t state = 0, uint32_t id = 0) {
        auto* o = new T;
        if constexpr (std::is_same_v<T, LinkCode>) o->m_text = text;
        o->m_rect = CRect(100, 100, 400, 300);
        o->m_nLinkState = state;
        o->m_nLinkID = id;
        doc->GetCurrentPage()->Add(o, nullptr);
        o->SetRoot(doc.get());
        return o;
    }

    std::unique_ptr<Ngx> doc;
};

struct LinkOf {
    uint32_t state, id;
    bool operator==(const LinkOf&) const = default;
};
LinkOf Of(CNxObj* o) {
    return {o->m_nLinkState, o->m_nLinkID};
}
std::ostream& operator<<(std::ostream& s, const LinkOf& l) {
    return s << "{state " << l.state << ", id " << l.id << "}";
}

TEST_F(Links, LinkingMakesTheFirstLinkableObjectTheParentAndHandsItsTextOn) {
    CNxObj* shape = Put<CNxObj>();
    LinkCode* a = Put(u"first");
    LinkCode* b = Put(u"second");
    LinkCode* c = Put(u"third");
    c->m_nMergeTarget = 0x1234;
    NxObjPtrList list{shape, a, b, c};
    doc->SetModifiedFlag(false);
    doc->LayoutLink(&list);
    EXPECT_EQ(Of(shape), (LinkOf{0, 0}));
    EXPECT_EQ(Of(a), (LinkOf{2, 1}));
    EXPECT_EQ(Of(b), (LinkOf{1, 1}));
    EXPECT_EQ(Of(c), (LinkOf{1, 1}));
    EXPECT_EQ(c->m_nMergeTarget, 0u);
    EXPECT_EQ(b->m_text, u"first");
    EXPECT_EQ(c->m_text, u"first");
    EXPECT_TRUE(doc->IsModified());

    // Editing the parent reaches every child; the kinds call this after a text change.
    a->m_text = u"edited";
    doc->UpdateLinkObj(a);
    EXPECT_EQ(b->m_text, u"edited");
    EXPECT_EQ(c->m_text, u"edited");
}

TEST_F(Links, ANewLinkTakesTheSmallestFreeIdentifierOfThePageInsideGroupsAndCells) {
    Put(u"", 2, 1);
    auto* group = new CGrpObj(CRect(0, 0, 10, 10));
    group->SetRoot(doc.get());
    auto* member = new LinkCode;
    member->m_nLinkState = 1;
    member->m_nLinkID = 3;
    group->Add(member);
    doc->GetCurrentPage()->Add(group, nullptr);
    LinkCode* a = Put(u"a");
    LinkCode* b = Put(u"b");
    NxObjPtrList list{a, b};
    doc->LayoutLink(&list);
    EXPECT_EQ(Of(a), (LinkOf{2, 2}));

    auto* table = Put<CellTable>();
    auto* cell = new LinkCode;
    cell->m_nLinkState = 1;
    cell->m_nLinkID = 4;
    table->m_cells.push_back(cell);
    LinkCode* c = Put(u"c");
    LinkCode* d = Put(u"d");
    NxObjPtrList next{c, d};
    doc->LayoutLink(&next);
    EXPECT_EQ(Of(c), (LinkOf{2, 5}));
}

TEST_F(Links, ALinkWithoutChildrenLeavesItsFirstObjectUnlinked) {
    LinkCode* a = Put(u"a", 1, 7);  // an earlier child link is cleared too
    LinkCode* bound = Put(u"bound");
    bound->m_strMergeField = u"Name";
    CNxObj* shape = Put<CNxObj>();
    NxObjPtrList list{a, bound, shape};
    doc->SetModifiedFlag(false);
    doc->LayoutLink(&list);
    EXPECT_EQ(Of(a), (LinkOf{0, 0}));
    EXPECT_EQ(Of(bound), (LinkOf{0, 0}));
    EXPECT_EQ(bound->m_text, u"bound");
    EXPECT_TRUE(doc->IsModified());

    NxObjPtrList none{shape};
    doc->LayoutLink(&none);
    doc->LayoutLink(nullptr);
    EXPECT_EQ(Of(shape), (LinkOf{0, 0}));
}

TEST_F(Links, LinkingAChildMakesItParentOfTheNewLink) {
    LinkCode* p = Put(u"p", 2, 1);
    LinkCode* child = Put(u"p", 1, 1);
    LinkCode* other = Put(u"other");
    NxObjPtrList list{child, other};
    doc->LayoutLink(&list);
    EXPECT_EQ(Of(child), (LinkOf{3, 2}));
    EXPECT_EQ(other->m_text, u"p");

    // As a child of no other link it takes no text through the child path.
    p->m_text = u"new";
    p->m_nLinkID = 2;
    doc->UpdateLinkObj(p);
    EXPECT_EQ(child->m_text, u"p");
}

TEST_F(Links, UnlinkingRepairsWhatIsLeft) {
    struct Case {
        const char* name;
        std::vector<int> unlink;  // indexes of parent 0 and children 1, 2
        LinkOf after[3];
    } cases[] = {
        {"the parent alone", {0}, {{0, 0}, {0, 0}, {0, 0}}},
        {"every child", {1, 2}, {{0, 0}, {0, 0}, {0, 0}}},
        {"one child", {2}, {{2, 1}, {1, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = NewDocument();
        LinkCode* o[3] = {Put(u"a"), Put(u"b"), Put(u"c")};
        NxObjPtrList all{o[0], o[1], o[2]};
        doc->LayoutLink(&all);
        NxObjPtrList list;
        for (int i : c.unlink) list.push_back(o[i]);
        doc->SetModifiedFlag(false);
        doc->LayoutUnLink(&list);
        EXPECT_TRUE(doc->IsModified());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(o[i]), c.after[i]) << i;
        EXPECT_EQ(o[1]->m_text, u"a");
        EXPECT_EQ(o[2]->m_text, u"a");
    }
}

TEST_F(Links, TheParentsTextReachesChildrenInGroupsAndTableCells) {
    LinkCode* p = Put(u"old", 2, 1);
    auto* group = new CGrpObj(CRect(0, 0, 10, 10));
    group->SetRoot(doc.get());
    auto* member = new LinkCode;
    member->m_nLinkState = 1;
    member->m_nLinkID = 1;
    auto* stranger = new LinkCode;
    stranger->m_nLinkState = 1;
    stranger->m_nLinkID = 2;
    group->Add(member);
    group->Add(stranger);
    doc->GetCurrentPage()->Add(group, nullptr);
    auto* table = Put<CellTable>();
    auto* cell = new LinkCode;
    cell->m_nLinkState = 1;
    cell->m_nLinkID = 1;
    table->m_cells.push_back(cell);

    EXPECT_EQ(doc->GetLinkParentObj(doc->GetObjects(), 1, nullptr), p);
    EXPECT_EQ(doc->GetLinkChildObjList(doc->GetObjects(), 1, nullptr, nullptr), 2);
    p->m_text = u"new";
    doc->UpdateLinkObj(p);
    EXPECT_EQ(member->m_text, u"new");
    EXPECT_EQ(cell->m_text, u"new");
    EXPECT_EQ(stranger->m_text, u"");

    // Repair keeps the links that have both ends and drops the one without a parent.
    doc->LinkObjRefresh();
    EXPECT_EQ(Of(member), (LinkOf{1, 1}));
    EXPECT_EQ(Of(cell), (LinkOf{1, 1}));
    EXPECT_EQ(Of(stranger), (LinkOf{0, 0}));
    EXPECT_EQ(Of(p), (LinkOf{2, 1}));
}

TEST_F(Links, TheWalksVisitCellsAndStopAfterTheCurrentObject) {
    LinkCode* a = Put(u"", 2, 1);
    auto* table = Put<CellTable>();
    auto* c1 = new LinkCode;
    auto* c2 = new LinkCode;
    c1->m_nLinkState = c2->m_nLinkState = 1;
    table->m_cells.push_back(c1);
    table->m_cells.push_back(c2);
    LinkCode* b = Put(u"", 1, 1);
    CNxObjList* page = doc->GetObjects();
    std::vector<CNxObj*> forward, backward;
    for (CNxObj* o = doc->GetNextObject(page, 39, nullptr, true, 0, nullptr, nullptr); o;
         o = doc->GetNextObject(page, 39, o, true, 0, nullptr, nullptr))
        forward.push_back(o);
    for (CNxObj* o = doc->GetPrevObject(page, 39, nullptr, true, 0, nullptr, nullptr); o;
         o = doc->GetPrevObject(page, 39, o, true, 0, nullptr, nullptr))
        backward.push_back(o);
    EXPECT_EQ(forward, (std::vector<CNxObj*>{a, c1, c2, b}));
    EXPECT_EQ(backward, (std::vector<CNxObj*>{b, c2, c1, a}));
    // An object listed twice: the searches end, and it stays its own link's parent.
    doc->GetObjects()->push_back(a);
    EXPECT_EQ(doc->GetLinkChildObjList(page, 1, nullptr, nullptr), 1);
    doc->LinkObjRefresh();
    EXPECT_EQ(Of(a), (LinkOf{2, 1}));
    doc->GetObjects()->pop_back();
    bool found = true;
    LinkCode absent;
    EXPECT_EQ(doc->GetNextObject(page, 39, &absent, true, 0, nullptr, &found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(doc->GetNextObject(page, 39, b, true, 0, nullptr, &found), nullptr);
    EXPECT_TRUE(found);
}

TEST_F(Links, LinksSurviveSavingAndReadingIsRepaired) {
    LinkCode* p = Put(u"parent", 0, 0);
    LinkCode* child = Put(u"", 0, 0);
    NxObjPtrList list{p, child};
    doc->LayoutLink(&list);
    // Damage that a file may carry: a second parent of the same link, a child
    // whose link has no parent, and a child showing an old text.
    Put(u"twin", 2, 1);
    Put(u"orphan", 1, 9);
    child->m_text = u"stale";
    TempFolder tmp;
    const std::string path = tmp / "links.ngx";
    ASSERT_TRUE(doc->saveNgx(path));

    auto loaded = NewDocument();
    ASSERT_TRUE(loaded->loadNgx(path, INgx::SerializeOperation(0)));
    std::vector<LinkCode*> objs;
    for (CNxObj* o : *loaded->GetObjects()) objs.push_back(dynamic_cast<LinkCode*>(o));
    ASSERT_EQ(objs.size(), 4u);
    for (LinkCode* o : objs) ASSERT_TRUE(o);
    EXPECT_EQ(Of(objs[0]), (LinkOf{2, 1}));
    EXPECT_EQ(Of(objs[1]), (LinkOf{1, 1}));
    EXPECT_EQ(objs[1]->m_text, u"parent");
    EXPECT_EQ(Of(objs[2]), (LinkOf{0, 0}));
    EXPECT_EQ(objs[2]->m_text, u"twin");
    EXPECT_EQ(Of(objs[3]), (LinkOf{0, 0}));
    EXPECT_EQ(objs[3]->m_text, u"orphan");

    // The reloaded link still works.
    objs[0]->m_text = u"again";
    loaded->UpdateLinkObj(objs[0]);
    EXPECT_EQ(objs[1]->m_text, u"again");
}

}  // namespace
