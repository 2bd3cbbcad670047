/*
 * Checks the driver information object that infoDll builds from a fixture folder of printer
 * descriptions. Each test starts with the driver list loaded, then takes an object by driver name
 * or builds its own one when it wants to change the model. List calls go in two steps, first with
 * a null buffer for the count and then with a buffer of that size. Sizes in dots are scaled from
 * the model's resolution to the one the caller passes, while metric sizes count tenths of a
 * millimetre. The driver list and the objects handed out by name are shared state, so the setup
 * order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RegistryTestState.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

using namespace ngxcore;

namespace {

class InfoDllTest : public ::testing::Test {
protected:
    // The folder has to be set before the list is loaded from it. A failed load is a fatal failure
    // here, so the test body does not run against an empty registry.
    void SetUp() override {
        printer_test::UseDescriptionFolder(kFolder);
        ASSERT_TRUE(LoadDriverListImpl());
    }
    void TearDown() override { printer_test::UseDescriptionFolder(kFolder); }

    static constexpr const char* kFolder = NUVEX_FIXTURES_DIR "/printer/model/cache";

    // The count from the null call sizes the vector, and the second call must report the same
    // number. For zero papers data() may be null, which makes the second call another count query
    // that still has to give 0.
    static std::vector<_TAPELISTORG> Tapes(infoDll& info, tagSIZE res, bool reverse = false) {
        std::vector<_TAPELISTORG> tapes(static_cast<size_t>(info.GetTapeList(nullptr, reverse, res)));
        EXPECT_EQ(info.GetTapeList(reinterpret_cast<unsigned char*>(tapes.data()), reverse, res),
                  static_cast<int>(tapes.size()));
        return tapes;
    }

    // The count of this list is trusted from the first call, and the second return value is
    // dropped. Callers index the result directly, so they rely on the driver having enough papers.
    static std::vector<CLIPINFOLIST> Clips(infoDll& info, tagSIZE res, bool reverse) {
        std::vector<CLIPINFOLIST> clips(static_cast<size_t>(info.GetClipInfo(nullptr, reverse, res)));
        info.GetClipInfo(reinterpret_cast<unsigned char*>(clips.data()), reverse, res);
        return clips;
    }
};

// Every field but the two arguments is zero. Tests count on that: a zero length, offset or clip
// value means the paper does not give one.
NXPAPER_INFO_1 Paper(int16_t type, uint32_t ability) {
    NXPAPER_INFO_1 p;
    std::memset(&p, 0, sizeof p);
    p.ntype = type;
    p.dwpaperability01 = ability;
    return p;
}

}  // namespace

TEST_F(InfoDllTest, OneObjectPerDriverName) {
    infoDll* a = infoDll::getInfoDllPtr(u"Cache Alpha");
    EXPECT_EQ(infoDll::getInfoDllPtr(std::u16string(u"Cache Alpha")), a);
    // Names are matched with case, so the lower-case spelling gets an object of its own although
    // it names no known driver. That makes two entries, and the count of 2 below also needs a list
    // that was empty at the start.
    EXPECT_NE(infoDll::getInfoDllPtr(u"cache alpha"), a);
    EXPECT_EQ(g_infoDll_list.size(), 2u);
}

TEST_F(InfoDllTest, DriversWithoutDescriptionAnswerEmpty) {
    // A description name of the folder itself, its parent, or one that a NUL
    // cuts short to the folder names no description.
    for (const char16_t* name :
         {u"Unknown", u"Cache NoFile", u"Cache NoFiles", u"Cache Folder", u"Cache Parent", u"Cache Nul"}) {
        // Each char16_t is narrowed to char for the trace text, which loses nothing because the
        // names are plain ASCII.
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        infoDll* info = infoDll::getInfoDllPtr(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetTapeList(nullptr, false, tagSIZE{360, 360}), 0);
        // With no paper to lower it, the minimum extent stays at 0x7FFF in both halves, and the
        // maximum in the next check stays at 0. Callers have to expect a minimum above the maximum
        // here.
        EXPECT_EQ(info->GetDevCaps(4, nullptr), 0x7FFF7FFFu);
        EXPECT_EQ(info->GetDevCaps(5, nullptr), 0u);
        EXPECT_EQ(info->GetDevCaps(13, nullptr), 0u);
        EXPECT_EQ(info->GetDevCaps(17, nullptr), 270u);
        EXPECT_EQ(info->GetDevCaps(99, nullptr), 0xFFFFFFFFu);
        EXPECT_EQ(info->GetNuvexId(), 0);
        EXPECT_EQ(info->GetRes(), 0u);
        EXPECT_EQ(info->GetDefaultPaperID(), 0);
        EXPECT_EQ(info->getPaperMinLength(259), -1);
        EXPECT_FALSE(info->LoadModel());
    }
    // Without a driver list nothing binds, even a known driver.
    ResetPrinterRegistry();
    // The same name gives a non-zero id while the list is loaded, so the 0 comes from the reset
    // and not from the description.
    EXPECT_EQ(infoDll::getInfoDllPtr(u"Cache Alpha")->GetNuvexId(), 0);
}

TEST_F(InfoDllTest, AFolderNamedForExtraPapersAndFeedsPastRangeAreSkipped) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Folder Papers");
    // Comparing with another driver's paper count shows that the folder added no papers, without
    // fixing the number here.
    EXPECT_EQ(info->GetTapeList(nullptr, false, tagSIZE{360, 360}),
              infoDll::getInfoDllPtr(u"Cache Lists")->GetTapeList(nullptr, false, tagSIZE{360, 360}));
    std::vector<FEEDFORMAT> feeds(2);
    ASSERT_EQ(info->GetFeedList(reinterpret_cast<unsigned char*>(feeds.data()), tagSIZE{360, 360}), 2);
    EXPECT_EQ(feeds[1].nFeedDots, 0);
}

TEST_F(InfoDllTest, UnparsableDescriptionGivesTheDefaultModel) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Broken");
    // The id packs two characters, the first in the low byte: '0' is 0x30 and 'a' is 0x61, which
    // gives 0x6130. A description that exists but cannot be parsed thus still yields a model,
    // unlike a missing one, whose id is 0.
    EXPECT_EQ(info->GetNuvexId(), '0' | ('a' << 8));
    EXPECT_EQ(info->GetRes(), 360u | (360u << 16));
    EXPECT_EQ(info->GetDevCaps(13, nullptr), 1u);
    EXPECT_EQ(info->GetTapeList(nullptr, false, tagSIZE{360, 360}), 0);
    EXPECT_EQ(info->GetDcInkMaxColor(), 2);
    EXPECT_EQ(info->GetDcMaxSplit(), 4);
    EXPECT_EQ(info->GetDefaultPaperID(), 0);
}

TEST_F(InfoDllTest, ModelAndDriverEntryAreApplied) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");
    EXPECT_EQ(info->GetNuvexId(), '4' | ('A' << 8));
    EXPECT_EQ(info->GetNuvexAbility(), 4096);
    EXPECT_EQ(info->GetNuvexAbility2(), 3);
    // "ndefaultresolution" 2 points at the second pair of the flat list.
    EXPECT_EQ(info->GetRes(), 180u | (360u << 16));
    EXPECT_EQ(info->GetDefaultPaperID(), 259);
    EXPECT_EQ(info->GetDefaultPaperLengthRes(), 1417);
    EXPECT_EQ(info->GetDcRollCut(), 0u);
    EXPECT_EQ(info->GetSheetList(nullptr, false, tagSIZE{180, 360}), 0);

    // Seven pairs are announced, the record holds five.
    ASSERT_EQ(info->GetDevCaps(13, nullptr), 5u);
    std::vector<tagSIZE> res(5);
    info->GetDevCaps(13, reinterpret_cast<unsigned char*>(res.data()));
    EXPECT_EQ(res[1].cx, 180);
    EXPECT_EQ(res[1].cy, 360);
    EXPECT_EQ(res[4].cx, 600);
}

TEST_F(InfoDllTest, PaperFormatsFillDefaultsAndMergedPapers) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");
    // This is the model's own resolution, so the dots below are unscaled.
    const std::vector<_TAPELISTORG> tapes = Tapes(*info, tagSIZE{180, 360});
    // The missing extra file is skipped, the second one merged behind the own papers.
    ASSERT_EQ(tapes.size(), 3u);
    EXPECT_EQ(tapes[0].nPaperID, 259);
    EXPECT_EQ(tapes[1].nPaperID, 260);
    EXPECT_EQ(tapes[2].nPaperID, 261);

    const _TAPELISTORG& t = tapes[0];
    EXPECT_EQ(std::u16string(t.szNameMM), u"12 mm");
    EXPECT_EQ(std::u16string(t.szNameInch), u"1/2 in");
    EXPECT_EQ(t.cxDots, 170);
    EXPECT_EQ(t.cx, 120);
    // The metric length is independent of the dots: 1417 dots at 360 dpi would be about 1000
    // tenths of a millimetre, yet cy stays at 300.
    EXPECT_EQ(t.cy, 300);
    // No length in dots: the model's default length, less the offsets at both ends.
    EXPECT_EQ(t.cyDots, 1417);
    EXPECT_EQ(t.cyPrintDots, 1417 - 2 * 60);
    EXPECT_EQ(t.cyPrint, 915);  // 1297 dots at 360 dpi
    EXPECT_EQ(t.cxPrintDots, 120);
    EXPECT_EQ(t.cxPrint, 90);
    EXPECT_EQ(t.xMargin, 21);
    EXPECT_EQ(t.yMargin, 60);
    EXPECT_EQ(t.nBaseID, 259);
    EXPECT_EQ(t.bySplit, 1);

    // Paper 261 comes from the merged file, so length limits work for merged papers too. A result
    // of -1 means that no limit applies.
    EXPECT_EQ(info->getPaperMinLength(261), 150);
    EXPECT_EQ(info->getPaperMaxLength(261), 9999);
    EXPECT_EQ(info->getPaperMinLength(259), -1);
    EXPECT_EQ(info->getPaperMaxLength(260), 10000);
}

TEST_F(InfoDllTest, ExtentsCoverAllPapers) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");
    // The free-length papers give no minimum (nminlength 0) and a maximum of
    // 10000; the fixed one is 200 long. The model minimum is 0.
    EXPECT_EQ(info->GetDevCaps(4, nullptr), (200u << 16) | 120u);
    EXPECT_EQ(info->GetDevCaps(5, nullptr), (10000u << 16) | 360u);

    // A local object is used because SetModelInfo changes it, and the object shared by name should
    // keep its loaded model.
    infoDll lists(u"Cache Lists");
    EXPECT_EQ(lists.GetDevCaps(5, nullptr), (1000u << 16) | 800u);
    // The papers alone give a minimum length of 300. The model's value counts when it is above
    // zero and below that: 250 and 150 win, 400 loses and 0 means none. Running 400 after 250 also
    // shows that an earlier model leaves no trace.
    const struct {
        int16_t modelMin;
        unsigned expected;
    } cases[] = {{250, 250}, {0, 300}, {400, 300}, {150, 150}};
    for (const auto& c : cases) {
        NXMODEL_INFO_3 model;
        std::memset(&model, 0, sizeof model);
        model.nminpaperlength = c.modelMin;
        lists.SetModelInfo(&model);
        EXPECT_EQ(lists.GetDevCaps(4, nullptr) >> 16, c.expected) << c.modelMin;
    }
}

TEST_F(InfoDllTest, TapeListOrdersListsAndSplitsOnlyListC) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Lists");
    const std::vector<_TAPELISTORG> tapes = Tapes(*info, tagSIZE{300, 300});
    ASSERT_EQ(tapes.size(), 4u);
    // The order follows the lists and not the paper ids: 302 comes last because its flags are 0,
    // behind the papers with 0x40 or 0x10 set.
    const int16_t ids[] = {301, 303, 304, 302};
    const uint32_t flags[] = {0x50, 0x40, 0x10, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tapes[i].nPaperID, ids[i]) << i;
        EXPECT_EQ(tapes[i].dwFlags, flags[i]) << i;
    }
    EXPECT_EQ(tapes[0].bySplit, 1);
    EXPECT_EQ(tapes[0].nBaseID, 301);
    EXPECT_EQ(tapes[3].bySplit, 2);
    EXPECT_EQ(tapes[3].nBaseID, 300);
}

TEST_F(InfoDllTest, OutputIsScaledToTheCallersResolution) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");  // 180 x 360 dpi
    // Doubling applies to each direction on its own, and halving works along the feed but not
    // across. For the first row 1417 * 180 / 360 is 708.5, which becomes 709, while the width
    // keeps its 170 dots. Any other ratio, such as 300 to 360, leaves the dots alone.
    const struct {
        tagSIZE res;
        int16_t cyDots;
        int16_t cxDots;
    } cases[] = {
        {{180, 180}, 709, 170},   // 708.5 rounds away from zero
        {{360, 720}, 2834, 340},  // doubled both ways
        {{90, 300}, 1417, 170},   // no halving across, no other factor along
    };
    for (const auto& c : cases) {
        const auto tapes = Tapes(*info, c.res);
        EXPECT_EQ(tapes[0].cyDots, c.cyDots) << c.res.cx << "x" << c.res.cy;
        EXPECT_EQ(tapes[0].cxDots, c.cxDots) << c.res.cx << "x" << c.res.cy;
        // Metric lengths do not depend on the caller's resolution.
        EXPECT_EQ(tapes[0].cy, 300);
    }
    // Both directions double here, so the unscaled rectangle 1, 2, 3, 4 becomes 2, 4, 6, 8.
    const auto clips = Clips(*info, tagSIZE{360, 720}, false);
    EXPECT_EQ(clips[0].dwFlags, 0x1600u);
    EXPECT_EQ(clips[0].rcClip.left, 2);
    EXPECT_EQ(clips[0].rcClip.top, 4);
    EXPECT_EQ(clips[0].rcClip.right, 6);
    EXPECT_EQ(clips[0].rcClip.bottom, 8);
    EXPECT_EQ(clips[1].dwFlags, 0u);
}

TEST_F(InfoDllTest, ReverseGivesTheOppositeMargins) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");
    const auto tapes = Tapes(*info, tagSIZE{180, 360}, true);
    // The reverse margin is what remains on the far side: 170 - 21 - 120 gives 29 across. Along
    // the feed it is 60 again, since the printable length was made by taking the same offset off
    // both ends.
    EXPECT_EQ(tapes[0].xMargin, 170 - 21 - 120);
    EXPECT_EQ(tapes[0].yMargin, 1417 - 60 - 1297);
    const auto clips = Clips(*info, tagSIZE{180, 360}, true);
    // Left swaps with right and top with bottom.
    EXPECT_EQ(clips[0].rcClip.left, 3);
    EXPECT_EQ(clips[0].rcClip.top, 4);
    EXPECT_EQ(clips[0].rcClip.right, 1);
    EXPECT_EQ(clips[0].rcClip.bottom, 2);

    // List A truncates its length in reverse instead of rounding.
    infoDll lists(u"Cache Lists");
    NXMODEL_INFO_3 model;
    std::memset(&model, 0, sizeof model);
    model.wresolutionnum = 1;
    model.wresolutions[0] = 300;
    model.wresolutions[1] = 300;
    model.ndefaultpaperlengthres = 1417;
    lists.SetModelInfo(&model);
    // The papers were already built with the old model, so they have to be loaded again for the
    // default length of 1417 to reach them. SetModelInfo must come first. Halved to 150 dpi that
    // length is 708.5, where the two lists differ.
    lists.LoadPaper();
    const auto half = Tapes(lists, tagSIZE{300, 150}, true);
    EXPECT_EQ(half[0].cyDots, 708);  // list A
    EXPECT_EQ(half[3].cyDots, 709);  // list C
}

TEST_F(InfoDllTest, FeedsComeFromTheDriverEntryAndTheLowestOffset) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Alpha");
    std::vector<FEEDFORMAT> feeds(2);
    // The pattern exposes which bytes are written: the reserved byte keeps 0x5A while the text
    // gets a terminator.
    std::memset(feeds.data(), 0x5A, feeds.size() * sizeof(FEEDFORMAT));
    ASSERT_EQ(info->GetFeedList(reinterpret_cast<unsigned char*>(feeds.data()), tagSIZE{180, 720}), 2);
    // The minimum feed of 100 dots was lowered to the first free-length
    // paper's offset of 60 (4 mm); the second paper's 80 did not raise it.
    EXPECT_EQ(feeds[0].byFeedMM, 4);
    // Feeds are scaled along the feed direction, so 60 dots at 360 dpi become 120 at 720. The
    // millimetres stay as they are.
    EXPECT_EQ(feeds[0].nFeedDots, 120);
    EXPECT_EQ(feeds[1].byFeedMM, 14);
    EXPECT_EQ(feeds[1].nFeedDots, 400);
    EXPECT_EQ(feeds[0].byReserved, 0x5A);
    EXPECT_EQ(feeds[0].szText1[0], 0);

    infoDll fresh(u"Cache Lists");
    EXPECT_EQ(fresh.GetFeedList(nullptr, tagSIZE{300, 300}), 2);
    FEEDFORMAT feed{};
    feed.nFeedDots = 100;
    NXMODEL_INFO_3 model;
    std::memset(&model, 0, sizeof model);
    model.wresolutions[0] = model.wresolutions[1] = 360;
    fresh.SetModelInfo(&model);
    // Ability bit 0x1 makes a type 1 paper free-length, and such papers can lower the feed.
    NXPAPER_INFO_1 paper = Paper(1, 0x1);
    paper.nphysicaloffsety = 50;
    fresh.SetFeedInfo(&feed, &paper);
    EXPECT_EQ(feed.nFeedDots, 50);
    // 50 dots at 360 dpi are 3.53 mm, which rounds up to 4.
    EXPECT_EQ(feed.byFeedMM, 4);
    paper.nphysicaloffsety = 80;
    fresh.SetFeedInfo(&feed, &paper);
    EXPECT_EQ(feed.nFeedDots, 50);
    NXPAPER_INFO_1 fixed = Paper(1, 0);
    feed.nFeedDots = -1;
    fresh.SetFeedInfo(&feed, &fixed);
    EXPECT_EQ(feed.nFeedDots, -1);
}

TEST_F(InfoDllTest, PaperFlagsAndClipFlags) {
    infoDll info(u"Unknown");
    // Types 75 and 139 are 11 plus 0x40 or 0x80, and just the 0x80 form adds flag 0x40. In the
    // last row every ability bit but 0x800 is set and no flag results, so 0x800 is the one that
    // counts for type 1.
    const struct {
        int16_t type;
        uint32_t ability;
        uint32_t flags;
    } cases[] = {
        {8, 0, 0x10},   {11, 0, 0x10},    {19, 0, 0x20010},  {75, 0, 0x10},       {139, 0, 0x50},
        {138, 0, 0x40}, {17, 0, 0x10000}, {18, 0, 0x180000}, {1, 0x800, 0x40000}, {1, 0xFFFFF7FF, 0},
    };
    for (const auto& c : cases) {
        NXPAPER_INFO_1 p = Paper(c.type, c.ability);
        PAPERFORMAT f{};
        info.SetPaperInfo(&f, &p);
        EXPECT_EQ(f.dwFlags, c.flags) << c.type << " " << c.ability;
        EXPECT_EQ(f.nLimit, -1);
    }

    // Flag 0x400 needs both conditions: ability 0x8 alone gives 0x200, a clip value alone gives
    // 0x1000, and together they give 0x1600 instead of 0x1200.
    const struct {
        uint32_t ability;
        int16_t left;
        uint32_t flags;
    } clipCases[] = {{0x8, 0, 0x200}, {0x8, 5, 0x1600}, {0, 5, 0x1000}, {0, 0, 0}};
    for (const auto& c : clipCases) {
        NXPAPER_INFO_1 p = Paper(1, c.ability);
        p.nclipinfoleft = c.left;
        CLIPINFOLIST clip;
        // A non-zero fill makes sure that the zero edges checked below are really written.
        std::memset(&clip, 0x11, sizeof clip);
        info.SetClipInfo(&clip, &p);
        EXPECT_EQ(clip.dwFlags, c.flags) << c.ability << " " << c.left;
        EXPECT_EQ(clip.rcClip.left, c.left);
        EXPECT_EQ(clip.rcClip.bottom, 0);
    }
}

TEST_F(InfoDllTest, RotatedPapersSwapTheDirections) {
    infoDll info(u"Unknown");
    NXMODEL_INFO_3 model;
    std::memset(&model, 0, sizeof model);
    model.wresolutions[0] = model.wresolutions[1] = 360;
    // The model has to be set before the paper, because its resolution is used to turn dots into
    // tenths of a millimetre.
    info.SetModelInfo(&model);
    // Ability bit 0x2 marks the rotated paper. All values are distinct, so a pair that is not
    // swapped shows up at once.
    NXPAPER_INFO_1 p = Paper(1, 0x2);
    p.npaperwidth = 500;
    p.npaperwidthres = 700;
    p.npaperlength = 300;
    p.npaperlengthres = 425;
    p.nphysicaloffsetx = 10;
    p.nphysicaloffsety = 20;
    p.nimageareawidthres = 650;
    p.nimageareawidth = 460;
    PAPERFORMAT f{};
    info.SetPaperInfo(&f, &p);
    EXPECT_EQ(f.cxDots, 425);
    EXPECT_EQ(f.cyDots, 700);
    EXPECT_EQ(f.cx, 300);
    EXPECT_EQ(f.cy, 500);
    EXPECT_EQ(f.xOffset, 20);
    EXPECT_EQ(f.yOffset, 10);
    EXPECT_EQ(f.cxPrintDots, 425 - 40);
    EXPECT_EQ(f.cyPrintDots, 650);
    // 385 * 254 / 360 is 271.6, so this conversion cuts the fraction off, unlike the feed
    // millimetres, which round.
    EXPECT_EQ(f.cxPrint, 271);  // 385 dots at 360 dpi
    EXPECT_EQ(f.cyPrint, 460);
    // Along the feed the paper is as long as it is wide.
    EXPECT_EQ(info.GetDevCaps(4, nullptr), (500u << 16) | 300u);
    EXPECT_EQ(info.GetDevCaps(5, nullptr), (500u << 16) | 300u);
}

TEST_F(InfoDllTest, FreeLengthPaperTypes) {
    // Type 10 is free-length without any ability bit, also with 0x40 or 0x80 added (74 and 138).
    // Type 11 and its two variants stay fixed even with bit 0x1 set, and for type 1 that bit
    // decides.
    const struct {
        int16_t type;
        uint32_t ability;
        bool free;
    } cases[] = {{10, 0, true},  {74, 0, true},   {138, 0, true}, {11, 1, false},
                 {75, 1, false}, {139, 1, false}, {1, 1, true},   {1, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(infoDll::isFreeLengthPaper(c.type, c.ability), c.free) << c.type;
}

TEST_F(InfoDllTest, SetNxdInfoReplacesThePaperLists) {
    infoDll* info = infoDll::getInfoDllPtr(u"Cache Lists");
    NXPAPER_INFO_1 papers[2] = {Paper(0x8A, 0), Paper(1, 0)};
    papers[0].npapersize = 7;
    papers[1].npapersize = 8;
    ASSERT_TRUE(info->SetNXDInfo(papers, 2));
    const auto tapes = Tapes(*info, tagSIZE{300, 300});
    ASSERT_EQ(tapes.size(), 2u);
    EXPECT_EQ(tapes[0].nPaperID, 7);
    EXPECT_EQ(tapes[1].nPaperID, 8);
    // A count of zero is a success and empties the lists, clips included, even though the pointer
    // is valid.
    EXPECT_TRUE(info->SetNXDInfo(papers, 0));
    EXPECT_EQ(info->GetTapeList(nullptr, false, tagSIZE{300, 300}), 0);
    EXPECT_EQ(info->GetClipInfo(nullptr, false, tagSIZE{300, 300}), 0);
}
