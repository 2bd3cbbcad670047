/*
 * Checks that picture files decode to upright pixels over white as ImageMagick draws them, and
 * that the sources behind print pages cut, share and release those pixels as promised. Most tests
 * write a picture into a TempDir, with convert, libpng, libtiff or byte by byte, then decode it
 * through qsm::ImageGenerator or the zd functions below it. The result is compared with raw
 * samples that a second convert run sends through a pipe. Lossless cases are mostly compared byte
 * for byte, while blending, 16-bit scaling and JPEG get a tolerance of one or two levels. The
 * tests need /usr/bin/convert to run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include <png.h>
#include <tiffio.h>

#include "agent/QSMImageGenerator.h"
#include "agent/QSMPrintPage.h"
#include "agent/ZDImageDecoder.h"

namespace {
namespace fs = std::filesystem;

// Owns a fresh directory for one test. The tests declare it first, so it is destroyed last, after
// the sources and images that refer to files inside it.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string of
        // our own and not a literal.
        std::string t = (fs::temp_directory_path() / "nuvex-pageimage-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

// ImageMagick is the reference for what a picture looks like over white.
std::vector<std::uint8_t> runPageImageProgram(const std::string& command) {
    // Collects everything the command prints. A command that cannot be started gives an empty
    // vector, and the exit status is not consulted, so a failing convert shows up in the callers
    // as a wrong size or wrong bytes.
    std::vector<std::uint8_t> out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    // fread returns 0 only at the end of the output or on an error. The bytes are appended by
    // count, so zero samples, which black pixels are full of, do not cut the picture short.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.insert(out.end(), buf, buf + n);
    pclose(p);
    return out;
}
// Returns void because ASSERT_EQ leaves the function without a value. That return ends only this
// helper: the calling test is marked failed but carries on with its next line. The arguments go
// through the shell, so colours with a # need their own single quotes.
void make(const std::string& args, const fs::path& file) {
    ASSERT_EQ(std::system(("/usr/bin/convert " + args + " -depth 8 '" + file.string() + "'").c_str()), 0);
}
// The [0] picks the first picture of a file with several. What is passed as extra runs after the
// flattening onto white and before the samples are written, so a crop or colour conversion there
// works on the finished opaque picture.
std::vector<std::uint8_t> reference(const fs::path& file, const std::string& extra = "") {
    return runPageImageProgram("/usr/bin/convert '" + file.string() + "[0]' -background white -flatten " + extra +
               " -depth 8 rgb:-");
}

// A 16-bit PNG of the samples (channels by colour type), plain or
// interlaced, with a gamma chunk when gamma is above 0.
void WriteSixteenBitPng(const fs::path& file, int w, int h, int type, int channels, bool interlace,
                        const std::vector<std::uint16_t>& samples, double gamma = 0) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 16, type, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    std::vector<std::uint8_t> bytes;
    // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34. Splitting them by
    // shifts gives the same file on a machine of either byte order.
    for (auto v : samples) bytes.insert(bytes.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    std::vector<png_bytep> rows;
    // The row pointers point into bytes, so they are taken only once it has stopped growing; an
    // insert after this could move the buffer. A row is w * channels * 2 bytes, 18 for nine grey
    // pixels.
    for (int y = 0; y < h; ++y) rows.push_back(bytes.data() + std::size_t(y) * w * channels * 2);
    // png_write_image takes whole rows and makes the seven Adam7 passes itself, so the plain and
    // the interlaced file are written by the same call.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

using Raw = std::shared_ptr<zd::ImageRawData>;
}  // namespace

TEST(PageImage, DecodesEachFormatOverWhiteLikeImageMagick) {
    TempDir dir;
    // Antialiasing is off, which leaves three kinds of pixel: clear, opaque, and the circle's at
    // alpha 0x80. Only the last kind needs blending and may round differently.
    const std::string picture =
        "-size 100x50 xc:none +antialias -fill '#c03010' -draw 'rectangle 10,5 60,40' -fill '#2040ff80' "
        "-draw 'circle 70,25 90,25'";
    for (const char* name : {"a.png", "a.tif", "a.gif"}) {
        auto file = dir.path / name;
        make(picture, file);
        auto img = qsm::ImageGenerator::generateWithPath(file.string());
        auto [raw, ok, detail] = img->getRawData();
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(raw->width, 100);
        EXPECT_EQ(raw->height, 50);
        EXPECT_EQ(raw->bytesPerRow, 300);
        EXPECT_EQ(raw->bitsPerPixel, 24);
        // 100 x 50 pixels at three bytes each make 15000, so the rows follow one another without
        // padding.
        ASSERT_EQ(raw->data.size(), 15000u);
        // Half-transparent pixels may round one level apart; opaque and clear ones match exactly.
        auto ref = reference(file);
        ASSERT_EQ(ref.size(), raw->data.size());
        for (std::size_t i = 0; i < ref.size(); ++i) {
            ASSERT_NEAR(raw->data[i], ref[i], 1) << name << " " << i;
        }
        // Both shapes start at row 5 (the circle's centre is at 25 and its radius 20), so the
        // first five rows of 300 bytes are fully clear and have to match without tolerance.
        EXPECT_EQ(std::memcmp(raw->data.data(), ref.data(), 300 * 5), 0) << name;
        EXPECT_EQ(raw->data[0], 255);  // the transparent corner comes out white
    }
    // JPEG is lossy both ways: the two decoders agree to a level or two.
    auto jpg = dir.path / "a.jpg";
    make("-size 64x32 gradient:red-blue", jpg);
    auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(jpg.string())->getRawData();
    ASSERT_TRUE(ok);
    auto ref = reference(jpg);
    ASSERT_EQ(raw->data.size(), ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i) ASSERT_NEAR(raw->data[i], ref[i], 2) << i;
    // A four-colour JPEG, as print workflows write them, mixes its inks into RGB.
    auto cmyk = dir.path / "cmyk.jpg";
    // The black rectangle brings in the fourth ink beside the gradient's mixed colours, so a
    // decoder that dropped or inverted black would miss by far more than two levels.
    make("-size 64x32 gradient:red-blue -fill black -draw 'rectangle 2,2 20,20' -colorspace CMYK", cmyk);
    auto [craw, cok, cdetail] = qsm::ImageGenerator::generateWithPath(cmyk.string())->getRawData();
    ASSERT_TRUE(cok);
    auto cref = reference(cmyk, "-colorspace sRGB");
    ASSERT_EQ(craw->data.size(), cref.size());
    for (std::size_t i = 0; i < cref.size(); ++i) ASSERT_NEAR(craw->data[i], cref[i], 2) << i;
    // Only the first picture of a file with several.
    auto multi = dir.path / "multi.gif";
    make("-size 8x4 xc:red xc:blue", multi);
    auto [m, mok, md] = qsm::ImageGenerator::generateWithPath(multi.string())->getRawData();
    ASSERT_TRUE(mok);
    EXPECT_EQ(m->data, reference(multi));
}

TEST(PageImage, BadFilesFailWithADetailAndDecodeAgainLater) {
    TempDir dir;
    // The right PNG signature followed by text gets past a check of the first bytes and fails in
    // the chunks, whereas text.txt fails on its first bytes. Each stream is a temporary that
    // closes at the end of its statement, so the file is complete before it is read.
    std::ofstream(dir.path / "junk.png") << "\x89PNG\r\n\x1a\n but not really";
    std::ofstream(dir.path / "text.txt") << "hello";
    for (const char* name : {"missing.png", "junk.png", "text.txt"}) {
        // A file that is absent, one that is damaged and one that is no picture all give the same
        // result: no pixels, ok false, and one detail with the same message.
        auto [raw, ok, detail] =
            qsm::ImageGenerator::generateWithPath((dir.path / name).string())->getRawData();
        EXPECT_FALSE(ok);
        EXPECT_FALSE(raw);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->level, zd::error::Level::Error);
        EXPECT_EQ(detail->cause, zd::error::Cause::Image);
        EXPECT_EQ(*detail->message, "fail to create imageRef");
    }
    // A truncated real PNG fails the same way instead of crashing.
    auto good = dir.path / "g.png";
    make("-size 40x40 plasma:", good);
    // Half the file keeps the signature and header intact, so the size of the picture is known and
    // decoding stops only when its data runs out.
    auto size = fs::file_size(good);
    fs::resize_file(good, size / 2);
    EXPECT_FALSE(std::get<1>(qsm::ImageGenerator::generateWithPath(good.string())->getRawData()));
}

TEST(PageImage, ASourceDecodesOnceAndItsBandsAreEqualRows) {
    TempDir dir;
    auto file = dir.path / "tall.png";
    make("-size 20x300 gradient:black-white", file);
    // With layout settings the generator returns one image for each segment. 300 rows in three
    // segments give bands of 100 rows, in order from the top.
    auto bands = qsm::ImageGenerator::generateWithPath(file.string(), qsi::LayoutPageSettings(3));
    ASSERT_EQ(bands.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto [raw, ok, detail] = bands[i]->getRawData();
        ASSERT_TRUE(ok);
        EXPECT_FALSE(detail);
        EXPECT_EQ(raw->height, 100);
        // Band 1 is compared with the crop 20x100+0+100, rows 100 to 199. +repage drops the offset
        // the crop leaves behind, so the reference holds just those 100 rows.
        EXPECT_EQ(raw->data, reference(file, "-crop 20x100+0+" + std::to_string(i * 100) + " +repage")) << i;
        EXPECT_EQ(*std::get<0>(bands[i]->getPath()), file.string());
    }
    auto whole = qsm::ImageGenerator::generateWithPath(file.string());
    // This compares two shared pointers, not their pixels: the second call has to return the very
    // object the first one decoded.
    EXPECT_EQ(std::get<0>(whole->getRawData()), std::get<0>(whole->getRawData()));
    // The bands of a plain grey page, whose rows the picture keeps a byte
    // apart, are its rows together.
    auto grey = dir.path / "tallgrey.png";
    // Leaving out the extra chunks and forcing 8-bit grey gives the plain kind of PNG whose rows
    // are kept as they were inflated, each behind its filter byte.
    make("-size 20x300 gradient:black-white -define png:exclude-chunks=all -define png:color-type=0 "
         "-define png:bit-depth=8",
         grey);
    auto greyWhole = std::get<0>(qsm::ImageGenerator::generateWithPath(grey.string())->getRawData());
    ASSERT_TRUE(greyWhole);
    // A PNG row is stored as one filter byte and then its samples. 20 grey pixels therefore take
    // 21 bytes a row, and the first sample sits at offset 1. Code that walks raw->data must use
    // firstByte and bytesPerRow and not assume width times channels.
    EXPECT_EQ(greyWhole->firstByte, 1);
    EXPECT_EQ(greyWhole->bytesPerRow, 21);
    auto greyBands = qsm::ImageGenerator::generateWithPath(grey.string(), qsi::LayoutPageSettings(3));
    ASSERT_EQ(greyBands.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto [raw, ok, detail] = greyBands[i]->getRawData();
        ASSERT_TRUE(ok);
        EXPECT_EQ(raw->bitsPerPixel, 8);
        EXPECT_EQ(raw->bytesPerRow, 20);
        // A band is copied out without the filter bytes: it starts at 0, has 20 bytes a row and
        // can be compared with convert's output as one block.
        EXPECT_EQ(raw->firstByte, 0);
        EXPECT_EQ(raw->data, runPageImageProgram("/usr/bin/convert '" + grey.string() + "' -crop 20x100+0+" +
                                                 std::to_string(i * 100) + " +repage -depth 8 gray:-"))
            << i;
    }

    auto odd = dir.path / "odd.png";
    make("-size 20x301 gradient:black-white", odd);
    // 301 / 3 is 100 with one row left over. The bands still come out at 100 rows each and ok is
    // true, so a detail alone does not mean failure: callers have to look at ok or at its level.
    for (auto& b : qsm::ImageGenerator::generateWithPath(odd.string(), qsi::LayoutPageSettings(3))) {
        auto [raw, ok, detail] = b->getRawData();
        EXPECT_TRUE(ok);
        EXPECT_EQ(raw->height, 100);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->level, zd::error::Level::Warning);
        EXPECT_EQ(*detail->message, "image height is indivisible by segment count.");
    }
    // 400 segments of 300 rows would leave bands of no height. The mistake is reported when a band
    // is read, as a Usage error and not an Image one, since the file itself is good.
    for (auto& b : qsm::ImageGenerator::generateWithPath(file.string(), qsi::LayoutPageSettings(400))) {
        auto [raw, ok, detail] = b->getRawData();
        EXPECT_FALSE(ok);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->level, zd::error::Level::Error);
        EXPECT_EQ(detail->cause, zd::error::Cause::Usage);
        EXPECT_EQ(*detail->message, "image segmentatioin count is larger than image height.");
    }
    // A count of zero or below gives an empty vector, with no image to carry an error, so callers
    // must check for empty before they take the first band.
    for (int n : {0, -2})
        EXPECT_TRUE(qsm::ImageGenerator::generateWithPath(file.string(), qsi::LayoutPageSettings(n)).empty());
}

TEST(PageImage, ALazySourceMakesItsFileOnceAndGivesItBackOnRelease) {
    TempDir dir;
    auto file = dir.path / "lazy.png";
    make("-size 10x12 xc:black", file);
    // The handlers capture these by reference, and the delete handler runs as the bands go away at
    // the end of the inner block. They must therefore be declared outside it.
    std::atomic<int> creates{0};
    std::vector<std::string> deleted;
    std::int32_t seen = 0;
    {
        auto bands = qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
            [&](std::int32_t id) {
                ++creates;
                seen = id;
                // The pause keeps the first creation open long enough for the other threads to
                // arrive while it runs. Without it one thread could finish before the next begins,
                // and a missing lock would go unnoticed.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return std::make_tuple(std::make_shared<std::string>(file.string()), true,
                                       std::shared_ptr<std::string>());
            },
            [&](const std::string& p) { deleted.push_back(p); }, qsi::LayoutPageSettings(4));
        ASSERT_EQ(bands.size(), 4u);
        // Making the bands runs no handler; the file is created at the first read.
        EXPECT_EQ(creates, 0);
        std::vector<std::thread> racers;
        // Eight threads over four bands put two on each band, and all four bands share one source.
        // The index is captured by value because i changes while the threads run.
        for (int i = 0; i < 8; ++i) racers.emplace_back([&, i] { bands[i % 4]->getRawData(); });
        for (auto& t : racers) t.join();
        EXPECT_EQ(creates, 1);
        // 12 rows in four bands are 3 rows each. This read comes after the count was checked and
        // finds the file already made.
        EXPECT_EQ(std::get<0>(bands[3]->getRawData())->height, 3);
        EXPECT_TRUE(deleted.empty());
    }
    // The file is given back once, when the last band has gone, and not once for each of the four
    // bands.
    EXPECT_EQ(deleted, std::vector<std::string>{file.string()});
    // The next generation draws the next identifier.
    std::int32_t next = 0;
    auto img = qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
        [&](std::int32_t id) {
            next = id;
            // An empty path with a message is how a handler reports failure, even though the flag
            // beside it is true.
            return std::make_tuple(std::shared_ptr<std::string>(), true,
                                   std::make_shared<std::string>("no disk"));
        },
        [&](const std::string& p) { deleted.push_back(p); });
    // Reading twice shows that the failure stays: the second call gives the same cause and the
    // handler's own message again, and there is still no path.
    for (int i = 0; i < 2; ++i) {
        auto [raw, ok, detail] = img->getRawData();
        EXPECT_FALSE(ok);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->cause, zd::error::Cause::Image);
        EXPECT_EQ(*detail->message, "no disk");
        EXPECT_FALSE(std::get<0>(img->getPath()));
    }
    // Identifiers go up by one from one lazy source to the next. Nothing else may create such a
    // source between the two reads for this to hold.
    EXPECT_EQ(next, seen + 1);
    img.reset();
    // The one entry is the path from the first half of the test.
    EXPECT_EQ(deleted.size(), 1u);  // never after a failed creation
}

// Eight threads over the bands of one lazy page and over one file picture, as
// two prints of one job meet them: each reader gets whole, right pixels, the
// file is made once a round, and a release among the reads takes nothing
// from those who hold the pixels. Run it under ThreadSanitizer as well
// (scripts/tsan-page-image).
TEST(PageImage, EightThreadsReadOnePictureTogether) {
    TempDir dir;
    auto file = dir.path / "shared.png";
    make("-size 10x12 xc:'#204060'", file);
    // Many short rounds, each with fresh sources, since a race at the first decode can happen only
    // once in the life of a source.
    for (int round = 0; round < 1000; ++round) {
        std::atomic<int> creates{0};
        auto bands = qsm::ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
            [&](std::int32_t) {
                ++creates;
                return std::make_tuple(std::make_shared<std::string>(file.string()), true,
                                       std::shared_ptr<std::string>());
            },
            [](const std::string&) {}, qsi::LayoutPageSettings(4));
        auto whole = qsm::ImageGenerator::generateWithPath(file.string());
        // The readers only count what went wrong, and the main thread asserts after the join,
        // where a fatal failure can end the test and name its round.
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 8; ++t)
            readers.emplace_back([&, t] {
                auto [band, ok, detail] = bands[t % 4]->getRawData();
                // A band is 10 x 3 pixels of three bytes, 90 in all. With the colour 204060 its
                // first byte is red 0x20 and its last, at 89, is blue 0x60. The whole picture has
                // 360 bytes, and byte 1 is green 0x40.
                if (!ok || !band || band->height != 3 || band->data.size() != 90 || band->data[0] != 0x20 ||
                    band->data[89] != 0x60)
                    ++wrong;
                auto [all, allOk, allDetail] = whole->getRawData();
                if (!allOk || !all || all->height != 12 || all->data.size() != 360 || all->data[1] != 0x40)
                    ++wrong;
                // Threads 0 and 4 release band 0 and the whole picture while others may still be
                // reading. Thread 4 may read band 0 just after thread 0 released it; it must get
                // right pixels again, and creates must still be 1 afterwards.
                if (t % 4 == 0) {
                    bands[t % 4]->releaseRawData();
                    whole->releaseRawData();
                }
            });
        for (auto& r : readers) r.join();
        ASSERT_EQ(wrong, 0) << "round " << round;
        ASSERT_EQ(creates, 1) << "round " << round;
    }
}

TEST(PageImage, OpaquePngsOfEveryColourTypeDecodeExactly) {
    TempDir dir;
    // Grey, RGB and palette files without alpha take libpng's direct RGB path.
    // 16-bit samples without a gamma chunk are sRGB-encoded too, as image
    // programs write them, not linear light; interlaced ones read alike.
    const struct {
        const char* name;
        const char* args;
    } cases[] = {
        {"grey.png", "-size 40x20 gradient:black-white -colorspace Gray -type Grayscale PNG8:"},
        {"rgb.png", "-size 40x20 gradient:red-blue -type TrueColor PNG24:"},
        {"palette.png", "-size 40x20 xc:'#336699' -fill '#cc2200' -draw 'rectangle 5,5 20,15' PNG8:"},
        {"grey16.png",
         "-size 40x20 xc:'#404040' -fill '#b0b0b0' -draw 'rectangle 5,5 20,15' -colorspace Gray "
         "-strip -define png:bit-depth=16 -define png:color-type=0 PNG:"},
        {"rgb16.png",
         "-size 40x20 xc:'#336699' -fill '#cc2200' -draw 'rectangle 5,5 20,15' -strip "
         "-define png:bit-depth=16 -define png:color-type=2 PNG:"},
        {"rgb16i.png",
         "-size 40x20 xc:'#336699' -fill '#cc2200' -draw 'rectangle 5,5 20,15' -strip -interlace PNG "
         "-define png:bit-depth=16 -define png:color-type=2 PNG:"},
    };
    for (const auto& c : cases) {
        auto file = dir.path / c.name;
        const std::string args = c.args;
        // The last word of the arguments is the format prefix, such as PNG8:, which must touch the
        // output name, while -depth 8 has to stand before it. Cutting at the last space lets the
        // depth go in between. Every entry must therefore end in a prefix with no space after it.
        const std::size_t prefix = args.rfind(' ');
        ASSERT_EQ(std::system(("/usr/bin/convert " + args.substr(0, prefix) + " -depth 8 " +
                               args.substr(prefix + 1) + "'" + file.string() + "'")
                                  .c_str()),
                  0);
        auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(file.string())->getRawData();
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(raw->width, 40);
        EXPECT_EQ(raw->bytesPerRow, 120);
        EXPECT_EQ(raw->data, reference(file)) << c.name;
    }
}

// 16-bit files without a gamma chunk, plain and interlaced, of every colour
// type: each sample scales to 8 bits, and alpha goes over white.
TEST(PageImage, SixteenBitPngsScaleEachSampleToEightBits) {
    TempDir dir;
    // The fixed seed makes every run draw the same sizes and samples, so a failing round can be
    // repeated.
    std::mt19937 random(16);
    const struct {
        int type, channels;
    } kinds[] = {{PNG_COLOR_TYPE_GRAY, 1},
                 {PNG_COLOR_TYPE_RGB, 3},
                 {PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                 {PNG_COLOR_TYPE_RGBA, 4}};
    for (int round = 0; round < 32; ++round) {
        const int type = kinds[round % 4].type, channels = kinds[round % 4].channels;
        // The colour type changes every round and the interlacing every four, so 32 rounds meet
        // each of the eight pairs four times. Widths of 1 to 9 and heights of 1 to 7 include
        // pictures too small for some Adam7 passes: at four columns or fewer, the second pass has
        // no pixels.
        const int interlace = round / 4 % 2, w = 1 + random() % 9, h = 1 + random() % 7;
        std::vector<std::uint16_t> samples(std::size_t(w) * h * channels);
        for (auto& v : samples) v = std::uint16_t(random());
        const auto file = dir.path / ("s" + std::to_string(round) + ".png");
        WriteSixteenBitPng(file, w, h, type, channels, interlace, samples);
        auto rgb = zd::decodeImageFileToRGB(file.string());
        ASSERT_TRUE(rgb) << round;
        ASSERT_EQ(rgb->rgb.size(), std::size_t(w) * h * 3) << round;
        for (int i = 0; i < w * h; ++i) {
            const std::uint16_t* px = &samples[std::size_t(i) * channels];
            // The channel count tells the layout: 1 and 2 are grey, 3 and 4 are colour, and the
            // even ones end in an alpha sample.
            const bool colour = channels >= 3, alpha = channels % 2 == 0;
            const int a = alpha ? (px[channels - 1] * 255 + 32767) / 65535 : 255;
            for (int k = 0; k < 3; ++k) {
                // Scales to 8 bits, rounding to the nearest: 0x8000 gives (32768 * 255 + 32767) /
                // 65535 = 128. The largest product, 65535 * 255, fits easily in an int. Grey files
                // read sample 0 for all three colours.
                const int c = (px[colour ? k : 0] * 255 + 32767) / 65535;
                // Blends over white, again rounding to the nearest. Black at alpha 128 gives (0 +
                // 255 * 127 + 127) / 255 = 127.
                const int want = (c * a + 255 * (255 - a) + 127) / 255;
                ASSERT_NEAR(rgb->rgb[std::size_t(i) * 3 + k], want, 1)
                    << "round " << round << " type " << type << " interlace " << interlace << " pixel " << i;
            }
        }
    }
}

// The plain 8-bit grey and RGB PNGs a print writes are read without libpng:
// every row filter, grey kept at one byte a pixel; any other chunk, and any
// damage, goes to libpng, which has the last word.
TEST(PageImage, PlainPngsReadAsImageMagickDrawsThemWithEveryFilter) {
    TempDir dir;
    const std::string picture =
        "-size 61x23 gradient:white-black -fill '#808080' -draw 'rectangle 5,5 30,15' -fill black "
        "-draw 'line 0,0 60,22'";
    for (int filter = 0; filter <= 5; ++filter) {  // 5: the encoder chooses per row
        for (const char* type : {"0", "2"}) {
            const bool grey = std::string(type) == "0";
            const auto file = dir.path / ("plain" + std::to_string(filter) + type + ".png");
            // The RGB files get an extra coloured block, so that their three channels differ and a
            // mix-up of channels would show. The excluded chunks keep the file plain, as any other
            // chunk would send it to libpng.
            make(picture + (grey ? "" : " -fill '#c03010' -draw 'rectangle 40,2 55,20'") +
                     " -define png:exclude-chunks=all -define png:compression-filter=" +
                     std::to_string(filter) + " -define png:color-type=" + type + " -define png:bit-depth=8",
                 file);
            const auto image = zd::decodeImageFile(file.string());
            ASSERT_TRUE(image) << file;
            EXPECT_EQ(image->channels, grey ? 1 : 3) << file;
            EXPECT_EQ(image->width, 61);
            EXPECT_EQ(image->height, 23);
            const auto ref =
                runPageImageProgram("/usr/bin/convert '" + file.string() + "' -depth 8 " + (grey ? "gray:-" : "rgb:-"));
            EXPECT_EQ(image->pixels, ref) << file;
            // Read for printing, grey rows stay a byte apart where they were
            // inflated; the rows are the same.
            const auto page = zd::decodePageImageFile(file.string());
            ASSERT_TRUE(page) << file;
            const std::size_t rowLength = std::size_t(61) * std::size_t(image->channels);
            // A grey row of 61 pixels takes 62 bytes with its filter byte, and an RGB row takes
            // 183 with none. decodeImageFile packs both kinds tightly, which is why its pixels can
            // be compared with convert's output in one go.
            EXPECT_EQ(page->rowBytes, grey ? rowLength + 1 : rowLength) << file;
            for (std::size_t y = 0; y < 23; ++y)
                EXPECT_EQ(std::memcmp(page->pixels.data() + page->firstByte + y * page->rowBytes,
                                      image->pixels.data() + y * rowLength, rowLength),
                          0)
                    << file << " row " << y;
            // The RGB reading is the same picture three bytes a pixel.
            const auto rgb = zd::decodeImageFileToRGB(file.string());
            ASSERT_TRUE(rgb);
            EXPECT_EQ(rgb->rgb, reference(file)) << file;
        }
    }
    // A gamma chunk is libpng's to apply: the picture comes back as RGB.
    const auto gamma = dir.path / "gamma.png";
    make(picture + " -define png:color-type=0 -define png:bit-depth=8 -set gamma 0.7", gamma);
    const auto withGamma = zd::decodeImageFile(gamma.string());
    ASSERT_TRUE(withGamma);
    // The file is stored as grey, so three channels are the sign that it did not take the plain
    // path.
    EXPECT_EQ(withGamma->channels, 3);
    // A flipped byte of the pixel data breaks its checksum: no picture at all.
    const auto plain = dir.path / "plain00.png";
    std::vector<char> bytes;
    {
        std::ifstream in(plain, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 100u);
    // A PNG ends with the 12 bytes of IEND, and before them stand the four CRC bytes of the last
    // data chunk. With IDAT right before IEND, the byte 20 from the end lies in that chunk's data,
    // where the zlib stream's closing sum begins. The size check above keeps the subtraction from
    // wrapping.
    bytes[bytes.size() - 20] ^= 0x10;
    const auto broken = dir.path / "broken.png";
    std::ofstream(broken, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_FALSE(zd::decodeImageFile(broken.string()));
    EXPECT_FALSE(zd::decodeImageFileToRGB(broken.string()));
}

// A page file is read whole in one go, into the buffer the page before
// left: one smaller than that buffer, one that outgrows it once and again,
// one of another kind, and files too short to be any picture.
TEST(PageImage, PageFilesOfEverySizeAndKindReadAsAnyImageFile) {
    TempDir dir;
    const struct {
        const char* name;
        const char* picture;  // empty: the file holds `bytes`
        const char* bytes;
        bool decodes;
    } cases[] = {
        {"small.png", "-size 61x23 gradient:white-black -define png:color-type=0", "", true},
        {"large.png", "-size 700x500 xc: +noise Random -colorspace Gray -define png:color-type=0", "", true},
        {"small-again.png", "-size 30x9 gradient:black-white -define png:color-type=0", "", true},
        {"photo.jpg", "-size 40x20 gradient:red-blue", "", true},
        {"signature.png", "", "\x89PNG\r\n\x1a\n", false},
        {"three.png", "", "\x89PN", false},
        {"empty.png", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path / c.name;
        if (*c.picture)
            make(std::string(c.picture) + " -define png:exclude-chunks=all", file);
        else
            std::ofstream(file, std::ios::binary) << c.bytes;
        const auto image = zd::decodeImageFile(file.string());
        const auto page = zd::decodePageImageFile(file.string());
        ASSERT_EQ(bool(page), c.decodes);
        ASSERT_EQ(bool(image), c.decodes);
        if (!c.decodes) continue;
        ASSERT_EQ(page->channels, image->channels);
        ASSERT_EQ(page->height, image->height);
        const std::size_t rowLength = std::size_t(image->width) * std::size_t(image->channels);
        for (std::size_t y = 0; y < std::size_t(image->height); ++y)
            ASSERT_EQ(std::memcmp(page->pixels.data() + page->firstByte + y * page->rowBytes,
                                  image->pixels.data() + image->firstByte + y * image->rowBytes, rowLength),
                      0)
                << "row " << y;
    }
    // Noise hardly compresses, so 700 x 500 grey pixels stay a big file. This makes sure it is
    // above 131072 bytes; a convert that packed it smaller would quietly stop the case from
    // testing the growth.
    EXPECT_GT(fs::file_size(dir.path / "large.png"), std::uintmax_t(2) << 16);
}

namespace {

// The CRC-32 of PNG chunks, one bit at a time and without a table. 0u - (c & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is mixed in only then. In a chunk it
// covers the type and the data but not the length: the four letters IEND alone give 0xAE426082.
std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The file with its one IDAT chunk cut into `pieces` chunks, as other
// writers store a picture's data.
void splitDataChunk(const fs::path& from, const fs::path& to, int pieces) {
    std::ifstream in(from, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    auto be32 = [](const std::uint8_t* p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
    };
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    // A chunk is 12 bytes besides its data: length, type and CRC. The walk starts after the 8-byte
    // signature and stops when fewer than 12 bytes are left.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(&png[at]);
        const std::uint8_t* data = &png[at + 8];
        const bool idat = std::memcmp(&png[at + 4], "IDAT", 4) == 0;
        // Rounded up, so that no more than `pieces` chunks come out: 100 bytes in 3 pieces give a
        // step of 34 and chunks of 34, 34 and 32. Other chunks take their whole length as one
        // step.
        const std::uint32_t step = idat ? (length + pieces - 1) / pieces : length;
        // The second half of the condition lets a chunk without data through once. IEND is such a
        // chunk, and without it the copy would have no end marker.
        for (std::uint32_t done = 0; done < length || (!idat && done == 0); done += step) {
            const std::uint32_t n = std::min(step, length - done);
            std::vector<std::uint8_t> chunk(&png[at + 4], &png[at + 8]);
            chunk.insert(chunk.end(), data + done, data + done + n);
            put32(out, n);
            out.insert(out.end(), chunk.begin(), chunk.end());
            put32(out, pngCrc(chunk.data(), chunk.size()));
            // An empty chunk has a step of 0, so the loop would otherwise never move on.
            if (n == 0) break;
        }
        at += 12 + length;
    }
    std::ofstream(to, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// The file with the check sum at the end of its data's zlib stream changed,
// and the CRC of its chunk made right again: only the sum tells.
void changeDataSum(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
                                     std::uint32_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
            // A zlib stream closes with a four-byte sum of the inflated bytes. Flipping one bit of
            // the last byte leaves the compressed data itself valid, so every row still inflates
            // correctly.
            png[at + 8 + length - 1] ^= 0x01;
            // The CRC runs over type and data, hence from at + 4 for length + 4 bytes, and is
            // stored high byte first. Without this step the file would be refused for its chunk
            // CRC, and the sum would never be put to the test.
            const std::uint32_t crc = pngCrc(&png[at + 4], length + 4);
            for (int k = 0; k < 4; ++k)
                png[at + 8 + length + std::size_t(k)] = std::uint8_t(crc >> (24 - 8 * k));
            break;
        }
        at += 12 + length;
    }
    std::ofstream(to, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

}  // namespace

// A print decodes each page into the pixels of the page before: whatever
// those held, and however the file stores its data, the picture is the file's.
// A label's rows mostly repeat the row above (bars): their check sum is still
// the stream's, and a stream whose sum is wrong is no picture.
TEST(PageImage, PlainPngsReadIntoThePixelsOfAPagePrintedBefore) {
    TempDir dir;
    const auto large = dir.path / "large.png", small = dir.path / "small.png", split = dir.path / "split.png";
    const auto bars = dir.path / "bars.png", badSum = dir.path / "bad-sum.png";
    // Filter 0 stores the rows as they are, so the rows under the vertical bars are byte for byte
    // the row above. The horizontal bar and the grey box break that run in places.
    make(
        "-size 97x40 xc:white -fill black -draw 'rectangle 10,0 13,39' -draw 'rectangle 30,0 50,39' -draw "
        "'rectangle 0,17 96,19' -fill gray50 -draw 'rectangle 60,25 70,27' -define png:exclude-chunks=all "
        "-define png:compression-filter=0 -define png:color-type=0 -define png:bit-depth=8",
        bars);
    changeDataSum(bars, badSum);
    EXPECT_FALSE(zd::decodePageImageFile(badSum.string()));
    make(
        "-size 300x120 xc:black -define png:exclude-chunks=all -define png:color-type=0 -define "
        "png:bit-depth=8",
        large);
    make(
        "-size 61x23 gradient:white-black -fill black -draw 'line 0,0 60,22' -define png:exclude-chunks=all "
        "-define png:compression-filter=5 -define png:color-type=0 -define png:bit-depth=8",
        small);
    splitDataChunk(small, split, 3);
    // Declared outside the loop, so that it lives through every giving back and every decode
    // below.
    zd::PixelBufferReuse reuse;
    for (const fs::path& file : {small, split, bars}) {
        const auto expected = runPageImageProgram("/usr/bin/convert '" + file.string() + "' -depth 8 gray:-");
        auto black = zd::decodeImageFile(large.string());
        ASSERT_TRUE(black);
        // The buffer to be reused holds 36000 zeros, more than any of the three pictures needs (97
        // x 40 is 3880). Nothing has to be allocated anew, and a pixel the decoder failed to write
        // would stay black.
        ASSERT_EQ(black->pixels, std::vector<std::uint8_t>(300 * 120, 0));
        // The address is noted before the move, as black->pixels no longer has the buffer
        // afterwards. It is only compared, never read through.
        const std::uint8_t* kept = black->pixels.data();
        zd::PixelBufferReuse::giveBack(std::move(black->pixels));
        const auto image = zd::decodeImageFile(file.string());
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->channels, 1) << file;
        EXPECT_EQ(image->pixels, expected) << file;
        // The same address shows that the decoder really wrote into the returned buffer. Without
        // this check the test would pass even if each picture got fresh memory.
        EXPECT_EQ(image->pixels.data(), kept) << file;
    }
}

TEST(PrintPage, GivesItsOneImageWhateverTheSettings) {
    // Nothing below looks at pixels, only at which object comes back, so the path need not lead to
    // a file.
    auto image = std::make_shared<zd::Image>(std::make_shared<zd::ImageMac>("/nowhere.png"));
    auto page = std::make_shared<qsm::PrintPage>(image);
    qsi::PrintSettings a;
    qsi::PrintSettings b;
    b.set(static_cast<qsi::PrintSettings::Number>(15), 4);
    EXPECT_EQ(page->printableImage(a), image);
    EXPECT_EQ(page->printableImage(b), image);

    int calls = 0;
    qsi::Page::PreviewHandler handler = [&](std::shared_ptr<zd::Image> shown, qsi::Page::PreviewResult r) {
        ++calls;
        EXPECT_EQ(shown, image);
        EXPECT_EQ(r, qsi::Page::Success);
    };
    page->preview(b, handler);
    // The count is read right after preview returns, with no waiting, so the handler has to run
    // within the call.
    EXPECT_EQ(calls, 1);

    auto pages = page->getPages();
    ASSERT_EQ(pages.size(), 1u);
    // The list holds the page itself, the same shared object and not a copy.
    EXPECT_EQ(pages[0], page);
}

TEST(PageImage, TiffsOfEveryOrientationStandUprightAsImageMagickTurnsThem) {
    TempDir dir;
    // Three colours in a 5 x 3 picture: no turn or mirror of it looks the same.
    const std::string picture =
        "-size 5x3 xc:white -fill red -draw 'point 0,0' -fill blue -draw 'point 4,0' "
        "-fill lime -draw 'rectangle 0,2 1,2'";
    // In the order of the TIFF orientation values 1 to 8, which the file names follow. -orient
    // only sets the tag and leaves the rows where they are, so the turning is up to the reader.
    const char* orientations[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft",
                                  "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(orientations[i]);
        auto file = dir.path / ("o" + std::to_string(i + 1) + ".tif");
        make(picture + " -orient " + orientations[i], file);
        auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(file.string())->getRawData();
        ASSERT_TRUE(ok);
        // The last four values swap rows and columns, so the 5 x 3 picture has to come out 3 wide
        // and 5 high.
        const bool turned = i >= 4;
        EXPECT_EQ(raw->width, turned ? 3 : 5);
        EXPECT_EQ(raw->height, turned ? 5 : 3);
        EXPECT_EQ(raw->data, reference(file, "-auto-orient"));
    }
}

// A photo's JPEG says in its Exif block how it stands; it prints as every
// viewer shows it, not as its rows lie in the file.
TEST(PageImage, JpegsOfEveryExifOrientationStandUprightAsImageMagickTurnsThem) {
    TempDir dir;
    auto base = dir.path / "base.jpg";
    // Full quality and 1x1 sampling keep the colour at full resolution. With the usual halved
    // colour planes, single red and blue pixels would smear into their neighbours and the turns
    // would be harder to tell apart.
    make(
        "-size 6x4 xc:white -fill red -draw 'point 0,0' -fill blue -draw 'point 5,0' -fill lime "
        "-draw 'rectangle 0,3 1,3' -quality 100 -sampling-factor 1x1",
        base);
    std::ifstream in(base, std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(in)), {});
    for (char orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(int(orientation));
        // Exif header, a little-endian TIFF header and one IFD entry: Orientation, SHORT.
        const std::string exif = std::string("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24) +
                                 orientation + std::string("\0\0\0\0\0\0\0", 7);
        // An APP1 segment. Its length counts its own two bytes but not the marker: 32 bytes of
        // Exif give 34, which fits in the low byte.
        const std::string segment = std::string("\xFF\xE1") + char(0) + char(exif.size() + 2) + exif;
        auto file = dir.path / ("o" + std::to_string(int(orientation)) + ".jpg");
        // The segment goes in straight after the two-byte start marker, ahead of all the others in
        // the base file.
        std::ofstream(file, std::ios::binary) << jpeg.substr(0, 2) + segment + jpeg.substr(2);
        auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(file.string())->getRawData();
        ASSERT_TRUE(ok);
        const bool turned = orientation >= 5;
        EXPECT_EQ(raw->width, turned ? 4 : 6);
        EXPECT_EQ(raw->height, turned ? 6 : 4);
        auto ref = reference(file, "-auto-orient");
        ASSERT_EQ(raw->data.size(), ref.size());
        for (std::size_t i = 0; i < ref.size(); ++i) ASSERT_NEAR(raw->data[i], ref[i], 2) << i;
    }
}

// A file whose gamma chunk says its samples are linear light reads alike
// plain and interlaced.
TEST(PageImage, LinearSixteenBitPngsReadAlikeInterlacedOrNot) {
    TempDir dir;
    std::vector<std::vector<std::uint8_t>> decoded;
    for (int interlace : {0, 1}) {
        const auto file = dir.path / ("linear" + std::to_string(interlace) + ".png");
        std::vector<std::uint16_t> samples;
        // The shift comes last, so sample i is (i * 4) << 8. The largest, for i = 62, is 63488 and
        // still fits in 16 bits. Sample 32 is exactly 32768, the one checked at the end.
        for (int i = 0; i < 9 * 7; ++i) samples.push_back(std::uint16_t(i * 4 << 8));
        WriteSixteenBitPng(file, 9, 7, PNG_COLOR_TYPE_GRAY, 1, interlace, samples, 1.0);
        auto rgb = zd::decodeImageFileToRGB(file.string());
        ASSERT_TRUE(rgb) << interlace;
        decoded.push_back(rgb->rgb);
    }
    EXPECT_EQ(decoded[0], decoded[1]);
    // Linear mid-grey (32768) is well above mid-level once encoded.
    EXPECT_GT(decoded[0][std::size_t(32) * 3], 160);
}

// libtiff's reader keeps no alpha of 16-bit grey or of CMYK pictures, and
// reads no 16-bit CMYK one: their clear pixels must still come out white,
// not as the black beneath them.
TEST(PageImage, TiffsWhoseAlphaTheLibraryDropsShowWhiteThroughAsImageMagickDoes) {
    TempDir dir;
    const std::string picture =
        "-size 40x36 xc:none +antialias -fill black -draw 'rectangle 1,1 4,6' -fill '#60606080' "
        "-draw 'rectangle 6,2 30,33' -fill '#30a0c0' -draw 'rectangle 32,2 38,20' -alpha on";
    // Each entry is a different way of laying out the samples. The picture is 40 x 36, so strips
    // of 5 rows end with one of a single row, and 16 x 16 tiles reach past the right and bottom
    // edges. The turned variants combine that with rows that are not stored from the top.
    const char* variants[] = {
        "-colorspace Gray -depth 16",
        "-colorspace Gray -depth 16 -define tiff:alpha=associated",
        "-colorspace Gray -depth 16 -define tiff:rows-per-strip=5 -compress lzw",
        "-colorspace Gray -depth 16 -define tiff:tile-geometry=16x16",
        "-colorspace Gray -depth 16 -orient BottomLeft",
        "-colorspace Gray -depth 16 -define tiff:tile-geometry=16x16 -orient LeftBottom",
        "-colorspace CMYK -depth 8",
        "-colorspace CMYK -depth 16",
        "-colorspace CMYK -depth 16 -define tiff:tile-geometry=16x16",
        "-colorspace CMYK -depth 16 -alpha off"};
    for (const char* variant : variants) {
        SCOPED_TRACE(variant);
        auto file = dir.path / "picture.tif";
        ASSERT_EQ(
            std::system(("/usr/bin/convert " + picture + " " + variant + " '" + file.string() + "'").c_str()),
            0);
        auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(file.string())->getRawData();
        ASSERT_TRUE(ok);
        auto ref =
            runPageImageProgram("/usr/bin/convert '" + file.string() +
                                "' -auto-orient -colorspace sRGB -background white -flatten -depth 8 rgb:-");
        ASSERT_EQ(raw->data.size(), ref.size());
        for (std::size_t i = 0; i < ref.size(); ++i) ASSERT_NEAR(raw->data[i], ref[i], 1) << i;
    }
    // Grey and alpha in planes of their own, which no converter at hand writes.
    auto file = dir.path / "planes.tif";
    {
        TIFF* t = TIFFOpen(file.c_str(), "w");
        ASSERT_TRUE(t);
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 2);
        // Unassociated alpha means that the grey samples are not already multiplied by it, so the
        // reader has to do the blending itself.
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
        std::uint16_t grey[] = {0, 0, 0x8000}, alpha[] = {0, 0xFFFF, 0xFFFF};
        // The last argument is the plane: grey goes to sample 0 and alpha to sample 1. libtiff
        // takes 16-bit samples in the machine's own order, so they need no splitting into bytes
        // here.
        ASSERT_GE(TIFFWriteScanline(t, grey, 0, 0), 0);
        ASSERT_GE(TIFFWriteScanline(t, alpha, 0, 1), 0);
        // Closing writes out the directory, without which the file cannot be read, so it has to
        // come before the decoding below.
        TIFFClose(t);
    }
    auto [raw, ok, detail] = qsm::ImageGenerator::generateWithPath(file.string())->getRawData();
    ASSERT_TRUE(ok);
    // The first two pixels are both black and differ only in alpha: the clear one gives 255, the
    // opaque one 0. The third is opaque 0x8000, which scales to 128.
    EXPECT_EQ(raw->data, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128}));
}
