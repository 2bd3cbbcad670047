// The objects of the current page: adding and pasting, hit testing with
// click-through, numbering, and copy and paste as XML.
#include "DocumentTestSupport.h"
#include "document/BkgrObj.h"
#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "shapes/IFrameObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

using namespace ngxcore;

// Stand-ins for three registered kinds, so that export and import can tell them apart.
class ShapeA : public CNxObj {
public:
    void GetClassName(std::u16string& name) override { name = u"ShapeA"; }
};
class ShapeB : public CNxObj {
public:
    void GetClassName(std::u16string& name) override { name = u"ShapeB"; }
};
class Numbered : public CNxObj {
public:
    void GetClassName(std::u16string& name) override { name = u"Numbered"; }
    int64_t QueryObject(uint32_t code, uint64_t p, int64_t out) override {
        return code == 12 ? 1 : CNxObj::QueryObject(code, p, out);
    }
    void Numbering(int32_t step) override { number += step; }
    int number = 0;
};
// Stand-ins for the kinds with paste and creation rules of their own.
class PastedSymbol : public CNxObj {
public:
    void InitSize() override { ++sized; }
    int sized = 0;
};
class PastedFrame : public CNxObj, public IFrameObj {
public:
    void SetProperties(_FrameProperty) override {}
    void GetProperties(_FrameProperty&) override {}
    int32_t GetMaxIndex(tagFRAMECATEGORY) override { return 0; }
    void DrawPart(INxCanvas*, tagRECT&, tagFRAMECATEGORY, int32_t) override {}
    CRect GetInsideRect() override { return inside; }
    CRect inside{0, 0, 0, 0};
};
class CellTable : public CNxObj {
public:
    bool IsTableObject() const override { return true; }
    int32_t GetCellCount() const override { return cells; }
    int32_t cells = 0;
};
class CableLabel : public CNxObj {
public:
    explicit CableLabel(const CRect& r = CRect()) : CNxObj(r) {}
    void InitCable() override { cableRoot = m_pRoot; }
    Ngx* cableRoot = nullptr;
};
CNxObj* NewCable(const CRect& r) {
    return new CableLabel(r);
}

const NxObjKindRegistration<ShapeA> kA("CSineObj");
const NxObjKindRegistration<PastedSymbol> kSymbol("CSymbolObj");
const NxObjKindRegistration<CableLabel> kCable("CCableObj", nullptr, &NewCable, 6020);
const NxObjKindRegistration<ShapeB> kB("CFrameObj");
const NxObjKindRegistration<Numbered> kN("CArrangeObj");

class Objects : public document_test::EngineTest {
protected:
    template <typename T = CNxObj>
    T* Put(Ngx& doc, const CRect& r, INxObj* position = nullptr) {
        auto* o = new T();
        o->m_rect = r;
        EXPECT_TRUE(doc.Add(o, false, false, position));
        return o;
    }
    static std::vector<CNxObj*> Order(Ngx& doc) {
        return std::vector<CNxObj*>(doc.GetObjects()->begin(), doc.GetObjects()->end());
    }
};

TEST_F(Objects, AddPositionsAndRefusals) {
    auto doc = NewDocument();
    doc->SetModifiedFlag(false);
    CNxObj* a = Put(*doc, CRect(0, 0, 10, 10));
    EXPECT_TRUE(doc->IsModified());
    CNxObj* top = Put(*doc, CRect(0, 0, 10, 10));
    CNxObj* bottom = Put(*doc, CRect(0, 0, 10, 10), reinterpret_cast<INxObj*>(~uintptr_t(0)));
    CNxObj* below = Put(*doc, CRect(0, 0, 10, 10), top);
    EXPECT_EQ(Order(*doc), (std::vector<CNxObj*>{bottom, a, below, top}));
    EXPECT_FALSE(doc->Add(nullptr, false, false, nullptr));
    EXPECT_EQ(a->m_pRoot, doc.get());
    doc->Remove(below, false);
    EXPECT_EQ(Order(*doc), (std::vector<CNxObj*>{bottom, a, top}));
}

TEST_F(Objects, PasteAdjustments) {
    auto doc = NewDocument(u"Label One");
    tagRECT sT{};
    doc->GetSheetRect(nullptr, &sT, false);
    const CRect s(sT);
    struct Case {
        CRect from;
        const tagRECT* target;
        CRect expected;
    };
    const tagRECT small{s.left + 10, s.top + 10, s.left + 60, s.top + 30};
    const Case cases[] = {
        // wider than the printable area and left of it: cut to the area at its left edge
        {CRect(s.left - 200, s.top + 50, s.right, s.top + 350), nullptr,
         CRect(s.left, s.top + 50, s.right, s.top + 350)},
        // wholly inside: stays
        {CRect(s.left + 5, s.top + 5, s.left + 105, s.top + 55), nullptr,
         CRect(s.left + 5, s.top + 5, s.left + 105, s.top + 55)},
        // a smaller target: the target's size at its corner
        {CRect(0, 0, 500, 500), &small, CRect(small)},
    };
    for (const Case& c : cases) {
        CNxObj o(c.from);
        doc->AdjustPasteObject(&o, c.target);
        EXPECT_EQ(o.m_rect, c.expected) << c.from.left << "," << c.from.top;
    }
}

TEST_F(Objects, PasteAndAddRulesOfTheKinds) {
    auto doc = NewDocument(u"Label One");
    tagRECT sT{};
    doc->GetSheetRect(nullptr, &sT, false);
    const CRect s(sT);
    ASSERT_GE(s.Width(), 500);
    ASSERT_GE(s.Height(), 250);

    // A pasted symbol starts again at the first place of a new symbol, sized afresh.
    const CRect first(doc->GetInitialPosition(6011));
    auto* symbol = new PastedSymbol;
    symbol->m_rect = CRect(s.left + 300, s.top + 100, s.left + 340, s.top + 120);
    ASSERT_TRUE(doc->Add(symbol, true, false, nullptr));
    EXPECT_EQ(symbol->m_rect, first);
    EXPECT_EQ(symbol->sized, 1);
    auto* unpasted = new PastedSymbol;
    ASSERT_TRUE(doc->Add(unpasted, false, false, nullptr));
    EXPECT_EQ(unpasted->sized, 0);
    doc->Remove(symbol, false);
    doc->Remove(unpasted, false);

    // A pasted frame fits what lies inside its inner area into that area and
    // leaves the rest alone.
    CNxObj* inner = Put(*doc, CRect(s.left + 250, s.top + 125, s.left + 300, s.top + 150));
    CNxObj* across = Put(*doc, CRect(s.left + 10, s.top + 10, s.left + 30, s.top + 20));
    auto* frame = new PastedFrame;
    frame->m_rect = CRect(s.left, s.top, s.left + 500, s.top + 250);
    frame->inside = CRect(s.left + 50, s.top + 25, s.left + 450, s.top + 225);
    ASSERT_TRUE(doc->Add(frame, true, false, nullptr));
    EXPECT_EQ(inner->m_rect, CRect(s.left + 250, s.top + 125, s.left + 290, s.top + 145));
    EXPECT_EQ(across->m_rect, CRect(s.left + 10, s.top + 10, s.left + 30, s.top + 20));
    auto* hollow = new PastedFrame;
    hollow->m_rect = frame->m_rect;
    ASSERT_TRUE(doc->Add(hollow, true, false, nullptr));
    EXPECT_EQ(inner->m_rect, CRect(s.left + 250, s.top + 125, s.left + 290, s.top + 145));

    // A table needs cells; a page holds one cable label, made through its kind.
    const size_t before = doc->GetObjects()->size();
    CellTable empty;
    EXPECT_FALSE(doc->Add(&empty, false, false, nullptr));
    EXPECT_FALSE(doc->Add(&empty, true, false, nullptr));
    EXPECT_EQ(doc->GetObjects()->size(), before);
    auto* table = new CellTable;
    table->cells = 4;
    EXPECT_TRUE(doc->Add(table, false, false, nullptr));
    auto* cable = dynamic_cast<CableLabel*>(doc->CreateObject(INxObj::ObjectType(9), nullptr));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->cableRoot, doc.get());
    EXPECT_TRUE(doc->Add(cable, true, false, nullptr));
    std::unique_ptr<INxObj> second(doc->CreateObject(INxObj::ObjectType(9), nullptr));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(doc->Add(second.get(), true, false, nullptr));
}

TEST_F(Objects, HitTestingAndClickThrough) {
    auto doc = NewDocument();
    CNxObj* a = Put(*doc, CRect(0, 0, 100, 100));
    CNxObj* b = Put(*doc, CRect(50, 50, 150, 150));
    const tagPOINT p{60, 60};
    NxObjPtrList none, selB{b}, all;
    EXPECT_EQ(doc->ObjectAt(p, &none), nullptr);
    EXPECT_EQ(doc->ObjectAt(p, &selB), b);
    EXPECT_EQ(doc->ObjectAt(p, std::u16string()), b);
    struct Case {
        NxObjPtrList* list;
        bool backward;
        INxObj* expected;
    } cases[] = {{&selB, false, a}, {&selB, true, a}, {nullptr, false, a}, {nullptr, true, b}};
    for (const Case& c : cases) EXPECT_EQ(doc->ObjectAtNext(p, c.list, c.backward, 0), c.expected) << c.backward;
    doc->GetNxObjects(&all);
    EXPECT_EQ(all, (NxObjPtrList{a, b}));
    EXPECT_EQ(CRect(doc->GetObjectsRect(&all)), CRect(0, 0, 150, 150));
    EXPECT_EQ(CRect(doc->GetObjectsRect(static_cast<NxObjPtrList*>(nullptr))), CRect(0, 0, 1, 1));
    EXPECT_EQ(CRect(doc->GetObjectsRect(&none)), CRect(0, 0, 0, 0));
}

TEST_F(Objects, NumberingStepsTheNumberedOnly) {
    auto doc = NewDocument();
    auto* n = Put<Numbered>(*doc, CRect(0, 0, 10, 10));
    Put(*doc, CRect(0, 0, 10, 10));
    doc->IncreaseNumber(3);
    doc->IncreaseNumber(-1);
    EXPECT_EQ(n->number, 2);
}

TEST_F(Objects, ExportAndImportInOrder) {
    auto doc = NewDocument();
    NxObjPtrList list{Put<ShapeA>(*doc, CRect(0, 0, 100, 50)), Put<ShapeB>(*doc, CRect(10, 10, 60, 60)),
                      Put<ShapeA>(*doc, CRect(20, 0, 40, 80))};
    EXPECT_EQ(doc->ExportObjects(nullptr), "");
    NxObjPtrList empty;
    EXPECT_EQ(doc->ExportObjects(&empty), "");
    const std::string xml = doc->ExportObjects(&list);
    ASSERT_FALSE(xml.empty());
    document_test::TempFolder dir;
    const std::string file = dir / "objects.xml";
    std::ofstream(file) << xml;
    EXPECT_EQ(document_test::Shell("xmllint --noout '" + file + "'"), "");

    NxObjPtrList read;
    ASSERT_TRUE(doc->ImportObjects(xml, &read));
    ASSERT_EQ(read.size(), 3u);
    auto it = read.begin();
    for (INxObj* original : list) {
        EXPECT_EQ(typeid(**it), typeid(*original));
        EXPECT_EQ(dynamic_cast<CNxObj*>(*it)->m_rect, dynamic_cast<CNxObj*>(original)->m_rect);
        ++it;
    }
    for (INxObj* o : read) o->Remove();
}

TEST_F(Objects, BadClipboardTextAddsNothing) {
    auto doc = NewDocument();
    NxObjPtrList list{Put<ShapeA>(*doc, CRect(0, 0, 100, 50))};
    const std::string xml = doc->ExportObjects(&list);
    ASSERT_FALSE(xml.empty());
    const size_t before = doc->GetObjects()->size();
    document_test::TempFolder dir;
    const std::string secret = dir / "secret.txt";
    std::ofstream(secret) << "TOPSECRET";
    const std::string entity = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file://" + secret +
                               "\">]><document xmlns=\"" + std::string(xml.substr(xml.find("xmlns=\"") + 7,
                                                                                   xml.find('"', xml.find("xmlns=\"") + 7) -
                                                                                       xml.find("xmlns=\"") - 7)) +
                               "\"><body>&x;</body></document>";
    // Malformed or truncated text is refused; the entity is neither loaded nor expanded.
    const struct {
        std::string text;
        bool ok;
    } cases[] = {{xml.substr(0, xml.size() / 2), false}, {"not xml at all", false}, {entity, true}};
    for (const auto& c : cases) {
        NxObjPtrList read;
        EXPECT_EQ(doc->ImportObjects(c.text, &read), c.ok) << c.text.substr(0, 40);
        EXPECT_TRUE(read.empty()) << c.text.substr(0, 40);
        for (INxObj* o : read) o->Remove();
    }
    EXPECT_EQ(doc->GetObjects()->size(), before);
    NxObjPtrList none;
    EXPECT_FALSE(doc->ImportObjects("", &none));
    EXPECT_FALSE(doc->ImportObjects(xml, nullptr));
}

TEST_F(Objects, InsertRunsBeforeAndAfterAPosition) {
    auto doc = NewDocument();
    CNxObj* a = Put(*doc, CRect(0, 0, 10, 10));
    CNxObj* b = Put(*doc, CRect(0, 0, 10, 10));
    auto* x = new CNxObj();
    auto* y = new CNxObj();
    auto* z = new CNxObj();
    CNxObjList& page = *doc->GetObjects();
    const auto atB = std::find(page.begin(), page.end(), b);
    auto first = doc->InsertListBefore({x, y}, atB);
    EXPECT_EQ(*first, x);
    EXPECT_EQ(Order(*doc), (std::vector<CNxObj*>{a, x, y, b}));
    first = doc->InsertListAfter({z}, page.begin());
    EXPECT_EQ(*first, z);
    EXPECT_EQ(Order(*doc), (std::vector<CNxObj*>{a, z, x, y, b}));
    // An empty run puts nothing in and hands the position back.
    EXPECT_EQ(doc->InsertListAfter({}, atB), atB);
    EXPECT_EQ(doc->InsertListBefore({}, page.end()), page.end());
    EXPECT_EQ(Order(*doc), (std::vector<CNxObj*>{a, z, x, y, b}));
    for (CNxObj* o : {x, y, z}) {
        o->SetRoot(doc.get());
        o->SetLayoutSheet(doc->GetLayoutSheet());
    }
}

TEST_F(Objects, BackgroundObjectOfTheCurrentPage) {
    auto doc = NewDocument();
    CBkgrObj* bkgr = doc->GetBkgrObj();
    ASSERT_NE(bkgr, nullptr);
    EXPECT_EQ(static_cast<IBkgrObj*>(bkgr), doc->GetBackgroundObj());
}

}  // namespace
