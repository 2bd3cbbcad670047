/*
 * Runs the engine's own readers over the shipped printer data and compares the results with tables
 * of models and media kept here. The suite setup points the engine at the bundle and lists the
 * drivers once; the tests then go from driver and printer lists through the model descriptions and
 * their papers to created printers and their colours. Papers are compared in both directions, so a
 * medium without a model fails as well as a paper missing from the table. The tables must
 * therefore change together with the bundle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PrinterTestState.h"
#include "base/TextEncoding.h"
#include "files/ProfileString.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/MediaColorItem.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

// The printer descriptions, registry files and media colours shipped in
// resources/nxd.bundle, read the way the engine reads them.

using namespace ngxcore;

namespace {

// The series can also be read from the low byte of a model ID in the table below: 0x34 for kHV,
// 0x30 for kNX and 0x42 for kXU.
enum Series { kHV, kNX, kXU };

// The name is the key under which the engine finds the description, so it must match the driver
// name exactly. The order of the entries counts too, because the driver list is compared with the
// table index by index.
struct Model {
    uint32_t id;
    const char16_t* name;
    Series series;
};

// The models of the engine API, in its order.
const Model kModels[] = {
    {0x4B34, u"Tavimo HV-310N", kHV},    {0x4C34, u"Tavimo HV-420W", kHV},
    {0x4D34, u"Tavimo HV-440NW", kHV},   {0x4E34, u"Tavimo HV-600", kHV},
    {0x5034, u"Tavimo HV-620W", kHV},    {0x5134, u"Tavimo HV-640NWB", kHV},
    {0x5234, u"Tavimo HV-2100", kHV},    {0x5334, u"Tavimo HV-2120NWB", kHV},
    {0x5434, u"Tavimo HV-2140NWB", kHV}, {0x6130, u"Tavimo NX-R250W", kNX},
    {0x6230, u"Tavimo NX-S140W", kNX},   {0x6330, u"Tavimo NX-S180TKW", kNX},
    {0x6430, u"Tavimo NX-S160W", kNX},   {0x6530, u"Tavimo NX-T410W", kNX},
    {0x6730, u"Tavimo NX-R270W", kNX},   {0x6930, u"Tavimo NX-R290NW", kNX},
    {0x6A30, u"Tavimo NX-R210BT", kNX},  {0x6B30, u"Tavimo NX-R230BT", kNX},
    {0x3542, u"Tavimo XU-300W", kXU},
};

// An ID is unique only within its series: 257 is 12mm for kHV but 6mm for kNX, which is why the
// lookups below use the pair of series and ID. A split of 1 means an undivided medium, while "12mm
// x 3" has a split of 3.
struct Medium {
    Series series;
    int id;
    const char16_t* nameMM;
    const char16_t* nameInch;
    bool dieCut;
    bool round;
    int split;
};

// The media of the engine API.
const Medium kMedia[] = {
    {kHV, 257, u"12mm", u"0.47\"", false, false, 1},
    {kHV, 258, u"29mm", u"1.1\"", false, false, 1},
    {kHV, 264, u"38mm", u"1.4\"", false, false, 1},
    {kHV, 262, u"50mm", u"1.9\"", false, false, 1},
    {kHV, 261, u"54mm", u"2.1\"", false, false, 1},
    {kHV, 259, u"62mm", u"2.4\"", false, false, 1},
    {kHV, 260, u"102mm", u"4\"", false, false, 1},
    {kHV, 265, u"103mm", u"4.07\"", false, false, 1},
    {kHV, 269, u"17mm x 54mm", u"0.66\" x 2.1\"", true, false, 1},
    {kHV, 270, u"17mm x 87mm", u"0.66\" x 3.4\"", true, false, 1},
    {kHV, 370, u"23mm x 23mm", u"0.9\" x 0.9\"", true, false, 1},
    {kHV, 358, u"29mm x 42mm", u"1.1\" x 1.6\"", true, false, 1},
    {kHV, 271, u"29mm x 90mm", u"1.1\" x 3.5\"", true, false, 1},
    {kHV, 272, u"38mm x 90mm", u"1.4\" x 3.5\"", true, false, 1},
    {kHV, 367, u"39mm x 48mm", u"1.5\" x 1.8\"", true, false, 1},
    {kHV, 374, u"52mm x 29mm", u"2\" x 1.1\"", true, false, 1},
    {kHV, 382, u"54mm x 29mm", u"2.1\" x 1.1\"", true, false, 1},
    {kHV, 383, u"60mm x 86mm", u"2.3\" x 3.4\"", true, false, 1},
    {kHV, 274, u"62mm x 29mm", u"1.1\" x 2.4\"", true, false, 1},
    {kHV, 275, u"62mm x 100mm", u"2.4\" x 3.9\"", true, false, 1},
    {kHV, 365, u"102mm x 51mm", u"1.9\" x 4\"", true, false, 1},
    {kHV, 366, u"102mm x 152mm", u"4\" x 6\"", true, false, 1},
    {kHV, 385, u"103mm x 164mm", u"4.07\" x 6.4\"", true, false, 1},
    {kHV, 362, u"12mm Dia", u"0.47\" Dia", true, true, 1},
    {kHV, 363, u"24mm Dia", u"0.94\" Dia", true, true, 1},
    {kHV, 273, u"58mm Dia", u"2.2\" Dia", true, true, 1},
    {kHV, 277, u"12mm x 2", u"0.47\" x 2", false, false, 2},
    {kHV, 278, u"29mm x 2", u"1.1\" x 2", false, false, 2},
    {kHV, 296, u"38mm x 2", u"1.4\" x 2", false, false, 2},
    {kHV, 282, u"50mm x 2", u"1.9\" x 2", false, false, 2},
    {kHV, 281, u"54mm x 2", u"2.1\" x 2", false, false, 2},
    {kHV, 279, u"62mm x 2", u"2.4\" x 2", false, false, 2},
    {kHV, 280, u"102mm x 2", u"4\" x 2", false, false, 2},
    {kHV, 297, u"103mm x 2", u"4.07\" x 2", false, false, 2},
    {kHV, 283, u"12mm x 3", u"0.47\" x 3", false, false, 3},
    {kHV, 284, u"29mm x 3", u"1.1\" x 3", false, false, 3},
    {kHV, 300, u"38mm x 3", u"1.4\" x 3", false, false, 3},
    {kHV, 288, u"50mm x 3", u"1.9\" x 3", false, false, 3},
    {kHV, 287, u"54mm x 3", u"2.1\" x 3", false, false, 3},
    {kHV, 285, u"62mm x 3", u"2.4\" x 3", false, false, 3},
    {kHV, 286, u"102mm x 3", u"4\" x 3", false, false, 3},
    {kHV, 301, u"103mm x 3", u"4.07\" x 3", false, false, 3},
    {kHV, 289, u"12mm x 4", u"0.47\" x 4", false, false, 4},
    {kHV, 290, u"29mm x 4", u"1.1\" x 4", false, false, 4},
    {kHV, 304, u"38mm x 4", u"1.4\" x 4", false, false, 4},
    {kHV, 294, u"50mm x 4", u"1.9\" x 4", false, false, 4},
    {kHV, 293, u"54mm x 4", u"2.1\" x 4", false, false, 4},
    {kHV, 291, u"62mm x 4", u"2.4\" x 4", false, false, 4},
    {kHV, 292, u"102mm x 4", u"4\" x 4", false, false, 4},
    {kHV, 305, u"103mm x 4", u"4.07\" x 4", false, false, 4},
    {kNX, 263, u"3.5mm", u"0.13\"", false, false, 1},
    {kNX, 257, u"6mm", u"0.23\"", false, false, 1},
    {kNX, 258, u"9mm", u"0.35\"", false, false, 1},
    {kNX, 259, u"12mm", u"0.47\"", false, false, 1},
    {kNX, 260, u"18mm", u"0.70\"", false, false, 1},
    {kNX, 261, u"24mm", u"0.94\"", false, false, 1},
    {kNX, 262, u"36mm", u"1.4\"", false, false, 1},
    {kNX, 415, u"HS 5.8mm", u"HS 0.23\"", false, false, 1},
    {kNX, 416, u"HS 8.8mm", u"HS 0.34\"", false, false, 1},
    {kNX, 417, u"HS 11.7mm", u"HS 0.46\"", false, false, 1},
    {kNX, 418, u"HS 17.7mm", u"HS 0.69\"", false, false, 1},
    {kNX, 419, u"HS 23.6mm", u"HS 0.93\"", false, false, 1},
    {kNX, 447, u"FL 21mm x 45mm", u"FL 0.82\" x 1.77\"", true, false, 1},
    {kNX, 279, u"12mm x 2", u"0.47\" x 2", false, false, 2},
    {kNX, 280, u"18mm x 2", u"0.70\" x 2", false, false, 2},
    {kNX, 281, u"24mm x 2", u"0.94\" x 2", false, false, 2},
    {kNX, 282, u"36mm x 2", u"1.4\" x 2", false, false, 2},
    {kNX, 285, u"12mm x 3", u"0.47\" x 3", false, false, 3},
    {kNX, 286, u"18mm x 3", u"0.70\" x 3", false, false, 3},
    {kNX, 287, u"24mm x 3", u"0.94\" x 3", false, false, 3},
    {kNX, 288, u"36mm x 3", u"1.4\" x 3", false, false, 3},
    {kNX, 291, u"12mm x 4", u"0.47\" x 4", false, false, 4},
    {kNX, 292, u"18mm x 4", u"0.70\" x 4", false, false, 4},
    {kNX, 293, u"24mm x 4", u"0.94\" x 4", false, false, 4},
    {kNX, 294, u"36mm x 4", u"1.4\" x 4", false, false, 4},
    {kXU, 262, u"9mm", u"3/8\"", false, false, 1},
    {kXU, 263, u"12mm", u"1/2\"", false, false, 1},
    {kXU, 264, u"19mm", u"3/4\"", false, false, 1},
    {kXU, 265, u"25mm", u"1\"", false, false, 1},
    {kXU, 266, u"50mm", u"~2\"(1.97\")", false, false, 1},
};

// One paper of a model as the model-information cache hands it out.
struct Paper {
    // The engine hands out the two records through separate calls, and the same index in both
    // results belongs to the same paper.
    _TAPELISTORG tape;
    CLIPINFOLIST clip;
};

std::vector<Paper> PapersOf(infoDll& info) {
    // GetRes packs two numbers into one value, the horizontal resolution in the low 16 bits and
    // the vertical in the bits above. Both list calls expect them unpacked.
    const tagSIZE res{static_cast<int64_t>(info.GetRes() & 0xFFFF),
                      static_cast<int64_t>(info.GetRes() >> 16)};
    // With a null buffer the call just returns the number of papers. A count of zero or less leads
    // to an empty result.
    int count = info.GetTapeList(nullptr, false, res);
    std::vector<_TAPELISTORG> tapes(count > 0 ? count : 0);
    std::vector<CLIPINFOLIST> clips(tapes.size());
    if (tapes.empty()) return {};
    // The buffers were sized by the first count, so both calls must report that same count again
    // for the pairing by index to hold.
    EXPECT_EQ(info.GetTapeList(reinterpret_cast<unsigned char*>(tapes.data()), false, res), count);
    EXPECT_EQ(info.GetClipInfo(reinterpret_cast<unsigned char*>(clips.data()), false, res), count);
    std::vector<Paper> papers;
    for (size_t i = 0; i < tapes.size(); ++i) papers.push_back({tapes[i], clips[i]});
    return papers;
}

class ShippedData : public ::testing::Test {
protected:
    // The folder has to be set before the drivers are listed, since the listing reads from it.
    // ASSERT_GT also stops the setup early if the bundle yields no drivers.
    static void SetUpTestSuite() {
        const std::string nxd = printer_test::ShippedBundleDir();
        ASSERT_FALSE(nxd.empty()) << "nxd.bundle is not beside the test";
        printer_test::UsePrinterFolder(nxd);
        // The model cache finds descriptions only once the driver list is read.
        ASSERT_GT(EnumDriverInfo(2, nullptr), 0);
    }
    // The colour table is shared by the whole process, so it is emptied here to keep the shipped
    // colours out of other suites.
    static void TearDownTestSuite() { g_mapColorData.clear(); }
};

TEST_F(ShippedData, EveryModelIsASupportedDriverAndARegisteredPrinter) {
    // A null buffer asks for the count, which then sizes the vector for the second call.
    int drivers = EnumDriverInfo(2, nullptr);
    ASSERT_EQ(drivers, static_cast<int>(std::size(kModels)));
    std::vector<_PRINTER_INFO> list(drivers);
    ASSERT_EQ(EnumDriverInfo(2, list.data()), drivers);
    // Compared by position, so a driver list in another order fails even if it is complete.
    for (int i = 0; i < drivers; ++i) EXPECT_EQ(list[i].strDriverName, kModels[i].name);

    // A fresh install lists each model once, under its model name, with the
    // engine API's default model first: the engine's default printer.
    int printers = EnumPrinterInfo(2, nullptr);
    ASSERT_EQ(printers, drivers);
    std::vector<_PRINTER_INFO> registered(printers);
    ASSERT_EQ(EnumPrinterInfo(2, registered.data()), printers);
    // This model is not the first of kModels, so the order of the registered printers differs from
    // that of the drivers. Hence the names below are compared as a set.
    EXPECT_EQ(registered[0].strPrinterName, u"Tavimo NX-S140W");
    std::set<std::u16string> names;
    for (const _PRINTER_INFO& p : registered) {
        EXPECT_EQ(p.strPrinterName, p.strDriverName);
        EXPECT_EQ(p.strPortName, u"USB");
        char16_t driver[260] = {};
        EXPECT_TRUE(getDriverName(p.strPrinterName.c_str(), driver, 260));
        EXPECT_EQ(std::u16string(driver), p.strDriverName);
        names.insert(p.strPrinterName);
    }
    // There are as many registered printers as models, so finding each model's name in the set
    // also rules out that a printer is listed twice.
    for (const Model& m : kModels) EXPECT_TRUE(names.count(m.name)) << u16stringToString(m.name, 0);
}

TEST_F(ShippedData, EveryDriverBindsItsDescription) {
    for (const Model& m : kModels) {
        SCOPED_TRACE(u16stringToString(m.name, 0));
        infoDll* info = infoDll::getInfoDllPtr(m.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(info->GetNuvexId()), m.id);

        // Called with a null buffer, capability 13 returns the number of resolution pairs; the
        // second call writes that many tagSIZE records into the vector.
        unsigned pairs = info->GetDevCaps(13, nullptr);
        ASSERT_GE(pairs, 1u);
        ASSERT_LE(pairs, 5u);
        std::vector<tagSIZE> res(pairs);
        info->GetDevCaps(13, reinterpret_cast<unsigned char*>(res.data()));
        // The default resolution must come first in the list. Its low half also serves below to
        // convert tenths of a millimetre to dots, with 254 tenths to the inch: a width of 620 at
        // 300 dots per inch gives 620 * 300 / 254, about 732 dots.
        const unsigned def = info->GetRes();
        EXPECT_EQ(res[0].cx, static_cast<int64_t>(def & 0xFFFF));
        EXPECT_EQ(res[0].cy, static_cast<int64_t>(def >> 16));
        for (const tagSIZE& r : res) {
            EXPECT_TRUE(r.cx == 180 || r.cx == 300 || r.cx == 360);
            // The vertical resolution may equal the horizontal one, double it or halve it: for 360
            // the allowed values are 360, 720 and 180.
            EXPECT_TRUE(r.cy == r.cx || r.cy == 2 * r.cx || 2 * r.cy == r.cx);
        }

        std::vector<Paper> papers = PapersOf(*info);
        ASSERT_FALSE(papers.empty());
        // The map points into papers, so that vector must not grow or be reassigned while the map
        // is in use.
        std::map<int, const _TAPELISTORG*> byId;
        for (const Paper& p : papers) {
            const _TAPELISTORG& t = p.tape;
            // emplace does not replace an existing key and reports false instead, which exposes an
            // ID that appears twice in one model.
            EXPECT_TRUE(byId.emplace(t.nPaperID, &t).second) << "paper " << t.nPaperID << " twice";
            EXPECT_GT(t.cxDots, 0);
            EXPECT_GT(t.cxPrintDots, 0);
            // Margin and printable area together must fit into the whole medium, across the width
            // here and along the length in the next check.
            EXPECT_LE(t.xMargin + t.cxPrintDots, t.cxDots) << t.nPaperID;
            EXPECT_LE(t.yMargin + t.cyPrintDots, t.cyDots) << t.nPaperID;
            // Tenths of a millimetre and dots tell the same size within a dot.
            EXPECT_NEAR(t.cx * static_cast<double>(def & 0xFFFF) / 254.0, t.cxDots, 1.5) << t.nPaperID;
            EXPECT_NE(t.szNameMM[0], 0);
            EXPECT_NE(t.szNameInch[0], 0);
        }
        EXPECT_TRUE(byId.count(info->GetDefaultPaperID())) << info->GetDefaultPaperID();
        for (const Paper& p : papers) {
            // Undivided papers have no base to compare with. A split paper must name one of the
            // same model that has the same full width and is itself undivided, so that a base
            // never leads to another split paper.
            if (p.tape.bySplit <= 1) continue;
            auto base = byId.find(p.tape.nBaseID);
            // This check is fatal because the iterator is dereferenced right after it.
            ASSERT_NE(base, byId.end()) << p.tape.nPaperID;
            EXPECT_EQ(base->second->cxDots, p.tape.cxDots);
            EXPECT_EQ(base->second->bySplit, 1);
        }
        EXPECT_EQ(info->GetFeedList(nullptr, res[0]), 2);
        // The upper 16 bits hold a length in tenths of a millimetre, so more than 1000 means more
        // than 100 mm.
        EXPECT_GT(info->GetDevCaps(5, nullptr) >> 16, 1000u) << "continuous media reach at least 100 mm";
    }
}

TEST_F(ShippedData, EveryMediumOfASeriesIsAPaperOfOneOfItsModels) {
    // Several models of a series can offer the same paper, so each pair of series and ID collects
    // the version of each model that has it.
    std::map<std::pair<int, int>, std::vector<Paper>> offered;  // (series, id)
    for (const Model& m : kModels)
        for (const Paper& p : PapersOf(*infoDll::getInfoDllPtr(m.name)))
            offered[{m.series, p.tape.nPaperID}].push_back(p);

    // Filled along the way with the pairs of the table, for the reverse check at the end of the
    // test.
    std::set<std::pair<int, int>> known;
    for (const Medium& medium : kMedia) {
        SCOPED_TRACE(u16stringToString(medium.nameMM, 0));
        known.insert({medium.series, medium.id});
        auto it = offered.find({medium.series, medium.id});
        ASSERT_NE(it, offered.end()) << "no model takes medium " << medium.id;
        // Each model's version is compared with the one table row, so the models of a series must
        // agree on the names and properties of a paper they share.
        for (const Paper& p : it->second) {
            EXPECT_EQ(std::u16string(p.tape.szNameMM), medium.nameMM);
            EXPECT_EQ(std::u16string(p.tape.szNameInch), medium.nameInch);
            EXPECT_EQ(p.tape.bySplit, medium.split);
            // The two properties live in different records: die-cut is bit 0x10 of the tape flags,
            // and round is bit 0x200 of the clip flags. This is why PapersOf reads both lists.
            EXPECT_EQ((p.tape.dwFlags & 0x10) != 0, medium.dieCut);
            EXPECT_EQ((p.clip.dwFlags & 0x200) != 0, medium.round);
        }
    }
    // And no model offers a paper the engine API does not know.
    for (const auto& [key, papers] : offered) EXPECT_TRUE(known.count(key)) << "stray paper " << key.second;
}

TEST_F(ShippedData, EveryRegisteredPrinterCreates) {
    for (const Model& m : kModels) {
        SCOPED_TRACE(u16stringToString(m.name, 0));
        CNXPrinter printer;
        // Name and ID are passed together, and the checks below confirm that the printer took over
        // both. The assertion is fatal since an uncreated printer has nothing further to compare.
        ASSERT_TRUE(printer.CreatePrinter(m.name, m.id));
        EXPECT_EQ(printer.getPrinterName(), m.name);
        _NUVEX_INFO* info = printer.GetNuvexInfoPtr();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->dwModelID, m.id);
        EXPECT_EQ(info->wMediaKind, 0);
        EXPECT_FALSE(info->vecTapeList.empty());
        // A printer that was just created starts with the default paper of its own description,
        // not with one fixed ID for all models.
        EXPECT_EQ(printer.m_SheetInfo.wPaperID, printer.m_pInfo->GetDefaultPaperID());
        // Barcodes print and continuous labels take their length from the text.
        EXPECT_EQ(info->dwDevAbility & 0x5, 0x5u);
        // These three models are also the ones among the label printers checked below that must
        // offer ink 4.
        EXPECT_EQ(printer.IsMulticolorMediaSupportedPrinter(),
                  m.id == 0x4E34 || m.id == 0x5034 || m.id == 0x5134);
    }
}

// The colour codes the application's label appearances use for tapes.
const uint8_t kTapeColours[] = {1,  3,  4,  5,  6,  7,  8,  9,  11, 12, 33, 34, 35,  36,  37,
                                48, 49, 64, 65, 80, 81, 82, 83, 84, 96, 97, 98, 112, 144, 145};
// Ink and tape codes are looked up in separate sections, so the same number can appear in both
// lists, as 1, 4, 5, 8 and 98 do.
const uint8_t kTapeInks[] = {1, 4, 5, 8, 10, 98};

// The argument position decides between ink and paper. The other one is passed as null so that it
// is not searched, because a call with two items succeeds only if both are found.
bool FindColour(CNXPrinter& printer, bool ink, uint8_t id) {
    _MEDIA_COLOR_ITEM item{};
    item.byID = id;
    return ink ? printer.GetMediaColorItems(&item, nullptr, CNXPrinter::ByID)
               : printer.GetMediaColorItems(nullptr, &item, CNXPrinter::ByID);
}

TEST_F(ShippedData, TapeAndInkColoursOfEverySeries) {
    CNXPrinter tape;
    // The model ID is all a colour lookup needs, so the printer is not created. The low byte 0x30
    // leads to the sections of the NX series.
    tape.m_NuvexInfo.dwModelID = 0x6230;
    for (uint8_t id : kTapeColours) EXPECT_TRUE(FindColour(tape, false, id)) << "tape colour " << int(id);
    for (uint8_t id : kTapeInks) EXPECT_TRUE(FindColour(tape, true, id)) << "ink " << int(id);

    // Red ink only on the label printers that print red and black.
    for (uint32_t id : {0x4B34u, 0x4E34u, 0x5034u, 0x5134u, 0x5234u, 0x3542u}) {
        // Each ID gets a printer of its own, because a printer keeps the colour list it found
        // first and would answer for the previous model.
        CNXPrinter p;
        p.m_NuvexInfo.dwModelID = id;
        EXPECT_TRUE(FindColour(p, true, 8)) << std::hex << id;
        EXPECT_TRUE(FindColour(p, false, 1)) << std::hex << id;
        // The two sides are compared as booleans, so the test fails both when a red and black
        // model lacks ink 4 and when another model offers it.
        EXPECT_EQ(FindColour(p, true, 4), id == 0x4E34 || id == 0x5034 || id == 0x5134) << std::hex << id;
    }

    // By colour, the tape's own RGB leads back to its code unless the tape is
    // see-through.
    _MEDIA_COLOR_ITEM yellow{};
    yellow.byID = 6;
    ASSERT_TRUE(tape.GetMediaColorItems(nullptr, &yellow, CNXPrinter::ByID));
    _MEDIA_COLOR_ITEM byRgb{};
    // Only the colour is carried over. The ID starts at zero, so the 6 expected below can come
    // only from the search by colour.
    byRgb.rgb = yellow.rgb;
    ASSERT_TRUE(tape.GetMediaColorItems(nullptr, &byRgb, CNXPrinter::ByRGB));
    EXPECT_EQ(byRgb.byID, 6);
}

// "r,g,b" or "r,g,b,...", each number one to three digits, blanks allowed
// after a comma.
bool ThreeNumbersFirst(const std::string& text) {
    // For example "255, 0,12,2" passes, while "255 ,0,0" fails at the blank before the comma,
    // "1,2" for lack of a third number and "1000,0,0" for its four digits.
    size_t i = 0;
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            if (i >= text.size() || text[i] != ',') return false;
            ++i;
            while (i < text.size() && text[i] == ' ') ++i;
        }
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // An empty number or one of more than three digits is refused. The value itself is not
        // limited, so 999 passes.
        if (i == start || i - start > 3) return false;
    }
    // After the third number the text must end or go on with a comma, so even a trailing blank is
    // refused.
    return i == text.size() || text[i] == ',';
}

// The application finds a code from a document's RGB colours by the first
// entry of the section with that RGB, so the RGB values of a section must
// tell its codes apart.
TEST_F(ShippedData, ColoursOfTheApplicationsSectionsAreDistinct) {
    // The file is read directly and not through the colour table, because the check is about
    // single sections, without the fallback from one section to another.
    const std::string path = NxDevInfo::m_nxd_path + "/nxemct.ini";
    for (const char16_t* section : {u"Paper**30", u"Ink**30"}) {
        // The key list must fit into these 4096 units. A longer one would be cut, and the keys
        // behind the cut would go unchecked.
        std::vector<char16_t> keys(4096);
        unsigned n =
            GetPrivateProfileStringT<char16_t>(section, nullptr, u"", keys.data(), 4096, path.c_str());
        ASSERT_GT(n, 0u);
        std::map<uint32_t, std::u16string> seen;
        for (unsigned i = 0; i < n && keys[i];) {
            std::u16string key(keys.data() + i);
            // Steps over the key and its NUL to the start of the next key.
            i += static_cast<unsigned>(key.size()) + 1;
            char16_t value[260] = {};
            ASSERT_GT(GetPrivateProfileStringT<char16_t>(section, key.c_str(), u"", value, 260, path.c_str()),
                      0u);
            // red, green and blue as the application reads them: one to three
            // digits each, separated by commas.
            const std::string text = u16stringToString(value, 0);
            // Stricter than the engine's own parser, which also takes blanks and tabs as
            // separators: "255 128 0" would parse there but is refused here.
            EXPECT_TRUE(ThreeNumbersFirst(text)) << text;
            _MEDIA_COLOR_ITEM item{};
            ASSERT_TRUE(CNXPrinter::StringToMediaColorItem(value, &item));
            // An entry without a second name is not found by ID, so each shipped entry of these
            // sections needs one.
            EXPECT_NE(item.szAltName[0], 0) << text;
            // The parsed colour is the key, so a different spelling does not hide a repeat:
            // "1,2,3" and "1, 2,3" both give 0x030201. If the colour is taken, emplace returns the
            // earlier entry, whose key is named in the message.
            auto [it, fresh] = seen.emplace(item.rgb, key);
            EXPECT_TRUE(fresh) << u16stringToString(key, 0) << " repeats the colour of "
                               << u16stringToString(it->second, 0);
        }
    }
}

}  // namespace
