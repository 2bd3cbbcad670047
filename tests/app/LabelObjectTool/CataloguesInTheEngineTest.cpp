// The catalogues against the engine they feed: every symbol entry has an
// outlined glyph in the font its name resolves to, every frame entry is a
// style the engine's frame object numbers, and a frame, a pattern fill and a
// clip-art category taken from them survive a save and reopen and print
// inside their boxes.
#include "../../engine/api/ApiTestSupport.h"
#include "LabelObjectTool/ObjectContentsData.h"

#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWRect.h"
#include "figures/SymbolObj.h"
#include "files/NxFolders.h"
#include "shapes/IFrameObj.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Widens byte by byte, which is right for ASCII alone. A multi-byte UTF-8 character would become
// several wrong units.
std::u16string Utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Makes an object through the sheet's manager, adds it and then sets its rectangle. If the
// manager's object is not a T the result is null and the sheet stays as it was, so callers test
// the pointer before using it.
template <class T>
std::shared_ptr<T> Place(NCWNgx& doc, NCWObjectType type, const DRect& rect) {
    NCWObjectManager& manager = doc.sheet().objectManager();
    auto made = std::dynamic_pointer_cast<T>(manager.newObject(type));
    if (!made) return nullptr;
    manager.add(made);
    made->setObjRect(rect);
    return made;
}

// Returns the first object in list order that is a T or derives from it, or null. That identifies
// an object because the test using it places one of each kind.
template <class T>
std::shared_ptr<T> Find(NCWNgx& doc) {
    for (const auto& o : doc.sheet().objectManager().objectList())
        if (auto found = std::dynamic_pointer_cast<T>(o)) return found;
    return nullptr;
}

using CataloguesInTheEngine = ApiTest;

}  // namespace

TEST_F(CataloguesInTheEngine, EverySymbolEntryHasAnOutlinedGlyph) {
    TempFolder tmp;
    const std::string entries = tmp / "symbols.txt";
    {
        // The inner block closes the stream, so the list is completely on disk before the script
        // reads it.
        std::ofstream out(entries);
        int written = 0;
        for (const auto& list : ObjectContentsData::getSymbolDataList())
            for (const SymbolData& e : list) {
                // A catalogue entry holds an index, while the font is searched by character code.
                // The engine makes the conversion, so the test looks for the glyph that the engine
                // would use.
                const int32_t code =
                    ngxcore::CSymbolObj::IndexToData(Utf16(e.symbolFontName), int32_t(e.symbolIndex));
                out << e.symbolFontName << '=' << code << '\n';
                ++written;
            }
        // The exact count also keeps an empty or shortened catalogue from passing with nothing to
        // report.
        ASSERT_EQ(written, 1987);
    }
    std::string fonts, data, nxd, icu;
    ngxcore::GetResourceDir(fonts, data, nxd, icu);
    const std::string script = std::string(NUVEX_FIXTURES_DIR) + "/../support/fonttools/outlined_glyphs.py";
    // The script's output is the verdict: anything it prints fails the test and appears in the
    // message. The single quotes keep paths with spaces in one piece.
    EXPECT_EQ(Shell("/usr/bin/python3 '" + script + "' '" + fonts + "' '@" + entries + "'"), "");
}

TEST_F(CataloguesInTheEngine, EveryFrameEntryIsAStyleOfItsEngineCategory) {
    NCWNgx doc(NCWPrinter::HV_620W);
    // The engine's frame object is reached through a placed frame, so one is made although its own
    // look plays no part.
    auto frame = Place<NCWFrame>(doc, NCWObjectType::FRAME, DRect(0, 0, 400, 400));
    ASSERT_TRUE(frame && frame->iFrameObj() && frame->iFrameObj()->getFrameObj());
    ngxcore::IFrameObj& engine = *frame->iFrameObj()->getFrameObj();
    const auto lists = ObjectContentsData::getFrameCategoryDateList();
    for (const auto& list : lists) {
        ASSERT_FALSE(list.empty());
        // The catalogue's raw category value is cast straight to the engine's enum, so the two
        // numberings have to agree. A shift would compare a list with another category's limit.
        const auto code = static_cast<ngxcore::tagFRAMECATEGORY>(list.front().category.rawValue());
        const int64_t max = engine.GetMaxIndex(code);
        // The upper bound holds for each entry. The check after the loop adds that a list,
        // Special3 apart, ends exactly at the engine's last style, so a style added to the engine
        // shows up here as a difference.
        for (const FrameData& e : list) EXPECT_LE(e.index, max) << "engine category " << code;
        // Special3 offers fewer styles than the engine has; the others all.
        if (list.front().category == NCWFrameCategory(NCWFrameCategory::Special3))
            EXPECT_EQ(max, 27);
        else
            EXPECT_EQ(list.back().index, max) << "engine category " << code;
    }
}

TEST_F(CataloguesInTheEngine, ChosenEntriesSurviveAReopenAndPrintInsideTheirBoxes) {
    TempFolder tmp;
    // The category's enum value serves as the position in the outer list, so the order of the
    // lists has to follow the enum. The last style is taken, the one nearest the engine's limit.
    const FrameData frameEntry =
        ObjectContentsData::getFrameCategoryDateList()[NCWFrameCategory::Special].back();
    const PatternData patternEntry = ObjectContentsData::getPatternDataList()[12];
    const std::string category = clipartCategory(clipartCategory::ANIMALS).rawValue();
    {
        // This document is gone at the end of the block, so what is checked afterwards comes from
        // the saved file.
        NCWNgx doc(NCWPrinter::HV_620W);
        const DRect area = doc.sheet().paper().printRect();
        // The boxes start 1000 apart and are at most 800 wide. The gap of at least 200 lets a dark
        // pixel be assigned to one box, and the margin of 100 leaves room for stray ink to the
        // left and above.
        const double x = area.origin.x + 100, y = area.origin.y + 100;
        auto frame = Place<NCWFrame>(doc, NCWObjectType::FRAME, DRect(x, y, 800, 500));
        auto filled = Place<NCWRect>(doc, NCWObjectType::RECT, DRect(x + 1000, y, 800, 500));
        auto clip = Place<NCWClipart>(doc, NCWObjectType::CLIPART, DRect(x + 2000, y, 500, 500));
        ASSERT_TRUE(frame && filled && clip);
        // A style number counts within its category, so the two are set as a pair from one entry,
        // and updateProperties() follows when both are in place.
        frame->setCategory(frameEntry.category);
        frame->setStyle(frameEntry.index);
        frame->updateProperties();
        // No outline, so all the rectangle's ink is its pattern.
        filled->setLineStyle(NCWFigureLineStyle::None);
        filled->setFillMethod(patternEntry.type);
        filled->setBrushHatch(patternEntry.index);
        const std::vector<std::string> listed = clip->categoryList();
        ASSERT_NE(std::find(listed.begin(), listed.end(), category), listed.end())
            << "the engine's clip art has the galleries' fallback category";
        clip->setCategory(category);
        clip->setIndex(1);
        ASSERT_EQ(doc.save(tmp / "catalogues.ngx"), NCWError::NoError);
    }

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "catalogues.ngx"), NCWError::NoError);
    auto frame = Find<NCWFrame>(reopened);
    auto filled = Find<NCWRect>(reopened);
    auto clip = Find<NCWClipart>(reopened);
    ASSERT_TRUE(frame && filled && clip);
    EXPECT_EQ(frame->category(), frameEntry.category);
    EXPECT_EQ(frame->style(), frameEntry.index);
    // The fill method was set from the catalogue entry, so this also pins that entry's type to
    // Pattern.
    EXPECT_EQ(filled->fillMethod(), NCWFillType(NCWFillType::Pattern));
    EXPECT_EQ(filled->brushHatch(), patternEntry.index);
    EXPECT_EQ(clip->category(), category);
    EXPECT_EQ(clip->index(), 1);

    const std::optional<NCWRasterImage> printed = reopened.getPrintingImage(0);
    ASSERT_TRUE(printed);
    const double dpi = double(reopened.getCurrentPrinterDpi());
    ASSERT_GT(dpi, 0);
    const DRect print = reopened.sheet().paper().printRect();
    struct Box {
        int x0, y0, x1, y1;
    };
    // Turns sheet coordinates into pixels counted from the print area's corner, where the image
    // begins. At 360 dpi an offset of 100 gives 100 * 360 / 720 = 50. Fractions are cut off, and
    // clamping keeps a box that reaches past the image within its edges.
    auto pixels = [&](const DRect& r) {
        auto at = [&](double v, double origin, int size) {
            return std::clamp(int((v - origin) * dpi / 720), 0, size);
        };
        return Box{at(r.origin.x, print.origin.x, printed->width),
                   at(r.origin.y, print.origin.y, printed->height),
                   at(r.origin.x + r.size.width, print.origin.x, printed->width),
                   at(r.origin.y + r.size.height, print.origin.y, printed->height)};
    };
    const Box boxes[] = {pixels(frame->objRect()), pixels(filled->objRect()), pixels(clip->objRect())};
    const char* names[] = {"frame", "pattern", "clip art"};
    int inside[3] = {0, 0, 0}, outside = 0;
    for (int py = 0; py < printed->height; ++py)
        for (int px = 0; px < printed->width; ++px) {
            // A pixel whose low byte is under 128 counts as ink, lighter ones as paper.
            if ((printed->pixel(px, py) & 0xFF) >= 128) continue;
            bool in = false;
            for (int b = 0; b < 3; ++b)
                if (px >= boxes[b].x0 - 1 && px <= boxes[b].x1 && py >= boxes[b].y0 - 1 &&
                    py <= boxes[b].y1) {
                    ++inside[b];
                    in = true;
                }
            outside += !in;
        }
    for (int b = 0; b < 3; ++b) {
        // The lower bound is one percent of the box. At 360 dpi an 800 by 500 box is 400 by 250
        // pixels, or 100000, and needs more than 1000 dark ones. The upper bound rejects a box
        // filled solid.
        const int area = (boxes[b].x1 - boxes[b].x0) * (boxes[b].y1 - boxes[b].y0);
        EXPECT_GT(inside[b], area / 100) << names[b];
        EXPECT_LT(inside[b], area) << names[b] << " is not a solid block";
    }
    EXPECT_EQ(outside, 0);
}
