#include <gtest/gtest.h>

#include <set>

#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"
#include "ScriptedObserver.h"

namespace {

PaperMap catalogue(int32_t kinds, uint16_t dpi = 300, RasterPrintOption option = {}) {
    PrinterSpec spec;
    spec.paperKinds = kinds;
    spec.dpiX = dpi;
    spec.tube = (kinds & 0x100) != 0;  // a tube list comes with a tube head
    PaperMap papers;
    papers[999] = Paper();  // the builder replaces whatever the map held
    PaperBuilder().createPaperList(spec, option, papers);
    return papers;
}

std::set<unsigned> ids(const PaperMap& papers) {
    std::set<unsigned> out;
    for (const auto& [id, p] : papers) out.insert(id);
    return out;
}

std::set<unsigned> range(unsigned from, unsigned to) {
    std::set<unsigned> out;
    for (unsigned i = from; i <= to; ++i) out.insert(i);
    return out;
}

}  // namespace

TEST(PaperBuilder, CataloguesOfEachKind) {
    std::set<unsigned> hv = range(1, 17);
    hv.insert({38, 39});
    EXPECT_EQ(ids(catalogue(0x10)), hv);

    std::set<unsigned> hv2000 = range(1, 17);
    hv2000.insert({40, 41, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57});
    EXPECT_EQ(ids(catalogue(0x400)), hv2000);
    EXPECT_EQ(hv2000.size(), 29u);

    std::set<unsigned> nx = range(18, 27);
    nx.insert(11);
    EXPECT_EQ(ids(catalogue(0x20)), nx);
    EXPECT_EQ(ids(catalogue(0x40)), (std::set<unsigned>{11, 18, 19, 20}));

    std::set<unsigned> nx36 = range(18, 37);
    nx36.erase(30);
    nx36.insert(11);
    EXPECT_EQ(ids(catalogue(0x380)), nx36);
    EXPECT_EQ(nx36.size(), 20u);

    EXPECT_EQ(ids(catalogue(0x04, 300)), (std::set<unsigned>{1, 2, 3, 4, 5, 254}));
    EXPECT_EQ(ids(catalogue(0x04, 200)), (std::set<unsigned>{1, 2, 3, 4, 5, 254}));
    EXPECT_EQ(ids(catalogue(0x01)), (std::set<unsigned>{6}));
    EXPECT_EQ(ids(catalogue(0x02)), (std::set<unsigned>{7}));
    // The sheet lists need their exact flag and a sheet head's resolution.
    for (int32_t kinds : {0x03, 0x05, 0x08, 0x800, 0}) EXPECT_TRUE(catalogue(kinds).empty()) << kinds;
    EXPECT_TRUE(catalogue(0x04, 203).empty());
}

TEST(PaperBuilder, ShippedModelsGetTheirSeriesCatalogue) {
    const std::map<int, size_t> expected = {{52, 19}, {55, 29}, {57, 11}, {36, 4}, {37, 20}, {42, 13},
                                            {28, 6},  {30, 6},  {0, 1},   {2, 1},  {13, 0}};
    for (auto [model, rows] : expected) {
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, Model(model));
        PaperMap papers;
        PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
        EXPECT_EQ(papers.size(), rows) << model;
    }
}

TEST(PaperBuilder, TubesOnlyForAModelWithTheTubeHead) {
    for (int model = 0; model <= 60; ++model) {
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, Model(model));
        PaperMap papers;
        PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
        size_t tubes = 0;
        for (const auto& [id, p] : papers) tubes += p.isTube;
        EXPECT_EQ(tubes, spec.tube ? 7u : 0u) << "model " << model;
    }
    // The same media-kind word without the tube head: tapes and the flag label only.
    PrinterSpec spec;
    spec.paperKinds = 0x380;
    PaperMap papers;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    EXPECT_EQ(papers.size(), 13u);
    EXPECT_EQ(papers.count(36), 0u);
    EXPECT_EQ(papers.count(37), 1u);
}

TEST(PaperBuilder, RollAndTapeRowsFillTheirHead) {
    struct List {
        int32_t kinds;
        int head;
    };
    for (List list : {List{0x10, 720}, List{0x400, 1296}, List{0x20, 128}, List{0x40, 128}, List{0x80, 560},
                      List{0x200, 560}, List{0x100, 144}}) {
        for (const auto& [id, p] : catalogue(list.kinds)) {
            const int sum = p.leftBlank_dot + p.printableWidth_dot + p.rightBlank_dot;
            const bool exception = list.kinds == 0x400 && id == 4;
            EXPECT_EQ(sum, exception ? 1295 : list.head) << list.kinds << " id " << id;
        }
    }
}

TEST(PaperBuilder, RowValuesOfTheLists) {
    const PaperMap nx = catalogue(0x20), nx3 = catalogue(0x40), nx36 = catalogue(0x380);
    EXPECT_EQ(nx.at(11).printableWidth_dot, 70);
    EXPECT_EQ(nx.at(11).leftMargin_dot, 7);
    EXPECT_EQ(nx3.at(11).printableWidth_dot, 64);
    EXPECT_EQ(nx3.at(11).leftMargin_dot, 11);
    EXPECT_EQ(nx3.at(11).resolutionModeMediaType, 0);
    EXPECT_EQ(nx.at(18).printableWidth_dot, nx.at(18).width_dot);
    EXPECT_EQ(nx36.at(18).leftBlank_dot, 248);
    EXPECT_EQ(nx36.at(18).rightBlank_dot, 264);
    EXPECT_EQ(nx36.at(23).topMargin_dot, 28);
    EXPECT_EQ(nx36.at(22).topMargin_dot, 14);
    EXPECT_EQ(nx36.at(22).mediaType, 0x00);
    EXPECT_EQ(nx.at(22).mediaType, 0x01);
    EXPECT_EQ(nx36.at(23).mediaType, 0x11);
    EXPECT_TRUE(nx36.at(36).isTube);
    EXPECT_EQ(nx36.at(36).nameInch, "PVC Dia 0.09\"");
    EXPECT_EQ(nx36.at(33).width_mm, 4.2f);
    EXPECT_EQ(nx36.at(33).statusWidth_mm, 40);
    EXPECT_EQ(nx36.at(37).statusLength_mm, 45);
    EXPECT_EQ(nx36.at(37).printableLength_dot, 496);

    const PaperMap hv = catalogue(0x10), hv2000 = catalogue(0x400);
    EXPECT_EQ(hv.at(3).printableLength_dot, 202);
    EXPECT_EQ(hv2000.at(55).printableWidth_dot, 94);
    EXPECT_EQ(hv2000.at(55).printableLength_dot, 94);
    EXPECT_EQ(hv.at(15).width_mm, 53.8f);
    EXPECT_EQ(hv.at(15).leftMargin_dot, 23);
    EXPECT_EQ(hv2000.at(54).statusLength_mm, 152);
    EXPECT_EQ(hv2000.at(48).statusLength_mm, 153);
    EXPECT_EQ(hv2000.at(51).mediaType, int8_t(0x8A));
    for (unsigned id : {11, 12, 13, 14, 15, 16, 40, 49, 51, 52}) {
        EXPECT_EQ(hv2000.at(id).minLength_mm10, 254) << id;
        EXPECT_EQ(hv2000.at(id).rollValue1, 1500) << id;
        EXPECT_EQ(hv2000.at(id).rollValue2, 30000) << id;
    }
    for (const auto& [id, p] : hv) {
        EXPECT_EQ(p.minLength_mm10, 0) << id;
        EXPECT_EQ(p.inkColor, id == 38 ? 0x81 : 0x01) << id;
        if (id != 38) {
            EXPECT_EQ(p.resolutionModeMediaType, p.mediaType) << id;
        }
    }
    Paper twoColor = hv.at(16);
    twoColor.id = 38;
    twoColor.resolutionModeMediaType = 0;
    twoColor.inkColor = 0x81;
    twoColor.isTwoColor = true;
    EXPECT_EQ(hv.at(38), twoColor);
}

TEST(PaperBuilder, SheetVariantsFollowTheOptions) {
    RasterPrintOption retract;
    retract.fy_feed = 4;
    retract.fy_paper_kind = 1;  // the retract list wins over the roll list
    const PaperMap r = catalogue(0x04, 200, retract);
    EXPECT_EQ(r.at(1).topMargin_dot, 86);
    EXPECT_EQ(r.at(1).printableWidth_dot, 1599);
    EXPECT_EQ(r.at(1).printableLength_dot, 2118);
    EXPECT_EQ(r.at(254).name, "");
    EXPECT_EQ(r.at(3).paperCodeLow, 173);
    EXPECT_FALSE(r.at(3).usePaperPosition);

    RasterPrintOption roll;
    roll.fy_paper_kind = 1;
    const PaperMap o = catalogue(0x04, 200, roll);
    EXPECT_EQ(o.at(1).topMargin_dot, 93);
    EXPECT_EQ(o.at(1).printableLength_dot, 2198);
    EXPECT_EQ(o.at(3).name, "A5");

    const PaperMap fy = catalogue(0x04, 300);
    EXPECT_EQ(fy.at(1).name, "A4");
    EXPECT_EQ(fy.at(1).nameInch, "A4");
    EXPECT_EQ(fy.at(1).paperCodeLow + 256 * fy.at(1).paperCodeHigh, 3300);
    EXPECT_EQ(fy.at(1).leftBlank_byte, 12);
    EXPECT_EQ(fy.at(3).name, "A5_LANDSCAPE");
    EXPECT_EQ(fy.at(254).width_dot, 2464);
    EXPECT_EQ(catalogue(0x04, 300, retract).at(2).leftBlank_dot, 40);
    EXPECT_EQ(catalogue(0x02).at(7).formLength_dot, 1660);
}

TEST(PaperBuilder, FreeLengthMarksContinuousMedia) {
    for (int32_t kinds : {0x10, 0x400, 0x20, 0x380, 0x04, 0x01}) {
        for (const auto& [id, p] : catalogue(kinds)) {
            const bool continuous = p.length_mm == 0 && p.statusLength_mm == 0 && id != 254;
            EXPECT_EQ(p.isFreeLength(), continuous) << kinds << " id " << id;
        }
    }
    EXPECT_TRUE(Paper().name.empty());
}

TEST(PaperBuilder, AnEarlierRowKeepsItsIdentifier) {
    const PaperMap both = catalogue(0x10 | 0x400);
    EXPECT_EQ(both.at(1).leftBlank_dot, 555);
    EXPECT_EQ(both.at(17).leftBlank_dot, 24);
    EXPECT_EQ(both.at(41).leftBlank_dot, 76);
}
