/*
 * Checks how NxDevInfo turns a JSON printer description into fixed binary records for models and
 * papers. A test writes the description as text, parses it from a string stream, asks for a record
 * version and copies the bytes back into a struct to compare fields. Buffers are filled with a
 * known byte beforehand, which separates a field written as 0 from one that was left alone.
 * Further tests cover the buffer size protocol, the merging of extra papers and the lookup of
 * length limits by paper id. Each test builds its own object, so nothing carries over between
 * them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "printer/model/NxDevInfo.h"

using namespace ngxcore;

namespace {

// A non-zero fill makes untouched fields recognisable; a 16-bit one then reads 0xABAB.
constexpr unsigned char kFill = 0xAB;

// The stream ends with this function, so the constructor must have read everything that later
// calls need.
NxDevInfo Parse(const std::string& text) {
    std::istringstream in(text);
    return NxDevInfo(in);
}

// A description with an empty model, the given version text and papers.
std::string Doc(const std::string& papers, const std::string& model = "{}") {
    // Papers are passed as bare object members without outer braces. The comma is added with them,
    // since a trailing one would not be valid JSON.
    return R"({"Model": )" + model + R"(, "Version": {"modelversion": "1"})" +
           (papers.empty() ? "" : ", " + papers) + "}";
}

std::vector<unsigned char> EnumPapers(NxDevInfo& info, unsigned version, unsigned recordSize) {
    unsigned needed = 0, count = 0;
    // The sizing call returns false by design, so its result is not checked. What counts is that
    // the needed size matches the struct the test is going to read.
    info.NXD_EnumPapers(version, nullptr, 0, &needed, &count);
    EXPECT_EQ(needed, recordSize * count);
    std::vector<unsigned char> buf(needed, kFill);
    // The needed size is optional, as the null pointer shows.
    EXPECT_TRUE(info.NXD_EnumPapers(version, buf.data(), needed, nullptr, &count));
    return buf;
}

// The bytes are copied because a byte buffer gives no alignment guarantee for R. The buffer must
// hold at least index + 1 records, which is not checked here.
template <typename R>
R Record(const std::vector<unsigned char>& buf, size_t index = 0) {
    R r;
    std::memcpy(&r, buf.data() + index * sizeof(R), sizeof(R));
    return r;
}

// R and version have to belong together; the size check in EnumPapers catches a mismatch when the
// sizes differ.
template <typename R>
R ReadPaper(const std::string& paper, unsigned version) {
    NxDevInfo info = Parse(Doc(R"("Paper00": )" + paper));
    return Record<R>(EnumPapers(info, version, sizeof(R)));
}

// Takes exactly n units and does not look for a terminator, so a full-length name can be compared
// apart from its final zero.
std::u16string Units(const char16_t* p, size_t n) {
    return std::u16string(p, n);
}

}  // namespace

TEST(NxDevInfoValues, NumberKeysFollowTheParseRules) {
    using Get = std::function<long long(const NXPAPER_INFO_1&)>;
    const Get type = [](const NXPAPER_INFO_1& r) { return r.ntype; };
    const Get size = [](const NXPAPER_INFO_1& r) { return r.npapersize; };
    const Get ability1 = [](const NXPAPER_INFO_1& r) { return r.dwpaperability01; };
    const Get ability2 = [](const NXPAPER_INFO_1& r) { return r.dwpaperability02; };
    const Get split = [](const NXPAPER_INFO_1& r) { return r.wsplit; };
    struct Case {
        const char* json;
        Get get;
        long long expected;
    };
    // The key decides the number base for text: "0x10" is 16 for ntype, but 0 for npapersize,
    // where decimal reading stops at the x. JSON numbers are taken by value, so 139 stays 139. A
    // real number counts if it is whole: 259.0 gives 259 and 2.5 gives 0. Values too large for the
    // field wrap, so 70000 ends up as 4464.
    const Case cases[] = {
        {R"("ntype": "0B")", type, 11},
        {R"("ntype": "8A")", type, 138},
        {R"("ntype": "0x10")", type, 16},
        {R"("ntype": 139)", type, 139},
        {R"("ntype": "xyz")", type, 0},
        {R"("npapersize": 2.5)", size, 0},
        {R"("npapersize": true)", size, 0},
        {R"("npapersize": null)", size, 0},
        {R"("npapersize": [259])", size, 0},
        {R"("npapersize": 259.0)", size, 259},
        {R"("npapersize": "12abc")", size, 12},
        {R"("npapersize": " -5")", size, -5},
        {R"("npapersize": "0x10")", size, 0},
        {R"("npapersize": 70000)", size, 70000 - 65536},
        {R"("wsplit": "-1")", split, 0xFFFF},
        {R"("dwpaperability01": "F0000001")", ability1, 0xF0000001},
        {R"("dwpaperability02": 4294967295)", ability2, 0xFFFFFFFF},
        {R"("dwpaperability02": -1)", ability2, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        const auto rec = ReadPaper<NXPAPER_INFO_1>(std::string("{") + c.json + "}", 1);
        EXPECT_EQ(c.get(rec), c.expected) << c.json;
    }
}

TEST(NxDevInfoValues, LongPaperNamesAreCutInEveryRecordVersion) {
    // Forty characters exceed the 32 units of the name field, which leaves room for 31 and the
    // terminator.
    const std::string name40(40, 'n');
    NxDevInfo info =
        Parse(Doc(R"("Paper00": {"szpapername_mm": ")" + name40 + R"(", "szpapername_inch": "ab"})"));
    const struct {
        unsigned version;
        unsigned size;
    } versions[] = {{1, sizeof(NXPAPER_INFO_1)}, {2, sizeof(NXPAPER_INFO_2)}, {3, sizeof(NXPAPER_INFO_3)},
                    {4, sizeof(NXPAPER_INFO_4)}, {5, sizeof(NXPAPER_INFO_5)}, {7, sizeof(NXPAPER_INFO_7)}};
    for (const auto& v : versions) {
        // The buffer is prefilled with non-zero bytes, so the zero in the last unit must have been
        // written.
        const std::vector<unsigned char> buf = EnumPapers(info, v.version, v.size);
        // Every one of these versions begins with the metric and the inch name.
        char16_t mm[32], inch[32];
        std::memcpy(mm, buf.data(), sizeof mm);
        std::memcpy(inch, buf.data() + sizeof mm, sizeof inch);
        EXPECT_EQ(Units(mm, 31), std::u16string(31, u'n')) << v.version;
        EXPECT_EQ(mm[31], 0) << v.version;
        EXPECT_EQ(std::u16string(inch), u"ab") << v.version;
    }
}

TEST(NxDevInfoValues, TextKeysConvertAndTerminate) {
    const auto rec = ReadPaper<NXPAPER_INFO_3>(
        R"({"szpapername_mm": "\u00e9t\u00e9", "szpapername_inch": 12, "szsizemm": "1234567890abcdefgh",
            "szsizein": "1/2\""})",
        3);
    EXPECT_EQ(std::u16string(rec.szpapername_mm), u"\u00e9t\u00e9");
    // A value that is not text gives an empty string, not the digits "12" and not the old buffer
    // contents.
    EXPECT_EQ(+rec.szpapername_inch[0], 0);
    // The 18 characters are cut to 15 so that the terminator still fits.
    EXPECT_EQ(std::string(rec.szsizemm), "1234567890abcde");
    EXPECT_EQ(std::string(rec.szsizein), "1/2\"");
}

TEST(NxDevInfoValues, ListKeysFillOnlyTheNumbersGiven) {
    // The announced number of 7 has no effect on the list. Three numbers are given and three are
    // written, so a reader cannot assume that the announced entries are all filled.
    NxDevInfo info = Parse(Doc("", R"({"wresolutionnum": "7", "wresolutions": "360,360,720"})"));
    std::vector<unsigned char> buf(sizeof(NXMODEL_INFO_1), kFill);
    ASSERT_TRUE(info.NXD_GetModel(1, buf.data(), buf.size(), nullptr));
    const auto model = Record<NXMODEL_INFO_1>(buf);
    // The unary plus passes a promoted copy, because EXPECT_EQ takes references and those cannot
    // bind to fields of a packed record.
    EXPECT_EQ(+model.wresolutionnum, 7);
    EXPECT_EQ(+model.wresolutions[0], 360);
    EXPECT_EQ(+model.wresolutions[1], 360);
    EXPECT_EQ(+model.wresolutions[2], 720);
    for (int i = 3; i < 10; ++i) EXPECT_EQ(+model.wresolutions[i], 0xABAB) << i;

    const auto gap = ReadPaper<NXPAPER_INFO_1>(R"({"ncompatiblepapersizes": "1,,3"})", 1);
    // An empty segment reads as 0 and keeps its place, so the 3 lands in the third slot.
    EXPECT_EQ(+gap.ncompatiblepapersizes[0], 1);
    EXPECT_EQ(+gap.ncompatiblepapersizes[1], 0);
    EXPECT_EQ(+gap.ncompatiblepapersizes[2], 3);
    // The field is signed and 0xABAB would compare as a negative number, hence the cast.
    EXPECT_EQ(static_cast<uint16_t>(gap.ncompatiblepapersizes[3]), 0xABAB);
    // A comma at the end leaves an empty last segment, which reads as 0 too.
    const auto trailing = ReadPaper<NXPAPER_INFO_1>(R"({"ncompatiblepapersizes": "1,2,"})", 1);
    EXPECT_EQ(+trailing.ncompatiblepapersizes[1], 2);
    EXPECT_EQ(+trailing.ncompatiblepapersizes[2], 0);
    EXPECT_EQ(static_cast<uint16_t>(trailing.ncompatiblepapersizes[3]), 0xABAB);

    // The field has four slots. The fifth number is dropped, and another key of the same paper is
    // still read correctly.
    const auto surplus =
        ReadPaper<NXPAPER_INFO_1>(R"({"ncompatiblepapersizes": "1,2,3,4,5", "dwpaperability01": "7"})", 1);
    EXPECT_EQ(+surplus.ncompatiblepapersizes[3], 4);
    EXPECT_EQ(+surplus.dwpaperability01, 7u);

    // Lists are expected as separated text. A real JSON array is ignored and leaves the field as
    // it was.
    const auto notText = ReadPaper<NXPAPER_INFO_1>(R"({"ncompatiblepapersizes": [1, 2]})", 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<uint16_t>(notText.ncompatiblepapersizes[i]), 0xABAB);
}

TEST(NxDevInfoValues, NumberArrayReaderReportsWhatItRead) {
    short values[3] = {9, 9, 9};
    // A null target, a count of zero, a value that is not text and an empty text all report false.
    EXPECT_FALSE(getJsonNumberArray<short>(nullptr, Json::Value("1"), 3, ',', 10));
    EXPECT_FALSE(getJsonNumberArray<short>(values, Json::Value("1"), 0, ',', 10));
    EXPECT_FALSE(getJsonNumberArray<short>(values, Json::Value(1), 3, ',', 10));
    EXPECT_FALSE(getJsonNumberArray<short>(values, Json::Value(""), 3, ',', 10));
    // The separator is the caller's choice. A segment that is no number still counts as read, so
    // "x" gives 0 and the result stays true.
    EXPECT_TRUE(getJsonNumberArray<short>(values, Json::Value("-4;x;7"), 3, ';', 10));
    EXPECT_EQ(values[0], -4);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 7);
}

TEST(NxDevInfoValues, PresetBlocksNeedFiveNumbers) {
    // The three blocks have four, six and five numbers. The first is left untouched, the second
    // uses its first five, and the third tests narrowing: 300 becomes 44 in the 8-bit value and
    // 70000 becomes 4464 in 16 bits.
    const std::string paper =
        R"({"presetblkpos1_1": "1,2,3,4", "presetblkpos2_1": "1,2,3,4,5,6", "presetblkpos3_3": "300,-2,70000,4,5"})";
    // Version 3 keeps the natural layout (a pad byte after the 8-bit value),
    // version 6 the packed one.
    auto check = [](const unsigned char* rec, size_t first, size_t second, size_t last, size_t valuesAt) {
        for (size_t i = 0; i < valuesAt + 8; ++i) EXPECT_EQ(rec[first + i], kFill) << i;
        int16_t v[4];
        EXPECT_EQ(rec[second], 1);
        std::memcpy(v, rec + second + valuesAt, sizeof v);
        EXPECT_EQ(v[0], 2);
        EXPECT_EQ(v[3], 5);
        EXPECT_EQ(rec[last], 300 & 0xFF);
        std::memcpy(v, rec + last + valuesAt, sizeof v);
        EXPECT_EQ(v[0], -2);
        EXPECT_EQ(v[1], static_cast<int16_t>(70000));
    };
    NxDevInfo info = Parse(Doc(R"("Paper00": )" + paper));
    const auto v3 = EnumPapers(info, 3, sizeof(NXPAPER_INFO_3));
    check(v3.data(), offsetof(NXPAPER_INFO_3, presetblkpos1_1), offsetof(NXPAPER_INFO_3, presetblkpos2_1),
          offsetof(NXPAPER_INFO_3, presetblkpos3_3), 2);
    const auto v6 = EnumPapers(info, 6, sizeof(NXPAPER_INFO_6));
    check(v6.data(), offsetof(NXPAPER_INFO_6, presetblkpos1_1), offsetof(NXPAPER_INFO_6, presetblkpos2_1),
          offsetof(NXPAPER_INFO_6, presetblkpos3_3), 1);

    // The sevens show that a failed read leaves the output as it was. "1,2,3," has four parts, the
    // last one empty, which is one too few.
    PRESETBLKPOS out{7, {7, 7, 7, 7}};
    EXPECT_FALSE(getJsonPresetBlkPos(Json::Value(5), out));
    EXPECT_EQ(out.byValue, 7);
    EXPECT_FALSE(getJsonPresetBlkPos(Json::Value("1,2,3,"), out));
    EXPECT_EQ(out.byValue, 7);
    // Five parts, the last of them empty.
    EXPECT_TRUE(getJsonPresetBlkPos(Json::Value("1,2,3,4,"), out));
    EXPECT_EQ(out.byValue, 1);
    EXPECT_EQ(out.nValues[2], 4);
    EXPECT_EQ(out.nValues[3], 0);
}

TEST(NxDevInfoValues, ModelVersionTextGivesOneBytePerHexSegment) {
    // Segments are hexadecimal and fill the result from the top byte down, so "10" gives 0x10.
    // Missing, empty and unreadable segments are 0, and a fifth is dropped. A segment above FF is
    // not cut to a byte: in "0.100" the 0x100 is shifted by 16 and carries into the top byte,
    // which gives 0x01000000.
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"1.10.0.2", 0x01100002}, {"2", 0x02000000},         {"", 0},
        {"1..3", 0x01000300},     {"1.2.3.4.5", 0x01020304}, {"0.100", 0x01000000},
        {"1.0.2.0", 0x01000200},  {"FF.ff.x.1", 0xFFFF0001},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<uint32_t>(makeVersion(c.text)), c.expected) << c.text;

    // An empty Version object is enough for the record to succeed, with version 0. Leaving the
    // object out altogether makes it fail.
    NxDevInfo noVersion = Parse(R"({"Model": {}, "Version": {}})");
    std::vector<unsigned char> buf(sizeof(NXMODEL_INFO_1), kFill);
    ASSERT_TRUE(noVersion.NXD_GetModel(1, buf.data(), buf.size(), nullptr));
    EXPECT_EQ(+Record<NXMODEL_INFO_1>(buf).dwmodelversion, 0u);
}

TEST(NxDevInfoRecords, ModelVersionThreeIsFilledFieldByField) {
    // The values mix both number bases: "34" is read as 0x34 for the series code, while "384" is
    // decimal for the head pins.
    NxDevInfo info = Parse(R"({
        "Model": {"byseriescode": "34", "bymodelcode": "61", "dmdevicename": "Device", "dwdeviceability01": "168100F1",
                  "dwheadpinnum": "384", "wmaxcopies": 999, "ndefaultpapersize": "-3", "ndefaultresolution": "2",
                  "dwcommandability02": "10", "nmaxmargin": "80", "dwbufferfullsize": 65536, "dwreserved08": "8"},
        "Version": {"modelversion": "1.2"}})");
    std::vector<unsigned char> buf(sizeof(NXMODEL_INFO_3), kFill);
    unsigned needed = 0;
    ASSERT_TRUE(info.NXD_GetModel(3, buf.data(), buf.size(), &needed));
    EXPECT_EQ(needed, sizeof(NXMODEL_INFO_3));
    const auto m = Record<NXMODEL_INFO_3>(buf);
    EXPECT_EQ(+m.byseriescode, 0x34);
    EXPECT_EQ(+m.bymodelcode, 0x61);
    EXPECT_EQ(std::u16string(m.dmdevicename), u"Device");
    EXPECT_EQ(+m.dwmodelversion, 0x01020000u);
    EXPECT_EQ(+m.dwdeviceability01, 0x168100F1u);
    // This key is missing from the document and still gives 0, in contrast to the reserved words
    // below, which are not written at all.
    EXPECT_EQ(+m.dwdeviceability02, 0u);
    EXPECT_EQ(+m.dwheadpinnum, 384u);
    EXPECT_EQ(+m.wmaxcopies, 999);
    EXPECT_EQ(+m.ndefaultpapersize, -3);
    EXPECT_EQ(+m.ndefaultresolution, 2);
    EXPECT_EQ(+m.dwcommandability02, 0x10u);
    EXPECT_EQ(+m.nmaxmargin, 80);
    EXPECT_EQ(+m.dwbufferfullsize, 65536u);
    EXPECT_EQ(+m.dwreserved08, 8u);
    // The reserved words the document never names stay as the buffer had them.
    for (uint32_t r : {m.dwreserved01, m.dwreserved02, m.dwreserved09, m.dwreserved10})
        EXPECT_EQ(r, 0xABABABABu);

    std::vector<unsigned char> small(sizeof(NXMODEL_INFO_2), kFill);
    ASSERT_TRUE(info.NXD_GetModel(2, small.data(), small.size(), nullptr));
    const auto m2 = Record<NXMODEL_INFO_2>(small);
    EXPECT_EQ(+m2.byseriescode, 0x34);
    EXPECT_EQ(+m2.dwheadpinnum, 384u);
    // An unknown version fails whatever the buffer size.
    EXPECT_FALSE(info.NXD_GetModel(4, buf.data(), buf.size(), nullptr));
}

TEST(NxDevInfoRecords, MissingModelOrVersionFailsTheModelRecords) {
    // The paper gives a minimum length of 100, but without a Model object the length lookups below
    // answer -1 even for it.
    NxDevInfo noModel = Parse(R"({"Version": {}, "Paper00": {"npapersize": "5", "nminlength": "100"}})");
    std::vector<unsigned char> buf(sizeof(NXMODEL_INFO_3), kFill);
    for (unsigned v : {1u, 2u, 3u})
        EXPECT_FALSE(noModel.NXD_GetModel(v, buf.data(), buf.size(), nullptr)) << v;
    // A failed call must not leave a half-written record behind.
    EXPECT_EQ(buf, std::vector<unsigned char>(sizeof(NXMODEL_INFO_3), kFill));
    EXPECT_EQ(noModel.getPaperMinLength(5), -1);
    EXPECT_EQ(noModel.getPaperMaxLength(5), -1);

    NxDevInfo noVersion = Parse(R"({"Model": {"dwheadpinnum": "64"}})");
    EXPECT_FALSE(noVersion.NXD_GetModel(1, buf.data(), buf.size(), nullptr));
    EXPECT_FALSE(noVersion.NXD_GetModel(3, buf.data(), buf.size(), nullptr));
    // Version 2 succeeds without a Version object, while 1 and 3 need one.
    EXPECT_TRUE(noVersion.NXD_GetModel(2, buf.data(), buf.size(), nullptr));
}

TEST(NxDevInfoRecords, BufferConventionReportsTheNeededSize) {
    NxDevInfo info = Parse(Doc(R"("Paper00": {}, "Paper01": {})"));
    unsigned needed = 0, count = 0;
    EXPECT_FALSE(info.NXD_EnumPapers(1, nullptr, 0, &needed, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(needed, 2 * sizeof(NXPAPER_INFO_1));

    // One byte short is enough to refuse: the call reports the full size and writes nothing, not
    // even the first paper that would fit.
    std::vector<unsigned char> buf(needed - 1, kFill);
    // Resetting the value proves that the failed call sets it again.
    needed = 0;
    EXPECT_FALSE(info.NXD_EnumPapers(1, buf.data(), buf.size(), &needed, &count));
    EXPECT_EQ(needed, 2 * sizeof(NXPAPER_INFO_1));
    EXPECT_EQ(buf, std::vector<unsigned char>(buf.size(), kFill));

    // The count is set before the version is judged, so it is valid even when an unknown version
    // makes the call fail.
    count = 0;
    EXPECT_FALSE(info.NXD_EnumPapers(9, buf.data(), buf.size(), &needed, &count));
    EXPECT_EQ(count, 2u);

    NxDevInfo noPapers = Parse(Doc(""));
    // The value 77 marks outputs that are not written. Without papers the count becomes 0 but the
    // size is left alone, so callers must look at the count first.
    needed = 77;
    count = 77;
    EXPECT_FALSE(noPapers.NXD_EnumPapers(1, nullptr, 0, &needed, &count));
    EXPECT_EQ(needed, 77u);
    EXPECT_EQ(count, 0u);

    // An object that never read a description does not even set the count.
    NxDevInfo empty;
    count = 77;
    EXPECT_FALSE(empty.NXD_EnumPapers(1, nullptr, 0, &needed, &count));
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(empty.NXD_GetModel(1, nullptr, 0, &needed));
}

TEST(NxDevInfoRecords, CompactRecordGivesWholeMillimetres) {
    // Ability 0x100 moves to the next whole millimetre even from an exact 12.0, 0x200 cuts the
    // fraction, and without either the width is rounded, so 125 gives 13. A small negative width
    // gives 0.
    const struct {
        int width;
        const char* ability;
        int expectedWidth;
    } cases[] = {
        {120, "0", 12},   {120, "100", 13}, {120, "200", 12}, {125, "0", 13},
        {125, "100", 13}, {125, "200", 12}, {-7, "0", 0},
    };
    for (const auto& c : cases) {
        const std::string paper = R"({"npaperwidth": )" + std::to_string(c.width) +
                                  R"(, "npaperlength": "1005",
            "dwpaperability01": ")" +
                                  c.ability + R"(", "nsensorid": "258", "wpinoffsetleft": "6"})";
        const auto rec = ReadPaper<NXPAPER_INFO_6>(paper, 6);
        EXPECT_EQ(+rec.bypaperwidthmm, c.expectedWidth) << c.width << " " << c.ability;
        // The length is rounded whatever the ability says: 1005 tenths are 100.5 mm and give 101
        // even in the rows that cut the width.
        EXPECT_EQ(+rec.wpaperlengthmm, 101);
        // The field is one byte wide, so 258, or 0x102, keeps its low byte 2.
        EXPECT_EQ(+rec.nsensorid, 2);
        EXPECT_EQ(+rec.wpinoffsetleft, 6);
    }
}

TEST(NxDevInfoRecords, VersionSevenIsVersionFiveThenSix) {
    // One paper object feeds both halves: 240 tenths of a millimetre show up as 24 in the second
    // half, while the paper id is found in the first.
    const auto rec = ReadPaper<NXPAPER_INFO_7>(
        R"({"npapersize": "259", "nvirtualoffsety": "-4", "npaperwidth": "240", "byreserved001": "1,2",
            "lblpitchdot": "99", "reserved_12_": "5"})",
        7);
    EXPECT_EQ(+rec.info5.npapersize, 259);
    EXPECT_EQ(+rec.info5.nvirtualoffsety, -4);
    EXPECT_EQ(+rec.info5.byreserved001[1], 2);
    EXPECT_EQ(+rec.info5.byreserved001[2], kFill);
    EXPECT_EQ(+rec.info6.bypaperwidthmm, 24);
    EXPECT_EQ(+rec.info6.lblpitchdot, 99);
    EXPECT_EQ(+rec.info6.reserved_12_[0], 5);
}

TEST(NxDevInfoPapers, PapersEndAtTheFirstGapAndMergesFillTheGaps) {
    // A null paper counts as a gap. Reading stops there, so Paper03 stays in the JSON but is not
    // listed and cannot be found by its id.
    NxDevInfo info = Parse(Doc(R"("Paper00": {"npapersize": "1"}, "Paper01": {"npapersize": "2"},
                                   "Paper02": null, "Paper03": {"npapersize": "4"})"));
    EXPECT_EQ(info.m_vecPaperNames, (std::vector<std::string>{"Paper00", "Paper01"}));
    EXPECT_EQ(info.getJsonPaper(4), nullptr);

    // The extra document ends at its own gap too, so paper 13 is not taken over.
    std::istringstream extra(R"({"Paper00": {"npapersize": "10"}, "Paper01": {"npapersize": "11"},
                                 "Paper03": {"npapersize": "13"}})");
    EXPECT_TRUE(info.addNxdPapers(extra));
    // Merged papers take the first free names. The null Paper02 is reused for id 10, Paper03 is
    // occupied although it is not listed, and so id 11 goes to Paper04. No existing entry is
    // overwritten.
    EXPECT_EQ(info.m_vecPaperNames, (std::vector<std::string>{"Paper00", "Paper01", "Paper02", "Paper04"}));
    ASSERT_NE(info.getJsonPaper(10), nullptr);
    EXPECT_EQ((*info.getJsonPaper(10))["npapersize"].asString(), "10");
    EXPECT_EQ(info.m_json["Paper04"]["npapersize"].asString(), "11");
    EXPECT_EQ(info.m_json["Paper03"]["npapersize"].asString(), "4");

    std::istringstream none(R"({"Model": {}})");
    EXPECT_FALSE(info.addNxdPapers(none));
    std::istringstream bad("{ nope");
    EXPECT_FALSE(info.addNxdPapers(bad));
    // Neither failed merge changed the list.
    EXPECT_EQ(info.m_vecPaperNames.size(), 4u);
}

TEST(NxDevInfoPapers, EmptyOrBrokenStreamsLeaveTheDescriptionEmpty) {
    NxDevInfo empty = Parse("");
    EXPECT_TRUE(empty.m_json.isNull());
    // The text breaks off inside the paper, and the model read before that point is discarded as
    // well.
    NxDevInfo broken = Parse(R"({"Model": {}, "Paper00": {)");
    EXPECT_TRUE(broken.m_json.isNull());
    EXPECT_TRUE(broken.m_vecPaperNames.empty());

    NxDevInfo info;
    // A byte order mark and a comment ahead of the object are both accepted.
    std::istringstream bom("\xEF\xBB\xBF// comment\n{\"Paper00\": {}}");
    EXPECT_TRUE(info.create(bom));
    std::istringstream noPapers(R"({"Model": {}})");
    // A description without papers reports false but is kept, so the result alone does not tell
    // whether anything was loaded.
    EXPECT_FALSE(info.create(noPapers));
    EXPECT_FALSE(info.m_json.isNull());
    std::istringstream array("[1, 2]");
    EXPECT_FALSE(info.create(array));
    unsigned needed = 0;
    // After a document whose root is an array, reading a model has to fail cleanly instead of
    // looking up keys in it.
    EXPECT_FALSE(info.NXD_GetModel(1, nullptr, 0, &needed));
}

TEST(NxDevInfoPapers, PaperLimitsOverrideTheModel) {
    NxDevInfo info = Parse(Doc(R"("Paper00": {"npapersize": "7", "nminlength": "50", "nmaxlength": "0"},
                                   "Paper01": {"npapersize": "8", "nminlength": "-5", "nmaxlength": 900},
                                   "Paper02": {"npapersize": "7", "nminlength": "60"})",
                               R"({"nminpaperlength": 25, "nmaxpaperlength": "0"})"));
    // Two papers share id 7 and the first one wins, so the answer is 50 and not 60.
    EXPECT_EQ(info.getPaperMinLength(7), 50);
    // Zero in the paper falls back to the model, whose maximum is 0 as well, which leaves -1 for
    // no limit.
    EXPECT_EQ(info.getPaperMaxLength(7), -1);
    // A negative paper value counts as not given, so the model's 25 applies.
    EXPECT_EQ(info.getPaperMinLength(8), 25);
    EXPECT_EQ(info.getPaperMaxLength(8), 900);
    // An unknown id gives -1 and does not fall back to the model's 25.
    EXPECT_EQ(info.getPaperMinLength(9), -1);
}
