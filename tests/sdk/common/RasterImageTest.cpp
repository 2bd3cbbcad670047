// The page image steps and the placement rules that the whole-page stream
// tests do not reach with their default options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "RasterDecoder.h"
#include "ScratchDir.h"
#include "ScriptedObserver.h"
#include "common/BiColorRasterData.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"
#include "common/RasterPrint.h"
#include "common/Util.h"
#include <unistd.h>

namespace {

using S = PrinterStatus;
using Image = RasterData::Image;

// The options of a session that asks for the end of each print and waits
// for nothing; each test sets its paper.
RasterPrintOption PrintEndOption() {
    RasterPrintOption o;
    o.bidirectional = false;
    o.check_print_end = 1;
    o.print_end_wait = 0;
    return o;
}

}  // namespace

TEST(RasterImage, TurnsPacksTrimsAndThins) {
    // A 3 x 2 image turned clockwise: its first row is the first column, bottom up.
    const Image in = {1, 2, 3, 4, 5, 6};
    Image out;
    RasterData::rotate(out, in, 3, 2);
    EXPECT_EQ(out, (Image{4, 1, 5, 2, 6, 3}));

    // 13 dots pack into two bytes with the pad bits clear.
    Image row(13, 0);
    row[12] = 255;
    RasterData::Bytes packed;
    ASSERT_EQ(RasterData::getOneBitBitmap(13, 1, row, packed), 2);
    EXPECT_EQ(packed, (RasterData::Bytes{0xFF, 0xF0}));

    Image page(4 * 5, 255);
    EXPECT_EQ(RasterData::cutZeroLine(page, 4, 5), 1);
    page[4 * 2 + 1] = 0;
    EXPECT_EQ(RasterData::cutZeroLine(page, 4, 5), 3);

    // High resolution with binary halftone thins vertical runs: every third dot goes.
    RasterPrintOption o;
    o.print_quality = 4;
    o.halftone = 1;
    PrinterSpec spec = BasePrinter(MODEL_NX_R230BT).getPrinterSpec();
    spec.resolutionModes = true;
    Paper paper;
    paper.resolutionModeMediaType = 0x01;
    S status;
    RasterData rd(o, spec, paper, status);
    ASSERT_TRUE(rd.qualitySetting.isConvert3BlackLineTo1WhiteLine());
    Image column(7, 0);
    rd.adjustHighResolutionMode(column, 1, 7);
    EXPECT_EQ(column, (Image{0, 0, 255, 0, 0, 255, 0}));
    // Nearest neighbour: high resolution repeats rows, low resolution drops them.
    Image twice;
    ASSERT_TRUE(RasterData::resize({1, 2, 3}, twice, 1, 3, 1, 6, 1.0, 2.0));
    EXPECT_EQ(twice, (Image{1, 1, 2, 2, 3, 3}));
    Image half;
    ASSERT_TRUE(RasterData::resize({1, 2, 3, 4}, half, 1, 4, 1, 2, 1.0, 0.5));
    EXPECT_EQ(half, (Image{1, 3}));
}

// Every raster line carries its row where Util::setLeftMargin puts it in a
// line of its own, mirrored: at every margin (past the line's end and
// negative ones too), for blank, repeated and changing rows, compressed
// in both line commands and plain.
TEST(RasterImage, RowsLandAtTheirMarginInEveryLineForm) {
    constexpr int kLineBytes = 20;
    std::mt19937 rng(5);
    for (const int width : {1, 13, 64, 150}) {
        const int rowBytes = (width + 7) / 8, height = 40;
        RasterData::Bytes packed(size_t(rowBytes) * height, 0);
        for (int y = 0; y < height; ++y) {
            unsigned char* row = packed.data() + size_t(y) * rowBytes;
            if (y % 7 == 3) continue;  // blank
            if (y % 5 == 1 && y > 0) {
                std::copy(row - rowBytes, row, row);  // as the row above
                continue;
            }
            for (int b = 0; b < rowBytes; ++b) row[b] = static_cast<unsigned char>(rng() % 3 ? rng() : 0);
            if (width % 8) row[rowBytes - 1] &= static_cast<unsigned char>(0xFF00 >> (width % 8));
        }
        for (const int margin : {0, 3, 8, 13, 100, 159, 160, 400, -3, -9}) {
            struct Form {
                int compressType, rasterLineType;
            };
            for (const Form form : {Form{0, 2}, Form{1, 1}, Form{1, 2}}) {
                RasterPrintOption o;
                PrinterSpec spec;
                spec.headWidth_dot = 8 * kLineBytes;
                spec.compressType = form.compressType;
                spec.rasterLineType = form.rasterLineType;
                Paper paper;
                paper.printableLength_dot = height;
                S status;
                RasterData rd(o, spec, paper, status);
                rd.leftMargin = margin;
                ASSERT_TRUE(rd.convertBitmapToRasterPrnData(packed.data(), width, height));
                RasterData::Bytes stream;
                if (form.compressType) stream = {0x4D, 0x02};
                stream.insert(stream.end(), rd.rasterBuffer.begin(), rd.rasterBuffer.end());
                const rasterdecode::Stream decoded = rasterdecode::decode(stream);
                ASSERT_TRUE(decoded.ok()) << decoded.error;
                ASSERT_EQ(decoded.pages.size(), 1u);
                const rasterdecode::Page& page = decoded.pages[0];
                ASSERT_EQ(page.height(), height);
                for (int y = 0; y < height; ++y) {
                    unsigned char line[kLineBytes] = {};
                    Util::setLeftMargin(packed.data() + size_t(y) * rowBytes, line, rowBytes, margin, 0,
                                        kLineBytes);
                    for (int d = 0; d < 8 * kLineBytes; ++d)
                        ASSERT_EQ(page.at(d, y) != 0, ((line[d / 8] >> (7 - d % 8)) & 1) != 0)
                            << "width " << width << " margin " << margin << " form " << form.compressType
                            << form.rasterLineType << " dot " << d << " line " << y;
                }
            }
        }
    }
}

TEST(RasterImage, FitToPaperCropsAndPlacement) {
    RasterPrintOption o;
    o.halign = 2;
    PrinterSpec spec;
    Paper paper;
    paper.printableWidth_dot = 100;
    S status;
    RasterData rd(o, spec, paper, status);
    struct Case {
        int width, crop;
    };
    for (const Case& c : {Case{97, 0}, Case{98, 0}, Case{105, 3}}) {
        int left = -1, right = -1;
        rd.getFitToPaperWidthMargin(c.width, left, right, 1.0);
        EXPECT_EQ(left, c.crop) << c.width;
        EXPECT_EQ(right, c.crop) << c.width;
    }
    // An offset past the medium's margin: no crop at the near edge, the rest is kept.
    RasterPrintOption offset;
    offset.left_margin = 30;
    Paper margin = paper;
    margin.leftMargin_dot = 12;
    RasterData withOffset(offset, spec, margin, status);
    int left = -1, right = -1;
    withOffset.getFitToPaperWidthMargin(150, left, right, 1.0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 150 - 12 - 100 + 30);
    EXPECT_EQ(withOffset.option.left_margin, 18);

    // A sheet printer with the medium centred under a 2400-dot head.
    RasterPrintOption centred;
    centred.paper_position = 2;
    PrinterSpec fy;
    fy.headWidth_dot = 2400;
    fy.usesPaperOffset = true;
    Paper sheet;
    sheet.printableWidth_dot = 2000;
    sheet.printableLength_dot = 1000;
    sheet.width_dot = 2400;
    sheet.leftBlank_dot = 4;
    sheet.usePaperPosition = true;
    RasterData fyPage(centred, fy, sheet, status);
    S::error_code_ = ERROR_NONE;
    ASSERT_TRUE(fyPage.preCreateRasterDataFromOneBitmap(100, 100, 1));
    EXPECT_EQ(fyPage.paperOffset, 204);
    EXPECT_EQ(fyPage.leftMargin, 204);

    // A continuous medium centred along the feed: no top margin, the page is the image.
    RasterPrintOption roll;
    roll.valign = 2;
    Paper continuous;
    continuous.printableWidth_dot = 200;
    RasterData rollPage(roll, spec, continuous, status);
    ASSERT_TRUE(rollPage.preCreateRasterDataFromOneBitmap(50, 321, 1));
    EXPECT_EQ(rollPage.topMargin, 0);
    EXPECT_EQ(rollPage.rasterLineCount, 321);

    // A two-colour page keeps its lines at the medium's own resolution, so fitting
    // it crops the medium's margins unscaled, even in the low resolution mode.
    RasterPrintOption low;
    low.scalemode = 4;
    low.print_quality = 1;
    PrinterSpec tape;
    tape.resolutionModes = true;
    tape.advancedModeMask = 0x80;
    Paper label;
    label.isTwoColor = true;
    label.width_dot = 120;
    label.printableWidth_dot = 100;
    label.leftMargin_dot = 10;
    label.length_dot = 200;
    label.printableLength_dot = 160;
    label.topMargin_dot = 20;
    label.statusLength_mm = 17;
    BiColorRasterData twoColour(low, tape, label, status);
    ASSERT_TRUE(twoColour.qualitySetting.isLowResolution());
    std::vector<uint8_t> rgb(size_t(120) * 200 * 3, 255);
    BitmapData page;
    page.width = 120;
    page.height = 200;
    page.pixels = rgb.data();
    page.isColor = true;
    BiColorRasterData::Planes planes;
    int width = 120, height = 200;
    ASSERT_TRUE(twoColour.makeOneBitBitmapFromColor(page, planes, 1.0, width, height));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 160);
}

// Fit to paper on two-colour pages in either quality mode the medium can be in,
// against the margins of a one-colour page at normal resolution: the RGB lines
// are never stretched, so neither are the margins cropped from them.
TEST(RasterImage, TwoColourFitToPaperCropsUnscaledMargins) {
    std::mt19937 rng(1113);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    S status;
    for (int i = 0; i < 200; ++i) {
        RasterPrintOption o;
        o.scalemode = 4;
        o.print_quality = pick(2) ? 1 : 2;
        o.orientation = 1 + pick(2);
        o.halign = 1 + pick(3);
        o.valign = 1 + pick(3);
        o.top_margin = pick(30);
        o.left_margin = pick(30);
        PrinterSpec spec;
        spec.resolutionModes = true;
        spec.advancedModeMask = 0x80;
        Paper paper;
        paper.isTwoColor = true;
        paper.width_dot = uint16_t(100 + pick(200));
        paper.printableWidth_dot = uint16_t(paper.width_dot - pick(40));
        paper.leftMargin_dot = uint16_t(pick(20));
        paper.topMargin_dot = uint16_t(pick(20));
        paper.length_dot = uint16_t(pick(2) ? 0 : 100 + pick(200));
        paper.printableLength_dot = uint16_t(paper.length_dot ? paper.length_dot - pick(40) : 0);
        paper.statusLength_mm = paper.length_dot ? 20 : 0;
        BiColorRasterData twoColour(o, spec, paper, status);
        RasterPrintOption normal = o;
        normal.print_quality = 2;
        RasterData reference(normal, spec, paper, status);
        const int w0 = 1 + pick(200), h0 = 1 + pick(200);
        int width = o.orientation == 1 ? w0 : h0, height = o.orientation == 1 ? h0 : w0;
        int top = 0, bottom = 0, left = 0, right = 0;
        reference.getFitToPaperHeightMargin(height, top, bottom, 1.0);
        reference.getFitToPaperWidthMargin(width, left, right, 1.0);
        std::vector<uint8_t> rgb(size_t(w0) * h0 * 3, 255);
        BitmapData page;
        page.width = w0;
        page.height = h0;
        page.pixels = rgb.data();
        page.isColor = true;
        BiColorRasterData::Planes planes;
        int gotWidth = w0, gotHeight = h0;
        S::error_code_ = ERROR_NONE;
        const bool made = twoColour.makeOneBitBitmapFromColor(page, planes, 1.0, gotWidth, gotHeight);
        SCOPED_TRACE(i);
        if (width - left - right <= 0 || height - top - bottom <= 0) {
            EXPECT_FALSE(made);
            EXPECT_EQ(S::error_code_, ERROR_INVALID_DATA);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(gotWidth, width - left - right);
        EXPECT_EQ(gotHeight, height - top - bottom);
        EXPECT_EQ(twoColour.option.top_margin, reference.option.top_margin);
        EXPECT_EQ(twoColour.option.left_margin, reference.option.left_margin);
    }
}

TEST(RasterSession, PrintFilesNameBadgesAndSavedData) {
    S::process_status_ = 0;
    CountingSleeper sleeper;
    const sdk_common_test::ScratchDir dir("sdk_common_rasterprint_");
    const std::string prn = (dir / "job.prn").string();
    const Bytes file = {0x1B, 0x40, 0x55, 0x66};
    std::ofstream(prn, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 4);
    for (Port port : {PORT_USB, PORT_NET}) {
        ScriptedObserver observer;
        RasterPrintOption o = PrintEndOption();
        o.paper_id = NX_62;
        RasterPrint session(port, &observer, MODEL_HV_620W, o);
        std::string path = prn;
        ASSERT_TRUE(session.printPrn(path));
        ASSERT_EQ(observer.sent.size(), 1u);
        Bytes expected = file;
        if (port == PORT_USB) expected.insert(expected.end(), {0x1B, 0x69, 0x53});
        EXPECT_EQ(observer.sent[0], expected);
        std::string missing = (dir / "missing.prn").string();
        EXPECT_FALSE(session.printPrn(missing));
        EXPECT_EQ(S::error_code_, ERROR_FILE_OPEN);
    }
    {
        // The name badge on an older roll model without status replies: its media
        // block goes first, then ten waits of three seconds.
        ScriptedObserver observer;
        RasterPrintOption o = PrintEndOption();
        o.paper_id = NX_60x86;
        RasterPrint session(PORT_USB, &observer, MODEL_HV_420W, o);
        ASSERT_EQ(S::error_code_, ERROR_NONE);
        const size_t waitsBefore = sleeper.waits.size();
        EXPECT_TRUE(session.checkStatusBeforePrint());
        ASSERT_FALSE(observer.sent.empty());
        ASSERT_EQ(observer.sent[0].size(), 132u);
        EXPECT_EQ(Bytes(observer.sent[0].begin(), observer.sent[0].begin() + 13),
                  (Bytes{0x1B, 0x69, 0x55, 0x77, 0x01, 0x10, 0x02, 0x3C, 0x57, 0x00, 0x42, 0x18, 0x00}));
        EXPECT_EQ(sleeper.waits.size() - waitsBefore, 10u);
    }
    {
        ScriptedObserver observer;
        RasterPrintOption o;
        o.paper_id = NX_62x100;
        o.save_file = (dir / "saved.bin").string();
        RasterPrint session(PORT_USB, &observer, MODEL_HV_620W, o);
        std::vector<uint8_t> rgb(50 * 20 * 3, 0);
        BitmapData bitmap;
        bitmap.width = 50;
        bitmap.height = 20;
        bitmap.pixels = rgb.data();
        bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
        ASSERT_TRUE(session.createPrintData(bitmap, 0, 1));
        EXPECT_TRUE(observer.sent.empty());
        std::ifstream saved(o.save_file, std::ios::binary);
        const Bytes data((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        ASSERT_GT(data.size(), 408u);
        EXPECT_EQ(Bytes(data.begin() + 400, data.begin() + 404), (Bytes{0x1B, 0x69, 0x61, 0x01}));
        EXPECT_EQ(Bytes(data.end() - 4, data.end()), (Bytes{0x1B, 0x69, 0x61, 0xFF}));
        const auto stream = rasterdecode::decode(data);
        ASSERT_TRUE(stream.ok()) << stream.error;
        ASSERT_EQ(stream.pages.size(), 1u);
        EXPECT_TRUE(stream.has("ESC @"));
        EXPECT_TRUE(stream.pages[0].feedAfter);
        EXPECT_EQ(stream.pages[0].at(session.currentPaper().leftBlank_dot, 0), rasterdecode::BLACK);
    }
}

// Grey bytes standing for an RGB picture of equal channels print exactly as
// that picture: the one-pass turn and pack of a grey page gives the bytes of
// the general path, turned or not, at any threshold, and on a width and a
// height that are no multiple of eight, with white columns and rows (blank
// lines either way round) on and off the eight-dot grid. Turned, the page
// rows take eight bytes at a time, and the few left over one by one.
TEST(RasterSession, AGreyPagePrintsAsItsRgbPicture) {
    S::process_status_ = 0;
    const sdk_common_test::ScratchDir dir("sdk_common_greypage_");
    constexpr int w = 61, h = 77;
    std::vector<uint8_t> grey(size_t(w) * h), rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool white = x < 16 || (x >= 29 && x < 42) || (y >= 8 && y < 24);
            const auto v =
                white ? uint8_t(255) : static_cast<uint8_t>((x * 37 + y * 101 + (x * y) % 13) & 0xFF);
            grey[size_t(y) * w + x] = v;
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * w + x) * 3 + c] = v;
        }
    const auto saved = [&](bool asGrey, int orientation, int16_t threshold) {
        ScriptedObserver observer;
        RasterPrintOption o;
        o.paper_id = NX_62x100;
        o.orientation = orientation;
        o.half_threshold = threshold;
        o.save_file = (dir / "page.bin").string();
        RasterPrint session(PORT_USB, &observer, MODEL_HV_620W, o);
        BitmapData bitmap;
        bitmap.width = w;
        bitmap.height = h;
        bitmap.pixels = asGrey ? grey.data() : rgb.data();
        bitmap.isColor = !asGrey;
        bitmap.isGreyOfColor = asGrey;
        bitmap.applyScale = bitmap.applyOrientation = true;
        EXPECT_TRUE(session.createPrintData(bitmap, 0, 1));
        std::ifstream in(o.save_file, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (int orientation : {1, 2}) {
        // Thresholds past the greys: every dot black, or none.
        for (int16_t threshold : {int16_t(0), int16_t(256)})
            EXPECT_EQ(saved(true, orientation, threshold), saved(false, orientation, threshold))
                << orientation << " " << threshold;
        for (int16_t threshold : {int16_t(128), int16_t(90), int16_t(200), int16_t(255)}) {
            const Bytes fromRgb = saved(false, orientation, threshold);
            ASSERT_GT(fromRgb.size(), 400u);
            EXPECT_EQ(saved(true, orientation, threshold), fromRgb) << orientation << " " << threshold;
            // The page has both black and white dots: the threshold matters.
            const auto stream = rasterdecode::decode(fromRgb);
            ASSERT_TRUE(stream.ok()) << stream.error;
            int black = 0, dots = 0;
            for (const auto& row : stream.pages.at(0).rows)
                for (uint8_t dot : row) black += dot == rasterdecode::BLACK, ++dots;
            EXPECT_GT(black, 0);
            EXPECT_LT(black, dots);
        }
    }
}

// A grey page whose rows lie a byte apart (as a PNG's rows are inflated)
// prints as the same page with its rows together, whatever the raster path:
// the one-colour, the two-colour and the sheet printers', upright and turned.
TEST(RasterSession, GreyRowsWithGapsPrintAsTheirRowsTogether) {
    S::process_status_ = 0;
    const sdk_common_test::ScratchDir dir("sdk_common_greygaps_");
    constexpr int w = 45, h = 70;
    std::vector<uint8_t> together(size_t(w) * h), gapped(size_t(w + 1) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = (y / 9) % 2 ? uint8_t(255) : static_cast<uint8_t>((x * 29 + y * 83) & 0xFF);
            together[size_t(y) * w + x] = v;
            gapped[size_t(y) * (w + 1) + x] = v;  // the gap after the row stays black
        }
    struct Case {
        Model model;
        uint16_t paper;
    };
    std::vector<Case> cases = {{MODEL_HV_620W, NX_62x100}};
    bool twoColour = false, sheet = false;
    for (int m = 0; m <= 60 && !(twoColour && sheet); ++m) {
        if (m == 43 || m == 44) continue;
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, Model(m));
        PaperMap papers;
        PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
        for (const auto& [id, paper] : papers) {
            if (id == 254) continue;
            if (!twoColour && paper.isTwoColor) {
                cases.push_back({Model(m), id});
                twoColour = true;
            } else if (!sheet && spec.series == SERIES_FY) {
                cases.push_back({Model(m), id});
                sheet = true;
            }
        }
    }
    ASSERT_TRUE(twoColour && sheet);
    for (const Case& c : cases)
        for (int orientation : {1, 2}) {
            const auto saved = [&](bool withGaps) {
                ScriptedObserver observer;
                RasterPrintOption o;
                o.paper_id = c.paper;
                o.orientation = orientation;
                o.save_file = (dir / "page.bin").string();
                RasterPrint session(PORT_USB, &observer, c.model, o);
                BitmapData bitmap;
                bitmap.width = w;
                bitmap.height = h;
                bitmap.pixels = withGaps ? gapped.data() : together.data();
                bitmap.bytesPerRow = withGaps ? w + 1 : 0;
                bitmap.isGreyOfColor = true;
                bitmap.applyScale = bitmap.applyOrientation = true;
                EXPECT_TRUE(session.createPrintData(bitmap, 0, 1)) << c.model << " " << c.paper;
                EXPECT_EQ(bitmap.pixels, withGaps ? gapped.data() : together.data());
                std::ifstream in(o.save_file, std::ios::binary);
                return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            };
            const Bytes expected = saved(false);
            ASSERT_GT(expected.size(), 100u) << c.model << " " << c.paper;
            EXPECT_EQ(saved(true), expected) << "model " << c.model << ", medium " << c.paper << ", orientation "
                                             << orientation;
        }
}

// The models that read their medium from a custom-paper file take its left
// blank and printable width as they stand: a file that claims more dots than
// the head has is refused, since the dots past the head would be lost (or,
// with Mode 9, sent beyond it) while the page reported success. A file that
// fills the head exactly still prints every dot.
TEST(RasterSession, ACustomPaperFileWiderThanTheHeadIsRefused) {
    const sdk_common_test::ScratchDir dir("sdk_common_custompaper_");
    struct Case {
        Model model;  // lines cut at the head, and a Mode 9 model
        int leftBlank;
        bool prints;
    };
    for (const Case& c : {Case{MODEL_JW_810, 0, true}, Case{MODEL_JW_810, 16, false},
                          Case{MODEL_MZ_910Ai, 0, true}, Case{MODEL_MZ_910Ai, 64, false}}) {
        S::process_status_ = 0;
        CountingSleeper sleeper;
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, c.model);
        const int width = spec.headWidth_dot;
        SCOPED_TRACE(::testing::Message() << spec.modelName << ", left blank " << c.leftBlank);
        // The medium data of the file: left blank and printable width, then length.
        Bytes file = customPaperFile(spec.statusSeriesCode, spec.statusModelCode);
        unsigned char* medium = file.data() + 2 + 16 + 5;
        medium[6] = static_cast<unsigned char>(c.leftBlank);
        medium[8] = static_cast<unsigned char>(width & 0xFF);
        medium[9] = static_cast<unsigned char>(width >> 8);
        const std::string path = (dir / "custom.bin").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));

        ScriptedObserver observer;
        RasterPrintOption o = PrintEndOption();
        o.custompaper_path = path;
        RasterPrint session(PORT_USB, &observer, c.model, o);
        ASSERT_EQ(S::error_code_, ERROR_NONE);
        std::vector<uint8_t> rgb(size_t(width) * 40 * 3, 0);
        BitmapData bitmap;
        bitmap.width = width;
        bitmap.height = 40;
        bitmap.pixels = rgb.data();
        bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
        if (!c.prints) {
            EXPECT_FALSE(session.printBitmap(bitmap, 0, 1));
            EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
            EXPECT_TRUE(observer.sent.empty());
            continue;
        }
        ASSERT_TRUE(session.printBitmap(bitmap, 0, 1)) << int(S::error_code_.load());
        // The custom-paper data of the preamble is not a command the decoder reads.
        observer.sent[0] = Bytes(spec.invalidateLength, 0);
        Bytes all;
        for (const Bytes& s : observer.sent) all.insert(all.end(), s.begin(), s.end());
        const auto stream = rasterdecode::decode(all);
        ASSERT_TRUE(stream.ok()) << stream.error;
        long black = 0;
        for (const auto& row : stream.pages.at(0).rows)
            black += std::count(row.begin(), row.end(), uint8_t(rasterdecode::BLACK));
        EXPECT_EQ(black, long(width) * 40);
    }
}
