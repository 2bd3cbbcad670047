// The bytes the raster builders write: the session's stream for one page, the
// command blocks, PackBits (checked by Pillow's decoder), Mode 9 line vectors
// and the sheet printers' ESC ~ stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "RasterDecoder.h"
#include "ScratchDir.h"
#include "ScriptedObserver.h"
#include "common/FYRasterData.h"
#include "common/Mode9.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"
#include "common/RasterPrint.h"
#include <unistd.h>

namespace {

using S = PrinterStatus;

// Matches the needle as one unbroken run at any position, for commands whose place in the stream a
// test does not pin down.
bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Two-way traffic is off and the wait at the end of printing is zero, so a test can read what the
// session sent without staging any printer replies.
RasterPrintOption quietOptions(uint16_t paperId) {
    RasterPrintOption o;
    o.paper_id = paperId;
    o.bidirectional = false;
    o.check_print_end = 1;
    o.print_end_wait = 0;
    return o;
}

// A white RGB page with the given rows black.
struct Page {
    // Three bytes per pixel, 255 being white. Row y covers the bytes from y * w * 3 up to (y + 1)
    // * w * 3, so each listed row must lie in 0 to h - 1 or the fill leaves the buffer.
    Page(int w, int h, std::initializer_list<int> blackRows = {}) : rgb(size_t(w) * h * 3, 255) {
        bitmap.width = w;
        bitmap.height = h;
        for (int y : blackRows)
            std::fill(rgb.begin() + long(y) * w * 3, rgb.begin() + long(y + 1) * w * 3, 0);
        // The bitmap only points into rgb. The Page has to outlive the print call, and a copied
        // Page would still point at the pixels of the first one.
        bitmap.pixels = rgb.data();
        bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
    }
    std::vector<uint8_t> rgb;
    BitmapData bitmap;
};

class RasterCommands : public ::testing::Test {
protected:
    // The status is static and shared by every session in the process, so a value left by an
    // earlier test would leak into the next. error_code_ is static too but is not reset here;
    // tests that expect ERROR_NONE set it themselves first.
    void SetUp() override { S::process_status_ = 0; }
    ScriptedObserver observer_;
    CountingSleeper sleeper_;
};

}  // namespace

TEST_F(RasterCommands, OnePageOnTheRollModelIsTheGoldenStream) {
    RasterPrintOption o = quietOptions(NX_62);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    Page page(200, 50, {0, 10, 49});
    ASSERT_TRUE(session.printBitmap(page.bitmap, 0, 1));
    // One page makes three sends: the preamble, the page data and a closing mode command.
    ASSERT_EQ(observer_.sent.size(), 3u);

    // 400 zero bytes and then the four-byte mode command, hence 404 bytes in the first send.
    Bytes preamble(404, 0x00);
    const unsigned char dynamicMode[] = {0x1B, 0x69, 0x61, 0x01};
    std::copy(dynamicMode, dynamicMode + 4, preamble.begin() + 400);
    EXPECT_EQ(observer_.sent[0], preamble);
    const Bytes& data = observer_.sent[1];
    // ESC @, ESC i ! and the start of ESC i z. In the last four bytes 0x3E is the 62 mm width, and
    // the 0 after it is the length of a continuous roll.
    const Bytes head = {0x1B, 0x40, 0x1B, 0x69, 0x21, 0x00, 0x1B, 0x69, 0x7A, 0xC6, 0x0A, 0x3E, 0x00};
    ASSERT_GE(data.size(), head.size());
    EXPECT_EQ(Bytes(data.begin(), data.begin() + long(head.size())), head);
    // Fifty raster lines on the continuous roll; the feed margin is 35 dots.
    EXPECT_EQ(Bytes(data.begin() + 13, data.begin() + 17), (Bytes{50, 0, 0, 0}));
    // 0x23 is 35, sent low byte first.
    EXPECT_TRUE(contains(data, {0x1B, 0x69, 0x64, 0x23, 0x00}));
    EXPECT_TRUE(contains(data, {0x4D, 0x02}));
    EXPECT_EQ(data.back(), 0x1A);
    EXPECT_EQ(observer_.sent[2], (Bytes{0x1B, 0x69, 0x61, 0xFF}));
    // The whole list is compared in order, so a notification that is added, lost or moved fails
    // here too.
    EXPECT_EQ(observer_.messages, (std::vector<int>{12, 13, 14, 15, 21}));
}

TEST_F(RasterCommands, PagesOfAJobEndWithPrintThenPrintAndFeed) {
    RasterPrintOption o = quietOptions(NX_62x100);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    // One session carries all three pages; the page index and page count given with each call tell
    // it which page is the first and which the last.
    for (int i = 0; i < 3; ++i) {
        Page page(100, 40, {5});
        ASSERT_TRUE(session.printBitmap(page.bitmap, i, 3));
    }
    // Three sends for each of three pages. The data of page i is at index 3 * i + 1, which gives
    // the 1, 4 and 7 used below.
    ASSERT_EQ(observer_.sent.size(), 9u);
    // Only the first page has the invalidate zeros and the start block.
    EXPECT_EQ(observer_.sent[0].size(), 404u);
    EXPECT_EQ(observer_.sent[3], (Bytes{0x1B, 0x69, 0x61, 0x01}));
    const auto first = rasterdecode::decode(observer_.sent[1]);
    const auto second = rasterdecode::decode(observer_.sent[4]);
    ASSERT_TRUE(first.ok() && second.ok()) << first.error << second.error;
    EXPECT_TRUE(first.has("ESC @"));
    EXPECT_FALSE(second.has("ESC @"));
    EXPECT_TRUE(second.has("ESC i z"));
    // 0x0C ends a page that has another after it, and 0x1A ends the last page of the job.
    EXPECT_EQ(observer_.sent[1].back(), 0x0C);
    EXPECT_EQ(observer_.sent[4].back(), 0x0C);
    EXPECT_EQ(observer_.sent[7].back(), 0x1A);
}

TEST_F(RasterCommands, FailedPagesSendNothing) {
    struct Case {
        const char* what;
        Model model;
        uint16_t paper;
        int width, height;
        ErrorCode code;
    };
    for (const Case& c :
         {Case{"continuous label under the minimum length", MODEL_HV_2100, NX_DT_102, 200, 100,
               ERROR_LABEL_TOO_LONG},
          Case{"image wider than the printable width", MODEL_HV_620W, NX_62, 697, 10, ERROR_MARGIN},
          Case{"image longer than a die-cut label", MODEL_HV_620W, NX_62x100, 100, 1110, ERROR_MARGIN},
          Case{"empty bitmap", MODEL_HV_620W, NX_62, 0, 10, ERROR_INVALID_PARAMETER},
          Case{"negative height", MODEL_HV_620W, NX_62, 10, -1, ERROR_INVALID_PARAMETER}}) {
        SCOPED_TRACE(c.what);
        // A new observer for each case, so the empty send list and the last message belong to this
        // case alone.
        observer_ = ScriptedObserver();
        RasterPrintOption o = quietOptions(c.paper);
        RasterPrint session(PORT_USB, &observer_, c.model, o);
        // Sizes are raised to at least 1, so the empty and negative cases still have a real pixel
        // buffer. Their refusal then comes from the size and not from missing pixels, which are
        // tried separately after the loop. It also keeps -1 from turning into a huge size_t.
        std::vector<uint8_t> rgb(size_t(std::max(c.width, 1)) * std::max(c.height, 1) * 3, 0);
        BitmapData bitmap;
        bitmap.width = c.width;
        bitmap.height = c.height;
        bitmap.pixels = rgb.data();
        bitmap.isColor = bitmap.applyScale = bitmap.applyOrientation = true;
        EXPECT_FALSE(session.printBitmap(bitmap, 0, 1));
        EXPECT_EQ(S::error_code_, c.code);
        EXPECT_TRUE(observer_.sent.empty());
        // A refused page closes with message 22, where the good page above closes with 21.
        EXPECT_EQ(observer_.messages.back(), 22);
    }
    // A bitmap without pixels is refused the same way.
    observer_ = ScriptedObserver();
    RasterPrintOption o = quietOptions(NX_62);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    BitmapData none;
    none.width = none.height = 10;
    EXPECT_FALSE(session.printBitmap(none, 0, 1));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(observer_.sent.empty());
}

TEST_F(RasterCommands, CommandBlocksFollowTheModelAndOptions) {
    RasterPrintOption o = quietOptions(NX_62x100);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    // The session is only used to get a matching pair of spec and paper. The blocks below call
    // RasterData directly, and change copies of the pair, so one case does not affect the next.
    PrinterSpec spec = session.getPrinterSpec();
    Paper paper = session.currentPaper();
    S status;
    {
        // Copy-number models: a single page is also the last.
        PrinterSpec s = spec;
        s.copyCommandMode = 1;
        RasterData rd(o, s, paper, status);
        rd.rasterLineCount = 1000;
        rd.createStartPageCommand(0, 0, 1);
        rd.createOtherPageCommand(0, 0, 1);
        const auto start = rasterdecode::decode(rd.startPageCommand);
        ASSERT_TRUE(start.has("ESC i z"));
        EXPECT_TRUE(start.has("ESC i k 630100"));
        EXPECT_TRUE(rd.otherPageCommand.empty() && rd.lastPageCommand.empty());
        // Finds the z of ESC i z, after which ten bytes follow. The ninth is the page's place in
        // the job, and 2 marks the last page. The ASSERT on ESC i z above must stay in front, as
        // the search result is dereferenced without a check.
        const auto it = std::find(rd.startPageCommand.begin(), rd.startPageCommand.end(), 0x7A);
        EXPECT_EQ(*(it + 9), 2);
        // With two pages the second is already the last, so on these models its block goes to
        // lastPageCommand and the block for pages in between stays empty.
        rd.createOtherPageCommand(0, 0, 2);
        EXPECT_TRUE(rd.otherPageCommand.empty());
        EXPECT_FALSE(rd.lastPageCommand.empty());
    }
    {
        struct DensityCase {
            int density;
            Bytes bytes;
        };
        // The last byte is 0x80 plus the density: -5 gives 0x7B and 5 gives 0x85. One step beyond
        // either end, the command is left out altogether instead of being clamped.
        for (const DensityCase& d : {DensityCase{-5, {0x1B, 0x69, 0x58, 0x65, 0x32, 0x01, 0x00, 0x7B}},
                                     DensityCase{5, {0x1B, 0x69, 0x58, 0x65, 0x32, 0x01, 0x00, 0x85}},
                                     DensityCase{6, {}}, DensityCase{-6, {}}}) {
            o.density = int8_t(d.density);
            RasterData rd(o, spec, paper, status);
            Bytes b;
            rd.setDensity(b);
            EXPECT_EQ(b, d.bytes) << d.density;
        }
    }
    {
        PrinterSpec s = spec;
        // All three cut options are on and three mask bits are set, yet only 0x10 is sent, so the
        // byte is not a plain sum of the options. On media type 0x13 that bit goes as well, but
        // the command itself is still written, with 0.
        s.advancedModeMask = 0x01 | 0x04 | 0x08;
        RasterPrintOption cut;
        cut.is_half = cut.is_endcut = cut.is_specialtape = true;
        RasterData rd(cut, s, paper, status);
        Bytes b;
        rd.setAdvancedMode(b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x69, 0x4B, 0x10}));
        Paper fle = paper;
        fle.mediaType = 0x13;
        RasterData onFLe(cut, s, fle, status);
        b.clear();
        onFLe.setAdvancedMode(b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x69, 0x4B, 0x00}));
    }
    {
        // Die-cut label: no feed margin unless one is asked for.
        RasterPrintOption margin;
        RasterData rd(margin, spec, paper, status);
        Bytes b;
        rd.setSpaceCommand(b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x69, 0x64, 0x00, 0x00}));
        margin.label_margin = 40;
        RasterData withMargin(margin, spec, paper, status);
        // Emptied so that the next comparison sees the second command alone.
        b.clear();
        withMargin.setSpaceCommand(b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x69, 0x64, 40, 0x00}));
    }
}

// ESC i A holds the cut cycle in one byte: a cycle past it must not wrap to a
// short one, nor a cycle of 0 ask the printer to cut every 0 labels.
TEST_F(RasterCommands, CutCycleStaysWithinItsByte) {
    RasterPrintOption o = quietOptions(NX_62);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    PrinterSpec spec = session.getPrinterSpec();
    // Guards the test's own assumption: the cut cycle is only checked on a model whose mask has
    // bit 0x01.
    ASSERT_TRUE(spec.variousModeMask & 0x01);
    Paper paper = session.currentPaper();
    // Pairs of requested cycle and byte sent. Cut down to eight bits, 256 would become 0 and 300
    // would become 44; both must arrive as 255. 65535 is the largest value the 16-bit option can
    // hold.
    const std::pair<int, int> cycles[] = {{1, 1},     {3, 3},       {255, 255}, {256, 255},
                                          {300, 255}, {65535, 255}, {0, 1}};
    for (auto [cycle, sent] : cycles) {
        RasterPrintOption cut;
        cut.is_autocut = true;
        cut.auto_cut_page = uint16_t(cycle);
        S status;
        RasterData rd(cut, spec, paper, status);
        rd.createOtherPageCommand(0, 0, 2);
        EXPECT_TRUE(contains(rd.otherPageCommand, {0x1B, 0x69, 0x41, static_cast<unsigned char>(sent)}))
            << cycle;
    }
}

// ESC i d carries the feed margin in 16 bits of the dots the printer feeds:
// the high-resolution factor must not push a wide margin past that field,
// where it would wrap to a short margin.
TEST_F(RasterCommands, FeedMarginStaysWithinItsFieldAtEveryResolution) {
    RasterPrintOption o = quietOptions(1);
    RasterPrint session(PORT_USB, &observer_, MODEL_HV_620W, o);
    PrinterSpec spec = session.getPrinterSpec();
    Paper dieCut = session.currentPaper();
    // The expected values below rest on this medium: a die-cut label with a margin of its own of
    // 35 dots. If paper 1 changes, the test stops here instead of failing with puzzling bytes.
    ASSERT_EQ(dieCut.mediaType, 0x0B);
    ASSERT_EQ(dieCut.topMargin_dot, 35);
    // Quality 4 doubles the margin before it is sent. 40 becomes 80 and 32767 becomes 65534, which
    // still fits, but 32768 would be 65536, so the medium's 35 is taken and doubled to 70. At
    // quality 2 nothing is doubled and the limit is 65535 itself.
    struct Case {
        int quality, labelMargin, sent;
    };
    // Too wide a margin falls back to the medium's own, as it does unscaled.
    for (const Case& c : {Case{2, 65535, 65535}, Case{2, 65536, 35}, Case{4, 40, 80}, Case{4, 32767, 65534},
                          Case{4, 32768, 70}, Case{4, 40000, 70}, Case{4, 65535, 70}}) {
        RasterPrintOption margin;
        margin.print_quality = c.quality;
        margin.label_margin = c.labelMargin;
        S status;
        RasterData rd(margin, spec, dieCut, status);
        Bytes b;
        rd.setSpaceCommand(b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x69, 0x64, static_cast<unsigned char>(c.sent & 0xFF),
                            static_cast<unsigned char>(c.sent >> 8)}))
            << "quality " << c.quality << ", margin " << c.labelMargin;
    }
}

// The ten bytes of ESC i z, case by case: the medium's kind and codes, the
// quality mode's line factor, the page's place in the job and the energy byte.
TEST_F(RasterCommands, PrintInformationFollowsMediumQualityAndPage) {
    auto specOf = [](Model m) {
        PrinterSpec s;
        PrinterSpecBuilder().getPrinterSpec(s, m);
        return s;
    };
    // Builds the model's whole paper list and picks one entry. at() throws on an id the model does
    // not have, so a wrong row in the table cannot pass on a default paper.
    auto paperOf = [](PrinterSpec& s, uint16_t id) {
        PaperMap papers;
        PaperBuilder().createPaperList(s, RasterPrintOption(), papers);
        return papers.at(id);
    };
    Paper mobileRoll;  // a custom-paper medium of the mobile models
    // The fractions show how sizes are reduced to whole millimetres: the table expects 57 for 57.9
    // and 50 for 50.6, so these media are cut down, not rounded.
    mobileRoll.width_mm = 57.9f;
    Paper mobileLabel = mobileRoll;
    mobileLabel.length_mm = 50.6f;
    struct Case {
        const char* what;
        Model model;
        uint16_t paperId;  // 0: `custom`
        Paper custom;
        int quality;
        bool mode9;
        int copyCommandMode;  // -1: the model's own
        RasterData::PageMode mode;
        // In the rows below, the third and fourth bytes are width and length in millimetres, the
        // next four the line count with the low byte first, the ninth the place in the job and the
        // tenth the energy byte, which is 1 in just the rows with quality 4.
        Bytes info;  // the ten bytes after 1B 69 7A
    };
    // clang-format off
    const Case cases[] = {
        {"die-cut label at high resolution: twice the lines, energy up", MODEL_HV_420W, NX_62x100, {}, 4, false,
         -1, RasterData::PAGE_FIRST, {0xC6, 0x0B, 62, 100, 0xD0, 0x07, 0x00, 0x00, 0, 1}},
        {"continuous roll at high resolution: the lines as they are", MODEL_HV_420W, NX_62, {}, 4, false, -1,
         RasterData::PAGE_FIRST, {0xC6, 0x0A, 62, 0, 0xE8, 0x03, 0x00, 0x00, 0, 1}},
        {"tape at normal quality", MODEL_NX_S180TKW, NX_12, {}, 2, false, -1, RasterData::PAGE_OTHER,
         {0xC4, 0x00, 12, 0, 0xE8, 0x03, 0x00, 0x00, 1, 0}},
        {"tape at high resolution sends the resolution media type", MODEL_NX_S180TKW, NX_12, {}, 4, false, -1,
         RasterData::PAGE_FIRST, {0xC6, 0x09, 12, 0, 0xE8, 0x03, 0x00, 0x00, 0, 1}},
        {"tape at double speed", MODEL_NX_S180TKW, NX_12, {}, 3, false, -1, RasterData::PAGE_FIRST,
         {0x84, 0x00, 12, 0, 0xE8, 0x03, 0x00, 0x00, 0, 0}},
        {"tube: the width byte is its rounded width", MODEL_NX_S180TKW, 36, {}, 2, false, -1,
         RasterData::PAGE_FIRST, {0xC6, 0x12, 6, 0, 0xE8, 0x03, 0x00, 0x00, 0, 0}},
        {"two-colour roll", MODEL_HV_620W, NX_62_TWO_COLOR, {}, 2, false, -1, RasterData::PAGE_LAST,
         {0x86, 0x0A, 62, 0, 0xE8, 0x03, 0x00, 0x00, 1, 0}},
        {"last page of a copy-number model", MODEL_HV_620W, NX_62, {}, 2, false, 1, RasterData::PAGE_LAST,
         {0xC6, 0x0A, 62, 0, 0xE8, 0x03, 0x00, 0x00, 2, 0}},
        {"mobile roll with Mode 9: no media bytes", MODEL_MZ_910Ai, 0, mobileRoll, 2, true, -1,
         RasterData::PAGE_FIRST, {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0, 0}},
        {"mobile roll without Mode 9", MODEL_MZ_910Ai, 0, mobileRoll, 2, false, -1, RasterData::PAGE_FIRST,
         {0x86, 0x0A, 57, 0, 0xE8, 0x03, 0x00, 0x00, 0, 0}},
        {"mobile label without Mode 9", MODEL_MZ_910Ai, 0, mobileLabel, 2, false, -1, RasterData::PAGE_FIRST,
         {0x8E, 0x0B, 57, 50, 0xE8, 0x03, 0x00, 0x00, 0, 0}},
    };
    // clang-format on
    S status;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterSpec spec = specOf(c.model);
        if (c.copyCommandMode >= 0) spec.copyCommandMode = c.copyCommandMode;
        Paper paper = c.paperId ? paperOf(spec, c.paperId) : c.custom;
        RasterPrintOption o;
        o.print_quality = c.quality;
        o.mode9 = c.mode9;
        RasterData rd(o, spec, paper, status);
        // 1000 lines go out as E8 03 00 00. In the high-resolution die-cut row they are doubled to
        // 2000, which is 0x07D0 and goes out as D0 07 00 00.
        rd.rasterLineCount = 1000;
        Bytes block;
        rd.setPrintInformation(block, c.mode);
        ASSERT_EQ(block.size(), 13u);
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 3), (Bytes{0x1B, 0x69, 0x7A}));
        EXPECT_EQ(Bytes(block.begin() + 3, block.end()), c.info);
    }
}

TEST_F(RasterCommands, PackBitsDecodesWithPillowToTheInput) {
    // A fixed seed, so a failing line comes back on the next run.
    std::mt19937 rng(7);
    const sdk_common_test::ScratchDir dir("sdk_common_packbits_");
    const std::string path = (dir / "lines.bin").string();
    {
        // The stream lives in its own scope, so that it is flushed and closed before the decoder
        // process opens the file.
        std::ofstream out(path, std::ios::binary);
        // The fixed lengths sit on and around 128 and 256, where a run or literal has to be split;
        // the random ones fill the range up to 300.
        std::vector<int> lengths = {1, 2, 127, 128, 129, 255, 256, 257, 300};
        for (int i = 0; i < 200; ++i) lengths.push_back(1 + int(rng() % 300));
        for (int n : lengths) {
            // Runs of several lengths between random bytes, as raster lines have.
            std::vector<unsigned char> line;
            while (int(line.size()) < n) {
                const unsigned char v = static_cast<unsigned char>(rng() % 4 == 0 ? 0 : rng());
                const int run = rng() % 3 == 0 ? 1 + int(rng() % 200) : 1;
                line.insert(line.end(), size_t(std::min(run, n - int(line.size()))), v);
            }
            // Room for twice the line and two bytes more; the asserts below hold the encoder to
            // that bound.
            std::vector<unsigned char> packed(size_t(2 * n + 2));
            const int c = RasterData::compressData(line.data(), n, packed.data());
            ASSERT_GT(c, 0);
            ASSERT_LE(c, 2 * n + 2);
            // Each record is the raw length, the packed length, the raw bytes and the packed
            // bytes. Both lengths take two bytes, low byte first, which is how the script reads
            // them back.
            const unsigned char header[4] = {
                static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8),
                static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
            out.write(reinterpret_cast<const char*>(header), 4);
            out.write(reinterpret_cast<const char*>(line.data()), n);
            out.write(reinterpret_cast<const char*>(packed.data()), c);
        }
    }
    // The program stands in double quotes for the shell, so the Python text may only use single
    // quotes.
    const std::string script = std::string("/usr/bin/python3 -c \"") +
                               "import sys\nfrom PIL import Image\n"
                               "d=open(sys.argv[1],'rb').read();i=0;bad=0;count=0\n"
                               "while i<len(d):\n"
                               " n=d[i]|d[i+1]<<8;c=d[i+2]|d[i+3]<<8;i+=4\n"
                               " raw=d[i:i+n];i+=n;packed=d[i:i+c];i+=c;count+=1\n"
                               " if Image.frombytes('L',(n,1),packed,'packbits','L').tobytes()!=raw: bad+=1\n"
                               "print(count,bad);sys.exit(1 if bad else 0)\" " +
                               path;
    FILE* pipe = popen(script.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[64] = {};
    const bool read = fgets(buf, sizeof buf, pipe) != nullptr;
    // pclose waits for the process and returns its status. That is non-zero if a line differed,
    // and also if Python or Pillow could not run at all.
    const int rc = pclose(pipe);
    EXPECT_TRUE(read);
    EXPECT_EQ(rc, 0) << "lines, mismatches: " << buf;
}

namespace {

// PackBits as the printers' documentation spells it, a byte at a time: a
// repeat from the second equal byte on, at most 128 bytes a run or a literal.
std::vector<unsigned char> packBitsBytewise(const std::vector<unsigned char>& in) {
    // pending holds literal bytes not yet written, while b and r are the byte being looked at and
    // how often it has come in a row. The input must have at least one byte, since in[0] is read
    // straight away.
    std::vector<unsigned char> out, pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // A literal's header is its length less one, so 128 bytes give 0x7F. Nothing is written
        // for an empty literal, because a header of 0 would announce one byte.
        out.push_back(static_cast<unsigned char>(pending.size() - 1));
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    };
    unsigned char b = in[0];
    int r = 1;
    for (size_t i = 1; i < in.size(); ++i) {
        if (in[i] == b) {
            // Literals collected before the run have to go out first, or the decoded bytes would
            // change their order.
            flush();
            if (r == 128) {
                // A full run has the header 1 - 128 = -127, which is 0x81. The byte now in hand is
                // not part of it and starts the count again at 1, so 129 equal bytes become a run
                // of 128 and a single literal.
                out.insert(out.end(), {static_cast<unsigned char>(1 - 128), b});
                r = 1;
            } else {
                ++r;
            }
            continue;
        }
        // The run or single byte before in[i] is complete only now that a different byte has come.
        // Two equal bytes already make a run, with the header 1 - 2 = 0xFF.
        if (r >= 2) {
            out.insert(out.end(), {static_cast<unsigned char>(1 - r), b});
        } else {
            if (pending.size() == 128) flush();
            pending.push_back(b);
        }
        b = in[i];
        r = 1;
    }
    // The loop writes a byte only when the next one arrives, so the last run or byte is still held
    // here and would be lost without this step.
    if (r >= 2) {
        flush();
        out.insert(out.end(), {static_cast<unsigned char>(1 - r), b});
    } else {
        if (pending.size() == 128) flush();
        pending.push_back(b);
        flush();
    }
    return out;
}

}  // namespace

// The encoder takes whole runs at a time; the lines it makes are the bytes
// of the one-byte-at-a-time form, runs and literals at and around 128 too.
TEST_F(RasterCommands, PackBitsGivesTheBytesOfTheBytewiseForm) {
    std::mt19937 rng(11);
    for (int k = 0; k < 3000; ++k) {
        // The first 300 rounds take each length from 1 to 300 once; later ones pick lengths up to
        // 400 at random.
        const int n = k < 300 ? k + 1 : 1 + int(rng() % 400);
        // Bytes of four values repeat by chance; bytes of all values make
        // long literals.
        const unsigned values = k % 2 ? 256 : 4;
        std::vector<unsigned char> line;
        while (int(line.size()) < n) {
            const unsigned char v = static_cast<unsigned char>(rng() % 3 == 0 ? 0 : rng() % values);
            const int run = rng() % 2 ? 1 : 1 + int(rng() % 300);
            line.insert(line.end(), size_t(std::min(run, n - int(line.size()))), v);
        }
        std::vector<unsigned char> packed(size_t(2 * n + 2));
        const int c = RasterData::compressData(line.data(), n, packed.data());
        // compressData answers the number of bytes written. A negative answer is taken as 0, so
        // the comparison fails in the ordinary way instead of resize being asked for an enormous
        // size.
        packed.resize(size_t(std::max(c, 0)));
        ASSERT_EQ(packed, packBitsBytewise(line)) << "line " << k << " of " << n << " bytes";
    }
}

TEST_F(RasterCommands, PackBitsEdgeForms) {
    unsigned char out[600];
    const std::vector<unsigned char> zeros(16, 0);
    // 16 equal bytes have the header 1 - 16 = -15, which is 0xF1.
    ASSERT_EQ(RasterData::compressData(zeros.data(), 16, out), 2);
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0xF1, 0x00}));
    const std::vector<unsigned char> run(200, 0x5C);
    // 200 equal bytes split into 128 with the header 0x81 and 72 with the header 1 - 72 = -71,
    // which is 0xB9.
    ASSERT_EQ(RasterData::compressData(run.data(), 200, out), 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x81, 0x5C, 0xB9, 0x5C}));
    EXPECT_EQ(RasterData::compressData(run.data(), 1, out), 2);
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x00, 0x5C}));

    // The uncompressed fallback: one literal run up to 128 bytes, then a second.
    std::vector<unsigned char> distinct(162);
    for (int i = 0; i < 162; ++i) distinct[size_t(i)] = static_cast<unsigned char>(i);
    // 162 bytes make a literal of 128 and one of 34, each with a header byte: 164 in all. The
    // second header is at index 129 and holds 34 - 1 = 0x21, and the first byte after it is item
    // 128 of the input.
    ASSERT_EQ(RasterData::literalRuns(distinct.data(), 162, out), 164);
    EXPECT_EQ(out[0], 0x7F);
    EXPECT_EQ(out[129], 0x21);
    EXPECT_EQ(out[130], 128);
    // Exactly 128 bytes must not be followed by an empty second literal.
    ASSERT_EQ(RasterData::literalRuns(distinct.data(), 128, out), 129);
    EXPECT_EQ(out[0], 0x7F);
    ASSERT_EQ(RasterData::literalRuns(distinct.data(), 90, out), 91);
    EXPECT_EQ(out[0], 89);

    EXPECT_EQ(RasterData::reverseByte(0x01), 0x80);
    // 0x35 is 00110101, which read backwards is 10101100, or 0xAC.
    EXPECT_EQ(RasterData::reverseByte(0x35), 0xAC);
    // Two stretches of data with six blank bytes between them. From index 0 the block stops at the
    // blanks and is 3 long, from index 9 it runs to the end and is 2 long, and a start equal to
    // the end gives 0.
    const unsigned char blocks[] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 4, 5};
    EXPECT_EQ(RasterData::getBlock(blocks, 0, 11), 3);
    EXPECT_EQ(RasterData::getBlock(blocks, 9, 11), 2);
    EXPECT_EQ(RasterData::getBlock(blocks, 5, 5), 0);
}

namespace {

// Encodes `lines` as the consecutive image lines of one Mode 9 page and
// returns the encoding of each.
std::vector<Bytes> mode9Lines(const std::vector<Bytes>& lines, int maxLineBytes = 104) {
    Paper paper;
    RasterPrintOption option;
    PrinterSpec spec;
    spec.mode9MaxLineBytes = maxLineBytes;
    Bytes start;
    Mode9 m(paper, option, spec, start);
    m.maxLineBytes = maxLineBytes;
    std::vector<Bytes> out;
    Bytes stream;
    for (const Bytes& line : lines) {
        m.make1LineMode9Data(line.data(), int(line.size()), 0, stream, int(line.size()));
        // The index is stepped here between the calls, because the lines are passed one at a time
        // rather than as a page. From the second line on, the encoding depends on the line before.
        ++m.lineIndex;
        out.push_back(m.encoding());
    }
    return out;
}

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Mode9Lines, EncodeAgainstTheLineBefore) {
    const Bytes first = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x12};
    // Three commands follow the count: 0x82 repeats 00 four times, a count stored less 2, 0x81
    // repeats FF three times, and 0x00 puts the single byte 12.
    EXPECT_EQ(mode9Lines({first})[0], (Bytes{0x03, 0x82, 0x00, 0x81, 0xFF, 0x00, 0x12}));
    // Only bytes 4 to 6 differ from the line before. The offset 4 does not fit the two offset bits
    // of a repeat, so they are filled with 3 and the next byte adds 1.
    EXPECT_EQ(mode9Lines({{0, 0, 0, 0, 0, 0, 0, 0x12}, first})[1], (Bytes{0x01, 0xE1, 0x01, 0xFF}));
    EXPECT_EQ(mode9Lines({Bytes(8, 0), {0x11, 0x22, 0x33, 0x33, 0x33, 0x33, 0x44, 0x55}})[1],
              (Bytes{0x03, 0x01, 0x11, 0x22, 0x82, 0x33, 0x01, 0x44, 0x55}));
    // The repeat count overflows its five bits: 31 + 2 = 33, and the extra byte adds 7 to make 40.
    EXPECT_EQ(mode9Lines({Bytes(40, 0xAA)})[0], (Bytes{0x01, 0x9F, 0x07, 0xAA}));
    const Bytes ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A literal stores its count less 1 in three bits, so 0x07 stands for 8 and the extra byte
    // adds 2.
    EXPECT_EQ(mode9Lines({ten})[0], cat({0x01, 0x07, 0x02}, ten));
    Bytes seed(24, 0x11), last = seed;
    last[23] = 0x22;
    // A literal has four offset bits: 15 from the command and 8 from the extra byte lead to byte
    // 23, the only one that changed.
    EXPECT_EQ(mode9Lines({seed, last})[1], (Bytes{0x01, 0x78, 0x08, 0x22}));
    // Blank lines are one byte whatever came before; a repeated line is no command.
    EXPECT_EQ(mode9Lines({Bytes(8, 0)})[0], (Bytes{0xFF}));
    EXPECT_EQ(mode9Lines({first, Bytes(8, 0)})[1], (Bytes{0xFF}));
    EXPECT_EQ(mode9Lines({first, first})[1], (Bytes{0x00}));
    // An encoding that reaches the model's limit becomes one whole-line replacement.
    const Bytes pairs = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    // Six repeats would take 1 + 6 * 2 = 13 bytes, over the limit of 10. The replacement is one
    // literal of 8 + 4 = 12 bytes; it is longer still, so the limit does not bound the size of the
    // result.
    EXPECT_EQ(mode9Lines({pairs}, 10)[0], cat({0x01, 0x07, 0x04}, pairs));
}

TEST(Mode9Lines, EncodedLinesDecodeToTheirImage) {
    std::mt19937 rng(3);
    std::vector<Bytes> lines;
    Bytes line(104, 0);
    for (int i = 0; i < 300; ++i) {
        // Lines that change a little from one to the next, sometimes a lot.
        const int changes = rng() % 5 == 0 ? 104 : int(rng() % 8);
        for (int k = 0; k < changes; ++k)
            line[rng() % 104] = static_cast<unsigned char>(rng() % 3 ? 0 : rng());
        // Fills the tail with FF from a random byte on, which brings in long repeats that reach
        // the end of the line.
        if (rng() % 7 == 0) std::fill(line.begin() + long(rng() % 104), line.end(), 0xFF);
        lines.push_back(line);
    }
    Paper paper;
    paper.printableWidth_dot = 8 * 103;
    paper.printableLength_dot = 300;
    RasterPrintOption option;
    PrinterSpec spec;
    spec.mode9MaxLineBytes = 104;
    Bytes start = {0x1B, 0x40};
    Mode9 m(paper, option, spec, start);
    Bytes image;
    for (const Bytes& l : lines) image.insert(image.end(), l.begin(), l.end());
    int length = 0;
    Bytes out;
    ASSERT_TRUE(m.convertBitmapToMode9(image.data(), 8 * 104, 300, length, out, 0, 0, 0, false));
    ASSERT_EQ(size_t(length), out.size());
    const auto stream = rasterdecode::decode(out);
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 1u);
    const auto& page = stream.pages[0];
    ASSERT_EQ(page.height(), 300);
    for (int size : page.blockSizes) EXPECT_LE(size, Mode9::kBlockBytes);
    // Pixels are packed with the leftmost in the highest bit, so x = 10 is bit 5 of byte 1.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 8 * 104; ++x)
            ASSERT_EQ(page.at(x, y) != 0, ((lines[size_t(y)][size_t(x / 8)] >> (7 - x % 8)) & 1) != 0)
                << x << "," << y;
}

TEST(Mode9Lines, FeedsBlocksAndThePageEnd) {
    Paper paper;
    RasterPrintOption option;
    PrinterSpec spec;
    Bytes start;
    Mode9 m(paper, option, spec, start);
    Bytes out;
    // A blank line costs one byte and a block has five bytes of header. 700 lines do not fit one
    // block, so they are split into 661 and 39, giving 710 bytes.
    EXPECT_EQ(m.feedLineMode9(out, 700), 5 + 661 + 5 + 39);
    // The page end is added by hand, since feeding alone leaves the page open for the decoder.
    const auto stream = rasterdecode::decode(cat(out, {0x1B, 0x5E, 0x0C}));
    ASSERT_TRUE(stream.ok()) << stream.error;
    EXPECT_EQ(stream.pages[0].blockSizes, (std::vector<int>{661, 39}));
    EXPECT_EQ(stream.pages[0].height(), 700);
    out.clear();
    EXPECT_EQ(m.feedLineMode9(out, 0), 0);
    EXPECT_TRUE(out.empty());

    paper.printableWidth_dot = 64;
    paper.printableLength_dot = 10;
    const Bytes image(8 * 4, 0x81);
    for (auto version : {qorm::CommandProtocol::Version99, qorm::CommandProtocol::Version100,
                         qorm::CommandProtocol::Version101}) {
        spec.commandProtocol = qorm::CommandProtocol(version);
        for (bool last : {false, true}) {
            // A new encoder for each combination, so that no line state is carried over from the
            // page before.
            Mode9 page(paper, option, spec, start);
            int length = 0;
            Bytes data;
            page.convertBitmapToMode9(image.data(), 64, 4, length, data, 2, 0, 0, last);
            // Only a last page under Version101 ends with 0x1A. The older versions end it with
            // 0x0C, like any other page.
            const bool lastCommand = last && version == qorm::CommandProtocol::Version101;
            EXPECT_EQ(Bytes(data.end() - 3, data.end()),
                      (Bytes{0x1B, 0x5E, static_cast<unsigned char>(lastCommand ? 0x1A : 0x0C)}))
                << version << " " << last;
        }
    }
}

TEST_F(RasterCommands, SheetStreamFeedsAndDensity) {
    RasterPrintOption o = quietOptions(YB_A4);
    RasterPrint session(PORT_USB, &observer_, MODEL_FY_112, o);
    Page page(64, 400, {0, 301});
    ASSERT_TRUE(session.printBitmap(page.bitmap, 0, 1));
    // The sends are joined, so the checks do not depend on where the session divides the stream,
    // except for the first send.
    const Bytes all = [&] {
        Bytes b;
        for (const Bytes& s : observer_.sent) b.insert(b.end(), s.begin(), s.end());
        return b;
    }();
    EXPECT_EQ(observer_.sent[0], (Bytes{0x1B, 0x69, 0x61, 0x00}));
    EXPECT_TRUE(contains(all, {0x1B, 0x7E, 0x64, 0x78, 0x00}));
    // From row 0 to row 301 the paper moves 301 lines. One feed command holds at most 255 in its
    // byte, so it takes two: 0xFF and 0x2E, that is 255 + 46.
    EXPECT_TRUE(contains(all, {0x1B, 0x7E, 0x4A, 0xFF, 0x1B, 0x7E, 0x4A, 0x2E, 0x1B, 0x7E, 0x24}));
    const auto stream = rasterdecode::decode(all);
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 1u);
    EXPECT_EQ(stream.pages[0].at(0, 301), rasterdecode::BLACK);

    S status;
    PrinterSpec spec = session.getPrinterSpec();
    Paper a4 = session.currentPaper();
    // The scale differs from the roll models above: 10 is accepted here and gives the full byte
    // 0xFF, while -1 and 11 write nothing.
    struct DensityCase {
        int density;
        Bytes bytes;
    };
    for (const DensityCase& d :
         {DensityCase{10, {0x1B, 0x7E, 0x64, 0xFF, 0x00}}, DensityCase{-1, {}}, DensityCase{11, {}}}) {
        RasterPrintOption opt;
        opt.density = int8_t(d.density);
        FYRasterData fy(opt, spec, a4, status);
        Bytes b;
        fy.setDensity(b);
        EXPECT_EQ(b, d.bytes);
    }
    {
        RasterPrintOption opt;
        opt.fy_feed = 4;
        PrinterSpec s = spec;
        // Feed 4 needs bit 0x08 of the mask. With 7 the bit is missing and the command falls back
        // to 1; with 0x0F it is there and 3 is sent.
        for (auto [modes, f] : {std::pair{7, 1}, std::pair{0x0F, 3}}) {
            s.fyFeedModes = modes;
            FYRasterData fy(opt, s, a4, status);
            Bytes b;
            fy.setFeed(b);
            EXPECT_EQ(b, (Bytes{0x1B, 0x7E, 0x66, static_cast<unsigned char>(f)}));
        }
    }
    {
        RasterPrintOption opt;
        FYRasterData fy(opt, spec, a4, status);
        Bytes b;
        // 3300 is 0x0CE4, sent low byte first.
        fy.setPaperLength(b, 3300);
        EXPECT_EQ(b, (Bytes{0x1B, 0x7E, 0x6C, 0xE4, 0x0C}));
        Paper shortSheet = a4;
        shortSheet.printableLength_dot = 199;
        FYRasterData tooShort(opt, spec, shortSheet, status);
        b.clear();
        // The error code is static, so it is cleared first to be sure that the value read below
        // comes from this call.
        S::error_code_ = ERROR_NONE;
        tooShort.setPaperLength(b, 100);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
        S::error_code_ = ERROR_NONE;
        // The length is two bytes: a feed that takes it past them is refused
        // rather than sent wrapped round to a short page.
        struct Case {
            int fyFeed, customFeed;
            Bytes sent;  // empty: refused
        };
        // Feed 1 adds the custom feed to the length passed in, 3300, while feed 2 adds it to the
        // paper's formLength_dot. In both, a sum of 65535 is sent as FF FF and a sum of 65536 is
        // refused.
        for (const Case& c :
             {Case{1, 65535 - 3300, {0x1B, 0x7E, 0x6C, 0xFF, 0xFF}}, Case{1, 65536 - 3300, {}},
              Case{1, 65535, {}}, Case{2, 65535 - int(a4.formLength_dot), {0x1B, 0x7E, 0x6C, 0xFF, 0xFF}},
              Case{2, 65536 - int(a4.formLength_dot), {}}}) {
            RasterPrintOption feed;
            feed.fy_feed = c.fyFeed;
            feed.custom_feed = c.customFeed;
            FYRasterData page(feed, spec, a4, status);
            b.clear();
            page.setPaperLength(b, 3300);
            EXPECT_EQ(b, c.sent) << c.fyFeed << " " << c.customFeed;
            EXPECT_EQ(S::error_code_, c.sent.empty() ? ERROR_INVALID_PARAMETER : ERROR_NONE)
                << c.fyFeed << " " << c.customFeed;
            S::error_code_ = ERROR_NONE;
        }
    }
    {
        // Fewer than six leading blank bytes go with the stretch; six start it later.
        RasterPrintOption opt;
        FYRasterData fy(opt, spec, a4, status);
        Bytes b;
        const unsigned char five[] = {0, 0, 0, 0, 0, 5, 6};
        fy.make1RasterData(five, 7, 16, b);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), (Bytes{0x1B, 0x7E, 0x24, 16, 0, 0x1B, 0x7E, 0x2A, 7, 0}));
        b.clear();
        // The position counts dots, eight to a byte: skipping six blanks moves it from 16 to 16 +
        // 6 * 8 = 64, and one data byte is left to send.
        const unsigned char six[] = {0, 0, 0, 0, 0, 0, 5};
        fy.make1RasterData(six, 7, 16, b);
        EXPECT_EQ(b, (Bytes{0x1B, 0x7E, 0x24, 64, 0, 0x1B, 0x7E, 0x2A, 1, 0, 5}));
    }
}

// The sheet printers' case command by the option, and the stream of a page
// whose image lies wholly below the medium and of one whose last line has data.
TEST_F(RasterCommands, SheetPrinterCaseAndPageEnds) {
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_FY_452);
    ASSERT_TRUE(spec.fyPrinterCase);
    PaperMap papers;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    Paper a4 = papers.at(YB_A4);
    S status;
    struct CaseMode {
        int mode;
        Bytes bytes;
        ErrorCode code;
    };
    // The last byte is the mode less one. Modes 0 and 4 lie just outside the range; they write no
    // bytes and set the error code.
    for (const CaseMode& c :
         {CaseMode{1, {0x1B, 0x7E, 0x65, 0x52, 0x01, 0x00}, ERROR_NONE},
          CaseMode{2, {0x1B, 0x7E, 0x65, 0x52, 0x01, 0x01}, ERROR_NONE},
          CaseMode{3, {0x1B, 0x7E, 0x65, 0x52, 0x01, 0x02}, ERROR_NONE},
          CaseMode{4, {}, ERROR_INVALID_PARAMETER}, CaseMode{0, {}, ERROR_INVALID_PARAMETER}}) {
        SCOPED_TRACE(c.mode);
        S::error_code_ = ERROR_NONE;
        RasterPrintOption opt;
        opt.roll_case_mode = c.mode;
        FYRasterData fy(opt, spec, a4, status);
        Bytes b;
        fy.setPrinterCase(b);
        EXPECT_EQ(b, c.bytes);
        EXPECT_EQ(S::error_code_, c.code);
    }
    S::error_code_ = ERROR_NONE;

    RasterPrintOption opt;
    FYRasterData fy(opt, spec, a4, status);
    // A short start block in place of the real one, so that the expected streams can be written
    // out in full.
    fy.startPageCommand = {0x1B, 0x40};
    const unsigned char image[2] = {0x80, 0x01};  // two lines of one byte, both with data
    {
        // No line of the image inside the page: start block, zeros, top feed, print page.
        fy.topMargin = 10;
        Bytes out;
        fy.makeRasterDataTiff(image, 1, 2, 10, out);
        Bytes want = {0x1B, 0x40};
        want.insert(want.end(), size_t(spec.invalidateLength), 0x00);
        want.insert(want.end(), {0x1B, 0x7E, 0x4A, 0x0A, 0x1B, 0x7E, 0x0C});
        EXPECT_EQ(out, want);
    }
    {
        // A last line with data: its feed of one line, then the page ends.
        fy.topMargin = 0;
        Bytes out;
        fy.makeRasterDataTiff(image, 1, 2, 100, out);
        EXPECT_EQ(Bytes(out.end() - 6, out.end()), (Bytes{0x1B, 0x7E, 0x0A, 0x1B, 0x7E, 0x0C}));
        // Skips the start block and the zeros to reach the top feed, which is written even for a
        // margin of 0.
        const size_t top = 2 + size_t(spec.invalidateLength);
        EXPECT_EQ(Bytes(out.begin() + long(top), out.begin() + long(top) + 4),
                  (Bytes{0x1B, 0x7E, 0x4A, 0x00}));
    }
}
