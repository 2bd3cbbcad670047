/*
 * Pins the values that the printer, media, colour and line edge tables hand out. Ids, names and
 * list positions go in through the static init, values and enumerate calls, and the expected
 * entries are written out as literals. Printer, media and edge style lookups answer a miss with an
 * empty optional, while a colour lookup falls back to a colour. One test also reads the JSON
 * descriptions under kBundle and checks the printer and media tables against them. The tests share
 * no mutable state, so they can run in any order.
 */
#include "NCWColor.h"
#include "NCWFigureLineEdgeStyle.h"
#include "NCWMedia.h"
#include "NCWPrinter.h"
#include "UnsupportedMedia.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <set>
#include <unordered_set>

namespace {

const std::string kBundle = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/nxd.bundle/";

// A path that cannot be opened reads as empty text, and jsoncpp's stream operator throws on text
// it cannot parse, so a missing file fails the test instead of returning a null value.
Json::Value ReadJson(const std::string& path) {
    std::ifstream in(path);
    Json::Value v;
    in >> v;
    return v;
}

}  // namespace

TEST(PrinterTableTest, LookupsByIdAndName) {
    EXPECT_EQ(NCWPrinter::init("HV-310N"), NCWPrinter(NCWPrinter::HV_310N));
    EXPECT_EQ(NCWPrinter::init("Tavimo HV-310N"), NCWPrinter(NCWPrinter::HV_310N));
    // Matching is exact: a change of case in either word, or the words swapped round, is a miss.
    for (const char* miss : {"tavimo HV-310N", "HV-310N Tavimo", "Tavimo HV-310n"})
        EXPECT_FALSE(NCWPrinter::init(std::string(miss)).has_value()) << miss;
    // The explicit length 9 keeps the embedded NUL and the x after it. A comparison that stopped
    // at the NUL would see a valid name and wrongly match.
    EXPECT_FALSE(NCWPrinter::init(std::string("HV-310N\0x", 9)).has_value());
    EXPECT_EQ(NCWPrinter::init(int64_t{13634}), NCWPrinter(NCWPrinter::XU_300W));
    EXPECT_FALSE(NCWPrinter::init(int64_t{0x5A30}).has_value());
    EXPECT_FALSE(NCWPrinterType::init(3).has_value());
    EXPECT_FALSE(NCWPrinterType::init(-1).has_value());
    const std::vector<NCWPrinter> all = NCWPrinter::values();
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all.front(), NCWPrinter(NCWPrinter::HV_310N));
    EXPECT_EQ(all.back(), NCWPrinter(NCWPrinter::XU_300W));
    // The set drops duplicates, so a size of 19 shows that no printer is listed twice.
    std::unordered_set<NCWPrinter, EnumerableHash> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), 19u);
}

TEST(MediaTableTest, LookupsByKeyAndMapping) {
    using M = NCWMedia;
    using T = NCWPrinterType;
    // Media ids are unique only within a series: 257 is one medium for HV, another for NX and none
    // for XU.
    EXPECT_EQ(M::init(T::HV, 257), M(M::HV_12mm));
    EXPECT_EQ(M::init(T::NX, 257), M(M::NX_6mm));
    EXPECT_FALSE(M::init(T::XU, 257));
    EXPECT_FALSE(M::init(T::HV, 466));
    // The third argument admits ids that the plain lookup refuses: 466 misses without it and hits
    // with it. It is no nearest match, since 465 and 467 still miss, and 468 stays unknown for NX.
    EXPECT_EQ(M::init(T::HV, 466, true), M(M::HV_102mm));
    EXPECT_EQ(M::init(T::HV, 468, true), M(M::HV_102mm_152mm));
    EXPECT_FALSE(M::init(T::HV, 467, true));
    EXPECT_FALSE(M::init(T::HV, 465, true));
    EXPECT_FALSE(M::init(T::NX, 468, true));
    EXPECT_EQ(M(M::XU_50mm).mediaName(true), "~2\"(1.97\")");
    // The inch name puts the 29 mm side first: 29 / 25.4 = 1.14 gives 1.1 and 62 / 25.4 = 2.44
    // gives 2.4.
    EXPECT_EQ(M(M::HV_62mm_29mm).mediaName(true), "1.1\" x 2.4\"");
    // 21 / 25.4 is 0.827, expected here as 0.82; rounding to two places would give 0.83 and fail.
    EXPECT_EQ(M(M::NX_FL_21mm_45mm).mediaName(true), "FL 0.82\" x 1.77\"");
    EXPECT_EQ(M(M::NX_FL_21mm_45mm).mediaName(false), "FL 21mm x 45mm");

    int split = 0, diecut = 0;
    std::set<std::pair<int64_t, int64_t>> keys;
    for (M m : M::values()) {
        split += m.isSplit();
        diecut += m.isDiecut();
        EXPECT_EQ(m.isSplit(), m.splitCount() != 1);
        if (m.isSplit()) {
            EXPECT_FALSE(m.isDiecut());
        }
        // The series belongs in the key because ids repeat across series; two media sharing both
        // would collapse and lower the count.
        keys.insert({m.printerType().rawValue(), m.mediaID()});
    }
    EXPECT_EQ(split, 36);
    EXPECT_EQ(diecut, 15 + 3 + 1);
    EXPECT_EQ(keys.size(), 80u);
    EXPECT_EQ(M::values().front(), M(M::HV_12mm));
    EXPECT_EQ(M::values().back(), M(M::XU_50mm));
}

// The tables and the shipped printer descriptions are chosen together: every
// model's id is its description's model and series codes, and every paper a
// description lists is a medium of its series or a known stand-in.
TEST(MediaTableTest, TablesAgreeWithShippedDescriptions) {
    const Json::Value drivers = ReadJson(kBundle + "driverlist.json");
    ASSERT_TRUE(drivers.isArray());
    for (NCWPrinter p : NCWPrinter::values()) {
        SCOPED_TRACE(p.modelName());
        const Json::Value* entry = nullptr;
        for (const Json::Value& d : drivers)
            if (d["name"].asString() == p.modelName()) entry = &d;
        // The pointer is dereferenced next, so a printer without an entry ends the whole test
        // here.
        ASSERT_NE(entry, nullptr);
        const Json::Value desc = ReadJson(kBundle + (*entry)["nxd_json"][0].asString());
        // The codes are hexadecimal text. For id 13634 the parts are 0x35 and 0x42: 53 * 256 + 66.
        const int64_t model = std::stoll(desc["Model"]["bymodelcode"].asString(), nullptr, 16);
        const int64_t series = std::stoll(desc["Model"]["byseriescode"].asString(), nullptr, 16);
        EXPECT_EQ(p.printerId(), model * 256 + series);
        for (const std::string& key : desc.getMemberNames()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (key.rfind("Paper", 0) != 0) continue;
            const int64_t id = desc[key]["npapersize"].asInt64();
            bool known = NCWMedia::init(p.printerType(), id).has_value();
            for (UnsupportedMedia u : UnsupportedMedia::values())
                known = known || (p.printerType() == NCWPrinterType::HV && u.mediaID() == id);
            EXPECT_TRUE(known) << key << " " << id;
        }
    }
}

TEST(ColorTest, NamedManualAndValidity) {
    EXPECT_EQ(NCWColor::init(0).kind(), NCWColor::BLACK);
    EXPECT_EQ(NCWColor::init(255).kind(), NCWColor::RED);
    EXPECT_EQ(NCWColor::init(0xFFFFFF).kind(), NCWColor::WHITE);
    const NCWColor fe = NCWColor::init(0xFE);
    EXPECT_EQ(fe.kind(), NCWColor::Manual);
    EXPECT_EQ(fe.rgbIntValue(), (NCWColor::RGBInt{254, 0, 0}));
    // A value past 24 bits becomes a manual colour of value 0, so its kind differs from that of
    // init(0).
    EXPECT_EQ(NCWColor::init(0x1000000).kind(), NCWColor::Manual);
    EXPECT_EQ(NCWColor::init(0x1000000).colorValue(), 0);

    EXPECT_EQ(NCWColor::manual(1, 0, 0), NCWColor::named(NCWColor::RED));
    // A component above 1 is not clamped to full red; the colour value becomes 0.
    EXPECT_EQ(NCWColor::manual(1.5, 0, 0).colorValue(), 0);
    EXPECT_EQ(NCWColor::manual(1.5, 0, 0), NCWColor::named(NCWColor::BLACK));
    // NaN compares false with everything, so a range check that only looks for values below 0 or
    // above 1 would let it through.
    EXPECT_EQ(NCWColor::manual(0.0 / 0.0, 0, 0).colorValue(), 0);
    // Scaling truncates: 0.999 * 255 = 254.7 gives 254, and 0.5 * 255 = 127.5 gives 0x7F.
    EXPECT_EQ(NCWColor::manual(0.999, 0, 0).colorValue(), 254);
    EXPECT_EQ(NCWColor::manual(0.5, 0.5, 0.5).colorValue(), 0x7F7F7F);
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual web notation.
    EXPECT_EQ(NCWColor::init(0x123456).rgbIntValue(), (NCWColor::RGBInt{0x56, 0x34, 0x12}));
    EXPECT_EQ(NCWColor::named(NCWColor::WHITE).rgbIntValue(), (NCWColor::RGBInt{255, 255, 255}));
    EXPECT_FALSE(NCWColor::isValid(-1));
    EXPECT_FALSE(NCWColor::isValid(0x1000000));
    EXPECT_TRUE(NCWColor::isValid(0xFFFFFF));
    // The packing neither clamps nor masks: 300 is 0x12C, which carries into the green byte.
    EXPECT_EQ(NCWColor::convertRGBIntToHex(300, 0, 0), 300);
}

TEST(ColorTest, PlatformColoursCrossQuantised) {
    // The first component fills all three channels, 0.5 becoming 127; the second does not reach
    // them.
    const NCWColor grey = NCWColor::init(DColor{DColor::Monochrome, {0.5, 1}});
    EXPECT_EQ(grey.kind(), NCWColor::Manual);
    EXPECT_EQ(grey.rgbIntValue(), (NCWColor::RGBInt{127, 127, 127}));
    EXPECT_EQ(NCWColor::init(DColor::genericRGB(1, 0, 0)).kind(), NCWColor::RED);
    EXPECT_EQ(NCWColor::init(DColor{DColor::RGB, {1, 1}}).kind(), NCWColor::BLACK) << "too few components";
    EXPECT_EQ(NCWColor::init(DColor{3, {1, 1, 1, 1}}).kind(), NCWColor::BLACK) << "another colour space";
    EXPECT_EQ(NCWColor::init(DColor{}).kind(), NCWColor::BLACK) << "no colour space";
    const DColor white = NCWColor::named(NCWColor::WHITE).color();
    EXPECT_EQ(white.model, DColor::RGB);
    EXPECT_EQ(white.components, (std::vector<double>{1, 1, 1, 1}));
}

TEST(EnumerableTest, ListsInDeclarationOrderWhateverTheRawValues) {
    using E = NCWFigureLineEdgeStyle;
    const std::vector<E> want = {E::Square, E::Round, E::Arrow1, E::Arrow2, E::Arrow3};
    EXPECT_EQ(E::values(), want);
    EXPECT_EQ(E::count(), 5u);
    // Raw values are not positions: Arrow1 is third in the list but has raw value 16, and 2 names
    // nothing.
    EXPECT_EQ(E::init(16), E(E::Arrow1));
    EXPECT_FALSE(E::init(2));
    const auto pairs = NCWPrinterType::enumerate();
    ASSERT_EQ(pairs.size(), 3u);
    // The first half of a pair is the position in the list.
    EXPECT_EQ(pairs[2].first, 2u);
    EXPECT_EQ(pairs[2].second, NCWPrinterType(NCWPrinterType::XU));
}
