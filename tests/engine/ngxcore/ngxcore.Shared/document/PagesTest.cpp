// Pages, cut lines and the document's settings.
#include "DocumentTestSupport.h"
#include "document/Cutline.h"
#include "document/NgxLocalRes.h"
#include "canvas/NxCanvas.h"
#include "objects/NxObj.h"
#include "printer/device/CNXPrinter.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <random>

using namespace ngxcore;
using document_test::EngineTest;

namespace {

class PagesTest : public EngineTest {};

std::list<std::u16string> Names(Ngx& doc) {
    return doc.GetLayoutPageName();
}

// A string table holding only the page-name text given.
void UsePageNameFormat(const std::string& text) {
    document_test::TempFolder folder;
    std::filesystem::create_directory(folder.path / "en");
    std::ofstream(folder / "en/strings.json")
        << "{\"IDS_LAYOUTPAGE_NAME\": " << Json::Value(text).toStyledString() << "}";
    Ngx::InitStringResource(folder.path.string());
}

}  // namespace

TEST_F(PagesTest, ANewDocumentHasOnePageAndTheDefaults) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(Names(*doc), std::list<std::u16string>{u"Page 1"});
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetAutoResize());
    EXPECT_FALSE(doc->GetRTLMode());
    EXPECT_EQ(doc->GetHandleSize().cx, 8);
    EXPECT_EQ(doc->GetSelectionColor(), 0x50000000u);
    EXPECT_EQ(doc->GetObjectFrameStyle().lopnStyle, 0xFFFFFFFFu);
    EXPECT_EQ(doc->GetNgxVersion(), u"1.5");
    EXPECT_EQ(doc->GetGenerator(), u"Nuvex Test");
    EXPECT_EQ(doc->m_summInfo.strRevision, u"0");
    EXPECT_EQ(doc->m_summInfo.strNumPages, u"1");
    ASSERT_FALSE(doc->m_summInfo.strCreated.empty());
    EXPECT_EQ(doc->m_summInfo.strCreated.back(), u'Z');
    EXPECT_EQ(doc->GetLayoutSheet()->GetPrinterName(), u"Tape One");
    EXPECT_STREQ(Ngx::getTemplateInfo(), "Platform for iOS");
}

TEST_F(PagesTest, RightToLeftFollowsTheEngineLanguage) {
    for (int32_t lang : {1025, 1037}) {
        UninitializeNgxCore();
        ASSERT_TRUE(InitializeNgxCore(lang, u"App", u"", u""));
        EXPECT_TRUE(NewDocument()->GetRTLMode()) << lang;
    }
}

TEST_F(PagesTest, AddingNamesPagesSkipsTakenNumbersAndStopsAtSixteen) {
    auto doc = NewDocument();
    doc->LayoutPageAdd();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 1u);
    EXPECT_EQ(doc->GetLayoutPageName().back(), u"Page 2");
    // The next number's name is taken: "Page 3" is skipped, not doubled.
    ASSERT_TRUE(doc->RenameLayoutPage(u"Page 3"));
    doc->LayoutPageAdd();
    EXPECT_EQ(Names(*doc), (std::list<std::u16string>{u"Page 1", u"Page 3", u"Page 4"}));
    EXPECT_EQ(doc->GetPageList()->NameCounter(), 4u);

    while (doc->GetLayoutPageName().size() < 16) doc->LayoutPageAdd();
    doc->SetModifiedFlag(false);
    doc->LayoutPageAdd();  // the seventeenth
    EXPECT_EQ(doc->GetLayoutPageName().size(), 16u);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(PagesTest, PageNamesComeOnlyFromAFormatWithOneIntegerConversion) {
    const struct {
        const char* format;
        const char16_t* second;
    } cases[] = {
        {"Sheet %d", u"Sheet 2"},
        {"%d%% done", u"2% done"},
        {"Page %s", u"Page 2"},        // not an integer conversion
        {"Page %d of %d", u"Page 2"},  // two conversions
        {"No number", u"Page 2"},
        // 40 bytes before the number: cut at 39 inside the last "é", before it,
        // so every page gets the same name and adding still ends.
        {"Feuill\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
         "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 %d",
         u"Feuilléééééééééééééééé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        UsePageNameFormat(c.format);
        auto doc = NewDocument();
        doc->LayoutPageAdd();
        EXPECT_EQ(doc->GetLayoutPageName().back(), c.second);
    }
}

TEST_F(PagesTest, DeletingChangingAndRenaming) {
    auto doc = NewDocument();
    doc->LayoutPageDelete();  // the only page stays
    EXPECT_EQ(Names(*doc).size(), 1u);
    doc->LayoutPageAdd();
    doc->LayoutPageAdd();
    doc->LayoutPageDelete();  // the current last page: the one before becomes current
    EXPECT_EQ(Names(*doc), (std::list<std::u16string>{u"Page 1", u"Page 2"}));
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 1u);
    doc->LayoutPageChange(0);
    doc->LayoutPageDelete();  // the current first page: the second becomes current
    EXPECT_EQ(Names(*doc), std::list<std::u16string>{u"Page 2"});

    doc->LayoutPageAdd();
    doc->LayoutPageChange(7);  // no such page
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 1u);
    CLayoutPageList* pages = doc->GetPageList();
    for (const char16_t* bad : {u"a.b", u"a\\b", u"a/b", u"a:b", u"a!b"})
        EXPECT_EQ(pages->RenamePage(bad), 100);
    EXPECT_EQ(pages->RenamePage(doc->GetLayoutPageName().back().c_str()), 0);
    EXPECT_EQ(pages->RenamePage(u"Page 2"), 101);
    EXPECT_EQ(pages->RenamePage(u""), 0);
    EXPECT_EQ(doc->GetLayoutPageName().back(), u"");
    EXPECT_FALSE(doc->RenameLayoutPage(u"x:y"));
}

TEST_F(PagesTest, HolidaysOutsideTheCalendarAreNeverStored) {
    auto doc = NewDocument();
    bool march[31] = {};
    march[4] = true;
    doc->SetCalendarHoliday(3, march);
    EXPECT_TRUE(Ngx::GetFestFlag(1999, 3, 5));
    EXPECT_TRUE(Ngx::GetFestFlag(2030, 3, 5));
    bool all[31];
    std::fill(std::begin(all), std::end(all), true);
    doc->SetCalendarHoliday(0, all);
    doc->SetCalendarHoliday(13, all);
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) EXPECT_EQ(Ngx::GetFestFlag(2024, m, d), m == 3 && d == 5);
    bool out[31];
    std::fill(std::begin(out), std::end(out), true);
    doc->GetCalendarHoliday(13, out);
    EXPECT_EQ(std::count(std::begin(out), std::end(out), true), 0);
    EXPECT_FALSE(Ngx::GetFestFlag(2024, 3, 0));
    EXPECT_FALSE(Ngx::GetFestFlag(2024, 3, 32));
    // The next document starts without holidays.
    auto next = NewDocument();
    EXPECT_FALSE(Ngx::GetFestFlag(2024, 3, 5));
}

TEST_F(PagesTest, ModesAndCatalogues) {
    auto doc = NewDocument();
    doc->SetShowMode(ShowModePrintColor);
    doc->SetMonoMode(false);
    EXPECT_EQ(doc->GetShowMode(), ShowModeFull);
    doc->SetMonoMode(true);
    EXPECT_TRUE(doc->GetMonoMode());

    std::vector<BcdProtocol> protocols;
    doc->GetBcdProtocolList(protocols);
    ASSERT_EQ(protocols.size(), 22u);
    EXPECT_EQ(protocols.back(), static_cast<BcdProtocol>(22));
    EXPECT_EQ(std::count(protocols.begin(), protocols.end(), static_cast<BcdProtocol>(785)), 0);
    std::vector<std::u16string> classes;
    doc->GetClassList(classes);
    EXPECT_EQ(classes.size(), 13u);

    // On an auto-length sheet a change asks the background to respace.
    ASSERT_TRUE(doc->GetLayoutSheet()->IsAuto());
    doc->SetModifiedFlag(false);
    EXPECT_FALSE(doc->GetCurrentPage()->m_bkgr.IsAdjustSpace());
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->GetCurrentPage()->m_bkgr.IsAdjustSpace());
}

// --- cut lines ----------------------------------------------------------------------

namespace {

class CutlineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        doc = NewDocument();
        ASSERT_TRUE(doc);
        ASSERT_TRUE(CCutline::IsEnable(doc.get()));
        cut = &doc->GetCurrentPage()->m_cutline;
        cut->GetMinMax(min, max);
        g = cut->GetMinInterval();
        ASSERT_GT(g, 0);
        ASSERT_GT(max, min + 3 * g);
    }
    // A point at a position along the length of the current sheet.
    CPoint At(int along) const {
        return doc->GetLayoutSheet()->IsPortrait() ? CPoint(0, along) : CPoint(along, 0);
    }

    std::unique_ptr<Ngx> doc;
    CCutline* cut = nullptr;
    int min = 0, max = 0, g = 0;
};

}  // namespace

TEST_F(CutlineTest, FreeCutsStayInsideTheRangeAndApart) {
    EXPECT_FALSE(cut->AddCutline(At(min - 1)));
    EXPECT_FALSE(cut->AddCutline(At(max + 1)));
    EXPECT_TRUE(cut->AddCutline(At(min)));
    EXPECT_TRUE(cut->AddCutline(At(max)));
    EXPECT_FALSE(cut->AddCutline(At(min + g - 1)));
    EXPECT_EQ(cut->m_arrCut, (std::vector<int32_t>{min, max}));
    EXPECT_FALSE(cut->RemoveCutline(At(min + g)));
    EXPECT_TRUE(cut->MoveCutline(At(min + g), At(min)));
    EXPECT_EQ(cut->m_arrFree, (std::vector<int32_t>{min + g, max}));
    EXPECT_FALSE(cut->MoveCutline(At(max - 1), At(min + g)));  // too close to the other cut
    EXPECT_EQ(cut->m_arrFree, (std::vector<int32_t>{min + g, max}));
    EXPECT_TRUE(cut->RemoveCutline(At(max)));
    EXPECT_EQ(cut->m_arrFree, std::vector<int32_t>{min + g});
}

TEST_F(CutlineTest, RegularCutsAreRaisedToTheMinimumAndYieldToFreeCuts) {
    cut->m_nRegular = 1;
    cut->RecalcArray();
    EXPECT_EQ(cut->m_nRegular, g);

    cut->m_nRegular = 2 * g;
    cut->m_arrFree = {2 * g + g / 2};  // within g of the regular cut at 2g
    cut->RecalcArray();
    ASSERT_FALSE(cut->m_arrCut.empty());
    EXPECT_EQ(std::count(cut->m_arrCut.begin(), cut->m_arrCut.end(), 2 * g), 0);
    EXPECT_EQ(cut->HitTest(At(2 * g + g / 2), doc->GetLayoutSheet()->IsPortrait(), 0), 1);
    for (size_t i = 1; i < cut->m_arrCut.size(); ++i) EXPECT_GE(cut->m_arrCut[i] - cut->m_arrCut[i - 1], g);

    // Free cuts as a file may hold them: one too close to the last cut taken
    // is dropped, and a dropped one neither blocks nor lets through the next.
    cut->m_nRegular = 0;
    const struct {
        std::vector<int32_t> free, cuts;
    } files[] = {
        {{min, min + 1}, {min}},
        {{min, min + g / 2, min + g}, {min, min + g}},
        {{min + 2 * g, min - 1, min + 2 * g}, {min + 2 * g}},
        {{min + 2 * g, max + 1, min + 3 * g - 1}, {min + 2 * g}},
    };
    for (const auto& file : files) {
        cut->m_arrFree = file.free;
        cut->RecalcArray();
        EXPECT_EQ(cut->m_arrCut, file.cuts)
            << "from " << file.free.size() << " free cuts, the second " << file.free[1];
    }
}

// The effective cuts, recomputed from scratch: free cuts in file order, each
// kept when inside [min, max] and at least g after the last cut kept; then the
// multiples of the interval merged in, each dropped when a kept cut lies nearer
// than g. Compared over random files, their ends at the range's bounds.
TEST_F(CutlineTest, RecomputedCutsMatchAPlainMergeOverRandomFiles) {
    tagRECT rc{};
    doc->GetLayoutSheet()->GetSheetRect(rc);
    const int length = doc->GetLayoutSheet()->IsPortrait() ? rc.bottom - rc.top : rc.right - rc.left;
    std::mt19937 random(3106);
    for (int n = 0; n < 1000; ++n) {
        std::vector<int32_t> free;
        for (int i = static_cast<int>(random() % 8); i > 0; --i) {
            const int pick = static_cast<int>(random() % 5);
            const int jitter = static_cast<int>(random() % 3) - 1;
            free.push_back(pick == 0   ? min + jitter
                           : pick == 1 ? max + jitter
                                       : static_cast<int>(random() % (length + 200)) - 100);
        }
        if (random() % 2) std::sort(free.begin(), free.end());
        const int32_t choice[] = {0, g - 1, g, static_cast<int32_t>(random() % (length / 2 + 1))};
        const int32_t regular = choice[random() % 4];

        std::vector<int32_t> want;
        int last = 0;
        for (int p : free) {
            if (p >= min && p <= max && std::abs(p - last) >= g) want.push_back(last = p);
        }
        const int32_t raised = regular == 0 ? 0 : std::max(regular, g);
        size_t at = 0;
        for (int64_t l = raised; raised > 0 && l < length; l += raised) {
            if (l < min || l > max) continue;
            int64_t seen = 0;
            while (at < want.size()) {
                seen = want[at];
                if (seen >= l || std::abs(l - seen) < g) break;
                ++at;
            }
            if (std::abs(l - seen) >= g)
                want.insert(want.begin() + static_cast<std::ptrdiff_t>(at++), static_cast<int32_t>(l));
        }

        cut->m_arrFree = free;
        cut->m_nRegular = regular;
        cut->RecalcArray();
        ASSERT_EQ(cut->m_arrCut, want) << "case " << n << ", interval " << regular;
        ASSERT_EQ(cut->m_nRegular, raised) << "case " << n;
    }
}

TEST_F(CutlineTest, PiecesRunFromCutToCut) {
    cut->m_arrFree = {min, max};
    cut->RecalcArray();
    ASSERT_EQ(cut->GetCount(false), 2);
    tagRECT sheet{}, printable{};
    doc->GetSheetRect(&sheet, &printable, false);
    const bool portrait = doc->GetLayoutSheet()->IsPortrait();
    const CRect first = cut->GetSheetRect(0, false);
    const CRect last = cut->GetSheetRect(2, false);
    EXPECT_EQ(portrait ? first.top : first.left, portrait ? sheet.top : sheet.left);
    EXPECT_EQ(portrait ? first.bottom : first.right, min);
    EXPECT_EQ(portrait ? last.top : last.left, max);
    EXPECT_EQ(portrait ? last.bottom : last.right, portrait ? sheet.bottom : sheet.right);
}

// A document made while the engine is stopped has no pages; every call on it
// answers as an empty document and changes nothing.
TEST(PagelessDocument, EveryCallAnswersEmpty) {
    UninitializeNgxCore();
    Ngx doc(u"", 0);
    ASSERT_EQ(doc.GetPageList(), nullptr);
    EXPECT_EQ(doc.GetLayoutSheet(), nullptr);
    EXPECT_EQ(doc.GetLaySheet(), nullptr);
    EXPECT_EQ(doc.GetBackgroundObj(), nullptr);
    EXPECT_EQ(doc.ComputePageSize(0xE1E), 0u);
    tagRECT sheet{}, printable{};
    EXPECT_FALSE(doc.GetSheetRect(&sheet, &printable, true));
    doc.LayoutPageAdd();
    doc.LayoutPageDelete();
    doc.LayoutPageChange(0);
    EXPECT_EQ(doc.GetCurrentLayoutPageIndex(), 0u);
    EXPECT_FALSE(doc.RenameLayoutPage(u"x"));
    EXPECT_TRUE(doc.GetLayoutPageName().empty());
    doc.SetModifiedFlag(true);
    doc.SetRTLMode(true);
    doc.SetMonoMode(true);
    EXPECT_EQ(doc.GetShowMode(), ShowModeUnknown);
    EXPECT_EQ(doc.GetStoredPrinterID(), 0u);
    EXPECT_EQ(doc.GetPrintColorSetID(), 0u);
    EXPECT_FALSE(doc.saveNgx(std::string("/tmp/never-written.ngx")));
    EXPECT_FALSE(doc.loadNgx(std::string("/tmp/never-read.ngx"), INgx::SerializePlain));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.ngx"));
}

// Without any printer the sheet never changes, so the page size computation
// reports no change and leaves the objects where they are.
TEST_F(PagesTest, PageSizeWithoutChangeMovesNothing) {
    printer_test::UsePrinterFolder(document_test::FixturePrinters() + "/absent");
    auto doc = NewDocument(u"");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetLayoutSheet()->GetNxPrinter(), nullptr);
    auto* obj = new CNxObj(CRect(10, 20, 110, 70));
    obj->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(obj, nullptr);
    EXPECT_EQ(doc->ComputePageSize(0xE1E), 0u);
    EXPECT_EQ(doc->ComputePageSize(0x400), 0u);
    EXPECT_EQ(obj->GetPosition(), CRect(10, 20, 110, 70));
}

TEST_F(PagesTest, PagesPlaceCountAndCopyTheirObjects) {
    auto doc = NewDocument();
    CLayoutPage* page = doc->GetCurrentPage();
    auto* a = new CNxObj(CRect(0, 0, 10, 10));
    auto* b = new CNxObj(CRect(0, 0, 20, 20));
    auto* c = new CNxObj(CRect(0, 0, 0, 0));
    page->Add(a, nullptr);
    page->Add(b, reinterpret_cast<CNxObj*>(-1));  // first
    page->Add(c, a);                              // just before a
    EXPECT_EQ(std::list<CNxObj*>(page->Objects()), (std::list<CNxObj*>{b, c, a}));
    EXPECT_EQ(page->GetObjectCount(36, 0, 0), 2u);  // the empty one is not worth saving
    page->m_cutline.m_arrFree = {500};

    CLayoutPage* copy = doc->GetPageList()->AddPage(page, true, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(doc->GetCurrentPage(), copy);
    ASSERT_EQ(copy->Objects().size(), 3u);
    EXPECT_NE(copy->Objects().front(), b);
    EXPECT_EQ(copy->Objects().front()->GetPosition(), b->GetPosition());
    EXPECT_EQ(copy->m_cutline.m_arrFree, std::vector<int32_t>{500});
    EXPECT_EQ(doc->GetPageList()->GetObjectCount(36, 0, 0), 4u);
}

TEST_F(CutlineTest, DeviceCutsAndTheClipOfThePieces) {
    cut->m_arrFree = {min, max};
    cut->RecalcArray();
    NxCanvas canvas;
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    const bool portrait = doc->GetLayoutSheet()->IsPortrait();
    std::vector<uint32_t> device{7};  // appended to, not cleared
    EXPECT_EQ(cut->GetDeviceArray(device, &canvas, portrait), 2);
    EXPECT_EQ(device, (std::vector<uint32_t>{7, uint32_t(min), uint32_t(max)}));
    // An auto-length label is as long as its objects: one reaching past the
    // last cut keeps both cuts on the label.
    const int end = max + 2 * g;
    auto* obj = new CNxObj(portrait ? CRect(100, min, 200, end) : CRect(min, 100, end, 200));
    obj->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(obj, nullptr);
    doc->ClearSheetRectCache();
    EXPECT_EQ(cut->SetClipRgn(&canvas), 3);
    // The gap around the first cut is clipped away, the first piece is not.
    const CRect first = cut->GetPrintableRect(0, true);
    const CRect second = cut->GetPrintableRect(1, true);
    EXPECT_EQ(portrait ? first.bottom : first.right, min - doc->GetLayoutSheet()->m_rcMinMargin.bottom);
    EXPECT_EQ(portrait ? second.top : second.left, min + doc->GetLayoutSheet()->m_rcMinMargin.top);
    EXPECT_EQ(cut->GetIndex(min + g / 2), 0);
    EXPECT_EQ(cut->GetIndex(min + g / 2 + 1), -1);
    EXPECT_FALSE(cut->IsRegularCut(0));
}

// A printer that offsets its margins: when the margins the page had are
// moved to meet the printer's minimums, the objects follow the printable
// area, turned into the page's own frame on a landscape sheet.
TEST_F(PagesTest, ObjectsFollowMarginsThePrinterOffsets) {
    auto doc = NewDocument();
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet->GetNxPrinter(), nullptr);
    _NUVEX_INFO* info = sheet->GetNxPrinter()->GetNuvexInfoPtr();
    ASSERT_NE(info, nullptr);
    const uint32_t ability = info->dwDevAbility;
    info->dwDevAbility |= 0x100000 | 0x200000;
    auto* obj = new CNxObj(CRect(100, 100, 200, 150));
    obj->SetRoot(doc.get());
    doc->GetCurrentPage()->Add(obj, nullptr);

    // Margins below the printer's minimum at the start of the feed, with room at its end.
    CRect kept = sheet->m_rcMargin;
    kept.top = 0;
    kept.bottom = sheet->m_rcMinMargin.bottom + sheet->m_rcMinMargin.top + 200;
    sheet->m_rcMargin = kept;
    const uint32_t result = doc->ComputePageSize(0xE1E);
    info->dwDevAbility = ability;
    ASSERT_EQ(result & 0xFF, 1u);
    const int64_t dx = sheet->m_rcMargin.left - kept.left, dy = sheet->m_rcMargin.top - kept.top;
    ASSERT_TRUE(dx != 0 || dy != 0) << "the printer moved no margin";
    const CRect at = obj->GetPosition();
    if (sheet->IsPortrait()) {
        EXPECT_EQ(at, CRect(100 + dx, 100 + dy, 200 + dx, 150 + dy));
    } else {
        EXPECT_EQ(at, CRect(100 + dy, 100 - dx, 200 + dy, 150 - dx));
    }
}
