// Whole pages through the raster print session, read back by the independent
// stream decoder: what each model family prints must be the page image at the
// margins its medium gives, dot for dot.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <fstream>

#include "RasterDecoder.h"
#include "ScratchDir.h"
#include "ScriptedObserver.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"
#include "common/RasterPrint.h"
#include <unistd.h>

namespace {

using S = PrinterStatus;
namespace rd = rasterdecode;

// An image with pure black (and red) areas only, lopsided so that a turn or a
// mirror shows: value 0 white, 1 black, 2 red.
std::vector<uint8_t> testPattern(int w, int h, bool withRed) {
    std::vector<uint8_t> v(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c = 0;
            if ((x < w / 3 && y < h / 2) || (y >= 3 * h / 4 && x >= w / 2) || (x == w - 1 && y % 3 == 0) ||
                (y == 0 && x % 2 == 0))
                c = 1;
            if (withRed && x >= w / 3 && x < 2 * w / 3 && y < h / 3) c = 2;
            v[size_t(y) * w + x] = c;
        }
    return v;
}

std::vector<uint8_t> toRgb(const std::vector<uint8_t>& pattern) {
    std::vector<uint8_t> rgb;
    rgb.reserve(pattern.size() * 3);
    for (uint8_t c : pattern) {
        const uint8_t px[3][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}};
        rgb.insert(rgb.end(), px[c], px[c] + 3);
    }
    return rgb;
}

struct Case {
    const char* name;
    Model model;
    uint16_t paperId;  // 0: the custom paper fixture
    int width, height;
    bool red = false;
    bool continuousFixture = false;
};

// Test lists show the case by name, not the bytes of the record.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Bytes concat(const std::vector<Bytes>& sends, size_t from = 0) {
    Bytes all;
    for (size_t i = from; i < sends.size(); ++i) all.insert(all.end(), sends[i].begin(), sends[i].end());
    return all;
}

class RasterStream : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { S::process_status_ = 0; }

    std::string fixturePath(const PrinterSpec& spec) {
        const auto path = (scratch_ / ("custom-" + spec.modelName + ".bin")).string();
        customPaper_ = customPaperFile(spec.statusSeriesCode, spec.statusModelCode);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(customPaper_.data()), long(customPaper_.size()));
        return path;
    }

    RasterPrintOption options(const Case& c, int orientation, int halftone, bool rotate180) {
        RasterPrintOption o;
        if (c.paperId != 0) o.paper_id = c.paperId;
        o.orientation = orientation;
        o.halftone = halftone;
        o.is_rotate180 = rotate180;
        o.bidirectional = false;
        o.check_print_end = 1;
        o.print_end_wait = 0;
        if (c.paperId == 0) o.custompaper_path = fixturePath(BasePrinter(c.model).getPrinterSpec());
        return o;
    }

    ScriptedObserver observer_;
    CountingSleeper sleeper_;
    Bytes customPaper_;
    sdk_common_test::ScratchDir scratch_{"sdk_common_raster_"};
};

// Where the Parts put a default-aligned image (alignment 1, offsets 0): the
// first dot of the line plus the medium's left blank, the far end for a
// landscape page, mirrored for a half turn and for the Mode 9 models that
// print flipped; the sheet printers add the medium's place under the head.
struct Expected {
    int x0 = 0, y0 = 0;
    bool mirror = false, halfTurn = false;
    int pageLines = -1;  // -1: not fixed by the medium
};

Expected expectedPlacement(const PrinterSpec& spec, const Paper& paper, const RasterPrintOption& o, int w,
                           int h) {
    Expected e;
    const bool mode9 = spec.mode9 && o.mode9 && !paper.isTwoColor;
    const bool turn = (spec.variousModeMask & 0x08) && o.is_rotate180;
    int left = o.orientation == 1 ? 0 : paper.printableWidth_dot - w;
    if (turn) left = (paper.printableWidth_dot - w) - left;
    left += paper.leftBlank_dot;
    int limit = paper.printableWidth_dot + paper.leftBlank_dot;
    if (spec.series == SERIES_FY) limit = paper.width_dot;
    if (spec.mode9Flip && mode9) {
        left = limit - w - left;
        e.mirror = true;
    }
    e.x0 = (mode9 ? 8 * paper.leftBlank_byte : 0) + left;
    e.halfTurn = turn;
    if (paper.printableLength_dot == 0) {
        e.pageLines = h;
    } else {
        e.pageLines = spec.series == SERIES_FY && !mode9 ? -1 : paper.printableLength_dot;
        if (turn) e.y0 = paper.printableLength_dot - h;
    }
    return e;
}

// The pattern as it must print: turned for landscape, mirrored, half turned.
std::vector<uint8_t> printedPattern(std::vector<uint8_t> p, int& w, int& h, bool landscape,
                                    const Expected& e) {
    if (landscape) {
        std::vector<uint8_t> t(p.size());
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < h; ++k) t[size_t(i) * h + k] = p[size_t(h - 1 - k) * w + i];
        p = std::move(t);
        std::swap(w, h);
    }
    if (e.mirror)
        for (int y = 0; y < h; ++y) std::reverse(p.begin() + long(y) * w, p.begin() + long(y + 1) * w);
    if (e.halfTurn) std::reverse(p.begin(), p.end());
    return p;
}

const char* expectedFormat(const PrinterSpec& spec, const RasterPrintOption& o) {
    if (spec.mode9 && o.mode9) return "mode9";
    return spec.series == SERIES_FY ? "sheet" : "raster";
}

}  // namespace

TEST_P(RasterStream, PrintsThePageImageAtItsMargins) {
    const Case& c = GetParam();
    const Model model = c.model;
    const bool turnAllowed = (BasePrinter(model).getPrinterSpec().variousModeMask & 0x08) != 0;
    for (int orientation : {1, 2}) {
        for (int halftone : {1, 2, 3}) {
            for (bool rotate180 : turnAllowed ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
                SCOPED_TRACE(::testing::Message() << "orientation " << orientation << ", halftone "
                                                  << halftone << (rotate180 ? ", turned" : ""));
                observer_ = ScriptedObserver();
                RasterPrintOption o = options(c, orientation, halftone, rotate180);
                RasterPrint session(PORT_USB, &observer_, model, o);
                ASSERT_EQ(S::error_code_, ERROR_NONE);
                const Paper paper = session.currentPaper();
                const PrinterSpec spec = session.getPrinterSpec();

                const std::vector<uint8_t> pattern = testPattern(c.width, c.height, c.red);
                std::vector<uint8_t> rgb = toRgb(pattern);
                BitmapData bitmap;
                bitmap.width = c.width;
                bitmap.height = c.height;
                bitmap.pixels = rgb.data();
                bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
                ASSERT_TRUE(session.printBitmap(bitmap, 0, 1)) << "error " << int(S::error_code_.load());
                EXPECT_EQ(observer_.count(21), 1);

                std::vector<Bytes> sends = observer_.sent;
                ASSERT_GE(sends.size(), 3u);
                if (!customPaper_.empty()) {
                    // The custom paper data travels unchanged in the preamble.
                    Bytes expected(spec.invalidateLength, 0);
                    expected.insert(expected.end(), customPaper_.begin(), customPaper_.end());
                    expected.insert(expected.end(), {0x1B, 0x69, 0x61, 0x01});
                    ASSERT_EQ(sends[0], expected);
                    sends[0] = Bytes(spec.invalidateLength, 0);
                }
                const rd::Stream stream = rd::decode(concat(sends));
                ASSERT_TRUE(stream.ok()) << stream.error;
                ASSERT_EQ(stream.pages.size(), 1u);
                const rd::Page& page = stream.pages[0];

                int w = c.width, h = c.height;
                const Expected e =
                    expectedPlacement(spec, paper, o, orientation == 2 ? h : w, orientation == 2 ? w : h);
                const std::vector<uint8_t> printed = printedPattern(pattern, w, h, orientation == 2, e);
                if (e.pageLines >= 0) {
                    EXPECT_EQ(page.height(), e.pageLines);
                }
                ASSERT_GE(page.height(), e.y0 + h);
                const long inked =
                    std::count_if(printed.begin(), printed.end(), [](uint8_t v) { return v != 0; });
                long inkedOnPage = 0;
                for (const auto& row : page.rows)
                    inkedOnPage += std::count_if(row.begin(), row.end(), [](uint8_t v) { return v != 0; });
                EXPECT_EQ(inkedOnPage, inked);
                EXPECT_EQ(page.format, c.red ? "twocolour" : expectedFormat(spec, o));
                int wrong = 0;
                for (int y = 0; y < page.height(); ++y) {
                    for (int x = 0; x < std::max(page.width, e.x0 + w); ++x) {
                        const bool inside = x >= e.x0 && x < e.x0 + w && y >= e.y0 && y < e.y0 + h;
                        const uint8_t want = inside ? printed[size_t(y - e.y0) * w + (x - e.x0)] : 0;
                        if (page.at(x, y) != want && ++wrong <= 3) {
                            ADD_FAILURE() << "dot " << x << "," << y << " is " << int(page.at(x, y))
                                          << ", not " << int(want);
                        }
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, RasterStream,
    ::testing::Values(Case{"TapeNX12mm", MODEL_NX_R230BT, NX_12, 48, 40},
                      Case{"RollHV62mm", MODEL_HV_620W, NX_62, 120, 80},
                      Case{"LabelHV62x100", MODEL_HV_620W, NX_62x100, 120, 80},
                      Case{"WideHV102x152", MODEL_HV_2100, NX_102x152, 120, 80},
                      Case{"TwoColourHV62", MODEL_HV_620W, NX_62_TWO_COLOR, 120, 80, true},
                      Case{"MobileMZ910AiMode9", MODEL_MZ_910Ai, 0, 120, 80},
                      Case{"MobileMZ950BProtocol101", MODEL_MZ_950B, 0, 120, 80},
                      Case{"SheetFY313Mode9", MODEL_FY_313, YB_A4, 120, 80},
                      Case{"SheetFY112Lines", MODEL_FY_112, YB_A4, 120, 80},
                      Case{"MobileGK410BTA7", MODEL_GK_410BT, YB_A7, 120, 80}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

namespace {
struct QualityCase {
    const char* name;
    Model model;
    uint16_t paperId;
    int quality;
    int linesPerRow2;  // printed lines per two image rows: 4 doubled, 2 as is, 1 halved
    int advancedBits;  // what ESC i K carries of 0x40 (high) and 0x01 (low resolution)
    int mediaType;     // byte 2 of ESC i z
};
void PrintTo(const QualityCase& c, std::ostream* os) {
    *os << c.name;
}
// Prints the pattern (0 white, 1 black) as the one page of a job and decodes
// what the session sent.
rd::Stream printPattern(RasterPrint& session, const ScriptedObserver& observer, const std::vector<uint8_t>& pattern,
                        int width, int height) {
    std::vector<uint8_t> rgb = toRgb(pattern);
    BitmapData bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels = rgb.data();
    bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
    if (!session.printBitmap(bitmap, 0, 1)) {
        rd::Stream failed;
        failed.error = "not printed, error " + std::to_string(int(S::error_code_.load()));
        return failed;
    }
    return rd::decode(concat(observer.sent));
}
}  // namespace

class RasterQuality : public ::testing::TestWithParam<QualityCase> {};

// The high and low resolution qualities stretch or squeeze the image only where
// the medium has those modes; on the others (heat-shrink tubes, flag labels)
// the page prints at normal quality, at the image's own length.
TEST_P(RasterQuality, StretchesOnlyWhereTheMediumHasTheResolutionModes) {
    const QualityCase& c = GetParam();
    S::process_status_ = 0;
    ScriptedObserver observer;
    CountingSleeper sleeper;
    RasterPrintOption o;
    o.paper_id = c.paperId;
    o.print_quality = c.quality;
    o.halftone = 1;
    o.bidirectional = false;
    o.check_print_end = 1;
    o.print_end_wait = 0;
    RasterPrint session(PORT_USB, &observer, c.model, o);
    ASSERT_EQ(S::error_code_, ERROR_NONE);
    const Paper paper = session.currentPaper();
    const int width = paper.printableWidth_dot, height = 120;
    // Columns of dots only: thinning in high resolution leaves them as they are.
    std::vector<uint8_t> pattern(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 4) pattern[size_t(y) * width + x] = (y / 10) % 2 ? 0 : 1;
    const rd::Stream stream = printPattern(session, observer, pattern, width, height);
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 1u);
    const rd::Page& page = stream.pages[0];
    const bool dieCut = paper.printableLength_dot != 0;
    const int imageLines = height * c.linesPerRow2 / 2;
    EXPECT_EQ(page.height(), dieCut ? paper.printableLength_dot * c.linesPerRow2 / 2 : imageLines);
    // Every image row prints as often as the quality says, in its place.
    int wrong = 0;
    for (int y = 0; y < std::min(page.height(), imageLines); ++y)
        for (int x = 0; x < width; ++x)
            wrong += (page.at(paper.leftBlank_dot + x, y) != 0) !=
                     (pattern[size_t(y * 2 / c.linesPerRow2) * width + x] != 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(stream.commandByte("ESC i K", 0) & 0x41, c.advancedBits);
    EXPECT_EQ(stream.commandByte("ESC i z", 1), c.mediaType);
    const int lines = stream.commandByte("ESC i z", 4) | stream.commandByte("ESC i z", 5) << 8;
    EXPECT_EQ(lines, page.height());
    EXPECT_EQ(stream.commandByte("ESC i z", 9), c.advancedBits & 0x40 ? 1 : 0);  // energy up
}

INSTANTIATE_TEST_SUITE_P(
    TapesTubesAndFlags, RasterQuality,
    ::testing::Values(QualityCase{"Tape12mmNormal", MODEL_NX_R230BT, NX_12, 2, 2, 0x00, 0x01},
                      QualityCase{"Tape12mmHigh", MODEL_NX_R230BT, NX_12, 4, 4, 0x40, 0x09},
                      QualityCase{"Tube11_7mmHigh", MODEL_NX_R230BT, NX_HS_11_7, 4, 2, 0x00, 0x11},
                      QualityCase{"Tube5_8mmHigh", MODEL_NX_R230BT, NX_HS_5_8, 4, 2, 0x00, 0x11},
                      QualityCase{"Tape12mmLow360", MODEL_NX_S180TKW, NX_12, 1, 1, 0x01, 0x09},
                      QualityCase{"Tube11_7mmLow360", MODEL_NX_S180TKW, NX_HS_11_7, 1, 2, 0x00, 0x11},
                      QualityCase{"Tube23_6mmHigh360", MODEL_NX_S180TKW, NX_HS_23_6, 4, 2, 0x00, 0x11},
                      QualityCase{"FlagLabelHigh360", MODEL_NX_S180TKW, 37, 4, 2, 0x00, 0x13}),
    [](const ::testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

namespace {
// The public print qualities and what the settings conversion makes of each
// (its own test checks the conversion; here it names the cases).
struct PublicQuality {
    const char* name;
    int option;
};
constexpr PublicQuality kPublicQualities[] = {
    {"LowResolutionHighSpeed", 1},          {"NormalResolutionNormalSpeed", 2},
    {"NormalResolutionDoubleSpeed", 3},     {"HighResolutionLowSpeed", 4},
    {"HighResolutionUsingHRImageLowSpeed", 5}, {"_Undefined", 2},
};

// What the commands of one page must say of its resolution, worked out from
// the model's and the medium's records by the rules of the quality modes,
// never by asking the builders.
struct ResolutionWanted {
    int advancedBits;  // 0x40 high, 0x01 low resolution (or two-colour) in ESC i K
    int mediaType;     // byte 2 of ESC i z
    int space;         // the ESC i d feed margin
    double lineFactor;
    bool energyUp;
};

ResolutionWanted resolutionWanted(const PrinterSpec& spec, const Paper& paper, int quality) {
    // A medium without the modes prints the high and low resolution qualities
    // at normal resolution.
    if (!(spec.resolutionModes && paper.resolutionModeMediaType != 0) && (quality == 1 || quality == 4 || quality == 5))
        quality = 2;
    const int mask = spec.advancedModeMask;
    int mode = 1;
    if (spec.resolutionModes && (mask & 0x80) && quality == 1) mode = 2;
    else if (!paper.isTwoColor && spec.resolutionModes && (mask & 0x10) && quality == 4) mode = 3;
    else if (!paper.isTwoColor && spec.resolutionModes && (mask & 0x10) && quality == 5) mode = 4;
    const double imageFactor[] = {1.0, 1.0, 0.5, 2.0, 1.0};
    const double marginFactor[] = {1.0, 1.0, 0.5, 2.0, 2.0};

    ResolutionWanted w;
    w.advancedBits = ((mask & 0x10) && (quality == 4 || quality == 5) ? 0x40 : 0) |
                     (((mask & 0x80) && quality == 1) || paper.isTwoColor ? 0x01 : 0);
    w.mediaType = (mode == 1 ? paper.mediaType : paper.resolutionModeMediaType) & 0x7F;
    // No label margin is asked for: the medium's own top margin, none on a die-cut label.
    const int m = paper.mediaType == 0x0B ? 0 : paper.topMargin_dot;
    w.space = int(float(m) * float(marginFactor[mode]));
    w.lineFactor = imageFactor[mode];
    w.energyUp = mode == 3 || mode == 4;  // the page is printed with the Binary halftone
    return w;
}
}  // namespace

// Every medium of every model's catalogue at every public quality: the
// resolution bit, the media type and the feed margin are those of the
// medium's own modes, and a medium without a high-resolution mode never
// gets the high-resolution bit, whichever quality asks for it.
TEST(RasterQualitySweep, EveryMediumAtEveryQualityOnEveryModel) {
    int pages = 0;
    for (int m = 0; m <= 60; ++m) {
        if (m == 43 || m == 44) continue;  // reserved: no model
        const Model model = Model(m);
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, model);
        PaperMap papers;
        PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
        for (const auto& [id, catalogued] : papers) {
            if (id == 254) continue;  // the custom size, made from sizes the option gives
            for (const PublicQuality& q : kPublicQualities) {
                SCOPED_TRACE(::testing::Message() << spec.modelName << ", medium " << id << " (" << catalogued.name
                                                  << "), quality " << q.name);
                S::process_status_ = 0;
                ScriptedObserver observer;
                CountingSleeper sleeper;
                RasterPrintOption o;
                o.paper_id = id;
                o.print_quality = q.option;
                o.halftone = 1;
                o.scalemode = 1;
                o.bidirectional = false;
                o.check_print_end = 1;
                o.print_end_wait = 0;
                RasterPrint session(PORT_USB, &observer, model, o);
                ASSERT_EQ(S::error_code_, ERROR_NONE);
                const Paper paper = session.currentPaper();
                // On continuous media long enough for the model's shortest
                // label, also when low resolution halves it; a die-cut label
                // has its own length.
                const int shortest = std::max<int>(spec.minLength_mm10, paper.minLength_mm10) - 2 * spec.lengthMargin_mm10;
                const int width = std::min<int>(paper.printableWidth_dot, 64);
                const int height = paper.printableLength_dot != 0
                                       ? std::min<int>(16, paper.printableLength_dot)
                                       : std::max(16, 2 * (shortest * std::max<int>(spec.dpiX, 1) / 254 + 2));
                std::vector<uint8_t> pattern(size_t(width) * height, 0);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; x += 4) pattern[size_t(y) * width + x] = 1;
                const rd::Stream stream = printPattern(session, observer, pattern, width, height);
                ASSERT_TRUE(stream.ok()) << stream.error;
                ASSERT_EQ(stream.pages.size(), 1u);
                ++pages;

                const ResolutionWanted want = resolutionWanted(spec, paper, q.option);
                const int advanced = stream.commandByte("ESC i K", 0);
                if (paper.resolutionModeMediaType == 0 && advanced >= 0) {
                    EXPECT_EQ(advanced & 0x40, 0) << "high-resolution bit";
                }
                if (spec.advancedModeMask != 0 && spec.series != SERIES_FY) {
                    EXPECT_EQ(advanced & 0x41, want.advancedBits);
                } else {
                    EXPECT_EQ(advanced, -1);
                }
                if (spec.printInfoCommand && spec.paperKinds != 8 && spec.series != SERIES_FY) {
                    EXPECT_EQ(stream.commandByte("ESC i z", 1), want.mediaType);
                    EXPECT_EQ(stream.commandByte("ESC i z", 9), want.energyUp ? 1 : 0);
                }
                if (spec.spaceCommand && spec.series != SERIES_FY) {
                    EXPECT_EQ(stream.commandByte("ESC i d", 0) | stream.commandByte("ESC i d", 1) << 8,
                              want.space);
                }
                if (spec.series != SERIES_FY) {
                    const int lines = paper.printableLength_dot != 0 ? paper.printableLength_dot : height;
                    EXPECT_EQ(stream.pages[0].height(), int(lines * want.lineFactor));
                }
            }
        }
    }
    EXPECT_GT(pages, 1000);
}
