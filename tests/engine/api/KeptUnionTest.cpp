// Engine documents whose objects come from the kind libraries the API
// links. The union of the page's objects that places new objects is kept between
// calls; through a series of edits it must answer exactly as a walk over
// every object does, and new objects must land where a document that kept
// nothing would put them.
#include "ApiTestSupport.h"
#include "document/LayoutPage.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "shapes/IRectObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using namespace ngxcore;

class KeptUnion : public document_test::EngineTest {
protected:
    // Every answer the kept union gives, against a walk over the objects,
    // for the printable area (the one new objects ask about), no area, the
    // sheet and a small area in the middle; then the first rectangles of new
    // objects against those of the same page once it keeps nothing.
    static void ExpectAsWalked(Ngx& doc, const std::string& step) {
        SCOPED_TRACE(step);
        const uint32_t kinds[] = {0, 6001, 6004, 6007, 6012, 6013};
        std::vector<CRect> kept;
        for (uint32_t id : kinds) kept.push_back(CRect(doc.GetInitialPosition(id)));

        tagRECT sheet{}, printable{};
        doc.GetSheetRect(&sheet, &printable, false);
        const CRect p(printable);
        const CRect middle(p.CenterPoint().x - 200, p.CenterPoint().y - 50, p.CenterPoint().x + 200,
                           p.CenterPoint().y + 50);
        const tagRECT* areas[] = {&printable, nullptr, &sheet, &middle, &printable};
        for (const tagRECT* area : areas) {
            CRect a, b;
            const uint32_t n = doc.GetWithinRect(&a, area);
            EXPECT_EQ(n, doc.GetWithinRectWalking(&b, area)) << (area ? CRect(*area).left : -1);
            EXPECT_EQ(a, b);
        }

        // What is kept says which objects the page holds, as the list does.
        const CLayoutPage* page = doc.GetCurrentPage();
        ASSERT_TRUE(page);
        for (CNxObj* obj : Listed(doc)) EXPECT_NE(page->Holds(obj), std::optional<bool>(false));
        std::unique_ptr<INxObj> unplaced(doc.CreateObject(INxObj::ObjectType(13), nullptr));
        EXPECT_NE(page->Holds(dynamic_cast<CNxObj*>(unplaced.get())), std::optional<bool>(true));

        doc.GetObjects();  // takes the list writable: nothing is kept any more
        for (size_t i = 0; i < std::size(kinds); ++i)
            EXPECT_EQ(kept[i], CRect(doc.GetInitialPosition(kinds[i]))) << kinds[i];
    }

    static CNxObj* Place(Ngx& doc, int32_t kind) {
        auto* obj = dynamic_cast<CNxObj*>(doc.CreateObject(INxObj::ObjectType(kind), nullptr));
        if (!obj) return nullptr;
        if (kind == 13) obj->SetText(u"text " + std::u16string(1, char16_t(u'A' + kind)), false);
        doc.Add(obj, true, false, nullptr);
        return obj;
    }

    static std::vector<CNxObj*> Listed(Ngx& doc) {
        const CNxObjList* list = doc.PageObjects();
        return list ? std::vector<CNxObj*>(list->begin(), list->end()) : std::vector<CNxObj*>();
    }
};

TEST_F(KeptUnion, AnswersAsAWalkThroughEdits) {
    for (const char16_t* printer : {u"Tape One", u"Label One"}) {
        SCOPED_TRACE(printer == std::u16string(u"Tape One") ? "tape" : "label");
        auto doc = NewDocument(printer);
        ASSERT_TRUE(doc);
        ExpectAsWalked(*doc, "empty page");

        // Texts, rectangles, barcodes, lines, symbols and stamps, one by one,
        // each placed where the one before left room.
        const int32_t kinds[] = {13, 2, 2, 13, 0, 3, 1, 12, 2, 13, 2, 2};
        for (int32_t kind : kinds) {
            ASSERT_TRUE(Place(*doc, kind)) << kind;
            ExpectAsWalked(*doc, "added kind " + std::to_string(kind));
        }

        // The edits below change the objects in every way the union sees.
        std::vector<CNxObj*> at = Listed(*doc);
        ASSERT_GE(at.size(), 10u);
        const std::vector<std::pair<std::string, std::function<void()>>> edits = {
            {"moved", [&] { at[1]->MoveTo(40, 25); }},
            {"front one shrunk",
             [&] {
                 CNxObj* front = Listed(*doc).back();
                 CRect r = front->m_rect;
                 front->MoveTo(CRect(r.left, r.top, r.left + r.Width() / 3, r.top + r.Height() / 3));
             }},
            {"grown past the page",
             [&] {
                 CRect r = at[2]->m_rect;
                 at[2]->MoveTo(CRect(r.left, r.top, r.right + 4000, r.bottom + 900));
             }},
            {"edge written", [&] { at[2]->m_rect.SetBottom(at[2]->m_rect.top + 10); }},
            {"made an ellipse",
             [&] {
                 if (auto* shape = dynamic_cast<IRectObj*>(at[2])) shape->SetShape(IRectObj::ELLIPSE);
             }},
            {"moved out of the page", [&] { at[3]->MoveTo(CRect(-5000, -5000, -4000, -4500)); }},
            {"two on the far edge, one moved in",
             [&] {
                 at[5]->MoveTo(CRect(5200, 300, 6000, 500));
                 at[6]->MoveTo(CRect(5400, 700, 6000, 900));
                 at[5]->MoveTo(CRect(100, 300, 900, 500));
             }},
            {"flattened",
             [&] {
                 CRect r = at[4]->m_rect;
                 at[4]->MoveTo(CRect(r.left, r.top, r.right, r.top));
             }},
            {"removed",
             [&] {
                 CNxObj* front = Listed(*doc).back();
                 doc->Remove(front, false);
             }},
            {"brought to the back",
             [&] {
                 NxObjPtrList one{Listed(*doc).back()};
                 doc->MoveZOrder(2354, &one);
             }},
            {"taken off through the writable list",
             [&] {
                 CNxObj* gone = Listed(*doc).front();
                 doc->GetObjects()->remove(gone);
                 gone->Remove();
             }},
            {"all moved",
             [&] {
                 for (CNxObj* o : Listed(*doc)) o->MoveTo(30, 60);
             }},
            {"aligned",
             [&] {
                 std::vector<CNxObj*> now = Listed(*doc);
                 NxObjPtrList some(now.begin(), now.begin() + 3);
                 doc->LayoutAlign(LayoutAlignBottom, &some, true);
             }},
        };
        for (const auto& [name, edit] : edits) {
            edit();
            ExpectAsWalked(*doc, name);
            ASSERT_TRUE(Place(*doc, 2));
            ExpectAsWalked(*doc, "added after " + name);
        }

        // Undo and redo open a snapshot of the label in place of the page.
        const std::filesystem::path snapshot =
            std::filesystem::temp_directory_path() / ("kept-union-" + std::to_string(::getpid()) + ".ngx");
        ASSERT_TRUE(doc->saveNgx(snapshot.string()));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Place(*doc, 13));
        ExpectAsWalked(*doc, "before undo");
        ASSERT_TRUE(doc->loadNgx(snapshot.string(), INgx::SerializeKeepPrinter));
        ExpectAsWalked(*doc, "undone");
        ASSERT_TRUE(Place(*doc, 2));
        ExpectAsWalked(*doc, "added after undo");
        std::filesystem::remove(snapshot);
    }
}

TEST_F(KeptUnion, ObjectsLeavingTheListAreForgotten) {
    auto doc = NewDocument(u"Label One");
    CNxObj* a = Place(*doc, 2);
    CNxObj* b = Place(*doc, 2);
    ASSERT_TRUE(a && b);
    CRect before;
    ASSERT_EQ(doc->GetWithinRect(&before, nullptr), 2u);
    // Off the page, the object's changes no longer reach the page; deleting
    // it later must not either.
    doc->GetObjects()->remove(b);
    b->MoveTo(10, 10);
    CRect after, walked;
    EXPECT_EQ(doc->GetWithinRect(&after, nullptr), 1u);
    doc->GetWithinRectWalking(&walked, nullptr);
    EXPECT_EQ(after, walked);
    b->Remove();
    EXPECT_EQ(doc->GetWithinRect(&after, nullptr), 1u);
    EXPECT_EQ(after, walked);
}

}  // namespace
