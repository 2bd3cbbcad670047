#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "ScratchDir.h"
#include "common/Connect.h"
#include "common/MIBObjects.h"
#include "common/PrintQualitySetting.h"
#include "common/PrinterSpecBuilder.h"
#include "common/Util.h"
#include "ScriptedObserver.h"
#include <unistd.h>

using S = PrinterStatus;

namespace {

class FailingObserver : public ScriptedObserver {
public:
    int count = 0;
    int receiveData(int, unsigned char*, bool) override { return count; }
};

}  // namespace

TEST(CommonConnect, FailuresSetTheErrorCode) {
    Connect none(nullptr);
    unsigned char byte = 0;
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(none.send(1, &byte));
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    S::error_code_ = ERROR_NONE;
    EXPECT_EQ(none.receive(1, &byte, true), -1);
    EXPECT_EQ(S::error_code_, ERROR_INVALID_PARAMETER);
    S::error_code_ = ERROR_CUTTER_JAM;
    EXPECT_TRUE(none.sendMessage(23));
    EXPECT_EQ(S::error_code_, ERROR_CUTTER_JAM);

    FailingObserver observer;
    Connect connect(&observer);
    S::error_code_ = ERROR_NONE;
    EXPECT_EQ(connect.receive(1, &byte, false), 0);
    EXPECT_EQ(S::error_code_, ERROR_NONE);
    observer.count = -5;
    EXPECT_EQ(connect.receive(1, &byte, false), -5);
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    observer.failSends = true;
    S::error_code_ = ERROR_NONE;
    EXPECT_FALSE(connect.send(1, &byte));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);
    observer.failSends = false;
    EXPECT_TRUE(connect.send(1, &byte));
    EXPECT_EQ(S::error_code_, ERROR_COMMUNICATION);  // only the caller resets it
    std::string text;
    EXPECT_FALSE(connect.sendReceive(std::string(MIB_FIRM_VER), text));
}

TEST(CommonUtil, TextHelpers) {
    std::string t = "a-b-c";
    Util::replaceStr(t, "-", "");
    EXPECT_EQ(t, "abc");
    t = "a-b-";
    Util::replaceStr(t, "-", "--");
    EXPECT_EQ(t, "a--b--");
    EXPECT_TRUE(Util::findStr("HELLO WORLD", "world"));
    EXPECT_TRUE(Util::findStr("abc", ""));
    EXPECT_FALSE(Util::findStr("abc", "abcd"));
    EXPECT_EQ(Util::split("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(Util::split("", ',').empty());
    t = "x.y.z";
    Util::erase(t, '.');
    EXPECT_EQ(t, "xyz");
    EXPECT_EQ(Util::toStr(-42), "-42");
    EXPECT_EQ(Util::toInt("12ab"), 12);
    EXPECT_EQ(Util::toInt("  -7"), -7);
    EXPECT_EQ(Util::toInt("abc"), 0);
    EXPECT_EQ(Util::toInt("99999999999"), 2147483647);
    EXPECT_EQ(Util::toDouble("1.5x"), 1.5);
    EXPECT_EQ(Util::toHex("255"), "ff");
    EXPECT_EQ(Util::toHex("-1"), "ffffffff");
    EXPECT_EQ(Util::toIntFromHex("0x1F"), 31);
    EXPECT_EQ(Util::toIntFromHex("ff"), 255);
    EXPECT_EQ(Util::toIntFromHex("zz"), 0);
    EXPECT_EQ(Util::toIntFromHex("0XaB"), 171);
    // Above the signed maximum the maximum, as the stream gives it.
    EXPECT_EQ(Util::toIntFromHex("FFFFFFFF"), 2147483647);
    EXPECT_EQ(Util::toIntFromHex("123456789"), 2147483647);
    const unsigned char bytes[] = {0x41, 0x80};
    EXPECT_TRUE(Util::checkAscii(bytes, 1));
    EXPECT_FALSE(Util::checkAscii(bytes, 2));
    EXPECT_TRUE(Util::checkAscii(bytes, 0));
    EXPECT_EQ(Util::clampLower(3, 5), 5);
    EXPECT_EQ(Util::clampLower(7, 5), 7);
}

TEST(CommonUtil, Files) {
    const sdk_common_test::ScratchDir dir("sdk_common_util_");
    const auto path = (dir / "file.bin").string();
    unsigned char a[] = {1, 2, 3};
    ASSERT_TRUE(Util::writeFile(path, a, 3, true));
    ASSERT_TRUE(Util::writeFile(path, a, 2, false));
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_TRUE(Util::readFile(path, data, size));
    const std::unique_ptr<unsigned char[]> owned(data);
    EXPECT_EQ(Bytes(data, data + size), (Bytes{1, 2, 3, 1, 2}));
    ASSERT_TRUE(Util::writeFile(path, a + 2, 1, true));
    unsigned char* again = nullptr;
    ASSERT_TRUE(Util::readFile(path, again, size));
    delete[] again;
    EXPECT_EQ(size, 1);
    unsigned char* untouched = a;
    int keep = 99;
    EXPECT_FALSE(Util::readFile("/nonexistent/file", untouched, keep));
    EXPECT_EQ(untouched, a);
    EXPECT_EQ(keep, 99);
    EXPECT_FALSE(Util::writeFile("/nonexistent/dir/file", a, 3, true));
}

// A write the disk cannot take, appended or replacing: false, and the file
// holds what it held before.
TEST(CommonUtil, AWriteThatDoesNotFitLeavesTheFileAsItWas) {
    const sdk_common_test::ScratchDir dir("sdk_common_full_");
    const auto path = (dir / "job.bin").string();
    Bytes old(100, 7);
    ASSERT_TRUE(Util::writeFile(path, old.data(), int(old.size()), true));
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "append");
        // The disk is full once a file holds 150 bytes.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{150, 150};
            setrlimit(RLIMIT_FSIZE, &limit);
            Bytes more(200, 1);
            _exit(Util::writeFile(path, more.data(), int(more.size()), overwrite) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a write the disk cut short reported success";
        unsigned char* data = nullptr;
        int size = 0;
        ASSERT_TRUE(Util::readFile(path, data, size));
        const std::unique_ptr<unsigned char[]> owned(data);
        EXPECT_EQ(Bytes(data, data + size), old);
    }
}

// Overwriting replaces the content of what the path names and nothing else:
// the link stays a link, the FIFO a FIFO, the file keeps its mode and its
// other names.
TEST(CommonUtil, OverwriteWritesWhatThePathNames) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("sdk_common_overwrite_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto content = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto write = [](const fs::path& p, Bytes bytes) {
        return Util::writeFile(p.string(), bytes.data(), int(bytes.size()), true);
    };
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // A symbolic link: its target gets the bytes, the link itself stays.
    ASSERT_TRUE(write(dir / "target.bin", {9, 9, 9, 9}));
    fs::create_symlink("target.bin", dir / "link.bin");
    ASSERT_TRUE(write(dir / "link.bin", {1, 2}));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.bin")));
    EXPECT_EQ(content(dir / "target.bin"), (Bytes{1, 2}));
    // A dangling link makes its target.
    fs::create_symlink("made.bin", dir / "dangling.bin");
    ASSERT_TRUE(write(dir / "dangling.bin", {5}));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "dangling.bin")));
    EXPECT_EQ(content(dir / "made.bin"), (Bytes{5}));

    // A regular file keeps its mode, however unusual.
    for (const auto mode : {fs::perms(0640), fs::perms(0755), fs::perms(0604)}) {
        fs::permissions(dir / "target.bin", mode);
        ASSERT_TRUE(write(dir / "target.bin", {7, 7, 7}));
        EXPECT_EQ(fs::status(dir / "target.bin").permissions(), mode);
        EXPECT_EQ(content(dir / "target.bin"), (Bytes{7, 7, 7}));
    }

    // A file with a second name: both names see the new content.
    fs::create_hard_link(dir / "target.bin", dir / "second.bin");
    ASSERT_TRUE(write(dir / "second.bin", {4, 3}));
    EXPECT_EQ(content(dir / "target.bin"), (Bytes{4, 3}));
    EXPECT_EQ(fs::hard_link_count(dir / "target.bin"), 2u);

    // A FIFO: the reader at its other end gets the bytes, and it stays a FIFO.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open first, so neither side waits for the other.
    const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    EXPECT_TRUE(write(fifo, {0x1B, 0x69, 0x53}));
    unsigned char received[8] = {};
    EXPECT_EQ(::read(readEnd, received, sizeof received), 3);
    ::close(readEnd);
    EXPECT_EQ(Bytes(received, received + 3), (Bytes{0x1B, 0x69, 0x53}));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

    // No temporary is left behind by any of these.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"dangling.bin", "link.bin", "made.bin", "pipe", "second.bin", "target.bin"}));
    fs::remove_all(dir);
}

TEST(CommonUtil, BytesAndMargins) {
    const unsigned char source[] = {0xFF, 0x80};
    unsigned char target[4] = {0, 0, 0, 0xAA};
    Util::setLeftMargin(source, target, 2, 3, 0, 4);
    EXPECT_EQ(Bytes(target, target + 4), (Bytes{0x1F, 0xF0, 0x00, 0xAA}));
    unsigned char whole[4] = {0, 0, 0, 0};
    Util::setLeftMargin(source, whole, 2, 8, 0, 4);
    EXPECT_EQ(Bytes(whole, whole + 4), (Bytes{0x00, 0xFF, 0x80, 0x00}));
    // Nothing is written at or beyond the end of the line.
    unsigned char narrow[2] = {0, 0};
    Util::setLeftMargin(source, narrow, 2, 3, 1, 2);
    EXPECT_EQ(Bytes(narrow, narrow + 2), (Bytes{0x00, 0x1F}));
    Util::setLeftMargin(source, narrow, 2, 0, 2, 2);
    EXPECT_EQ(Bytes(narrow, narrow + 2), (Bytes{0x00, 0x1F}));
    // A raster line's length: the bits of the source, shifted, over the bytes
    // they reach and the one after, as far as the line goes.
    Bytes line(21);
    for (size_t k = 0; k < line.size(); ++k) line[k] = static_cast<unsigned char>(k * 73 + 0x35);
    for (int shift = 0; shift < 20; ++shift)
        for (int targetBytes : {15, 22, 23, 24, 30}) {
            Bytes placed(size_t(targetBytes), 0xAA), expected(size_t(targetBytes), 0xAA);
            const int start = shift / 8, bits = shift % 8;
            const int last = std::min(start + int(line.size()) - (bits ? 0 : 1), targetBytes - 1);
            for (int p = start; p <= last; ++p) {
                unsigned byte = 0;
                for (int t = 0; t < 8; ++t) {
                    const int k = (p - start) * 8 + t - bits;
                    if (k >= 0 && k < int(line.size()) * 8 && (line[size_t(k / 8)] & (0x80 >> (k % 8))))
                        byte |= 0x80u >> t;
                }
                expected[size_t(p)] = static_cast<unsigned char>(byte);
            }
            Util::setLeftMargin(line.data(), placed.data(), int(line.size()), shift, 0, targetBytes);
            EXPECT_EQ(placed, expected) << shift << " " << targetBytes;
        }

    unsigned char out[3] = {};
    EXPECT_EQ(Util::writeData(source, 2, out), 2);
    EXPECT_EQ(Util::writeData(source, -1, out), 0);
    EXPECT_EQ(Util::writeData(Bytes{7, 8, 9}, out), 3);
    EXPECT_EQ(out[2], 9);
}

TEST(RasterPrintOption, DefaultsAndIndependentCopies) {
    const RasterPrintOption o;
    EXPECT_EQ(o.paper_id, 255);
    EXPECT_EQ(o.half_threshold, 128);
    EXPECT_EQ(o.density, 5);
    EXPECT_TRUE(o.mode9 && o.bidirectional && o.overwrite);
    EXPECT_EQ(o.print_quality, 2);
    EXPECT_EQ(o.check_print_end, 3);
    EXPECT_EQ(o.fy_paper_kind, 2);
    EXPECT_EQ(o.print_end_wait, 3);
    EXPECT_FALSE(o.is_legacy_halftone || o.is_zero_space);
    EXPECT_EQ(o.paper, Paper());
    RasterPrintOption source;
    source.save_file = "a";
    RasterPrintOption copy = source;
    copy.save_file = "b";
    copy.paper.name = "x";
    EXPECT_EQ(source.save_file, "a");
    EXPECT_EQ(source.paper.name, "");
}

TEST(PrintQualitySetting, ModesAndFactors) {
    auto spec = [](int model) {
        PrinterSpec s;
        PrinterSpecBuilder().getPrinterSpec(s, Model(model));
        return s;
    };
    Paper dieCut;
    dieCut.statusLength_mm = 29;
    Paper tape;
    Paper twoColor;
    twoColor.isTwoColor = true;
    RasterPrintOption option;

    // HV-420W: resolution modes with the high-resolution bit only.
    option.print_quality = 4;
    EXPECT_EQ(qorm::PrintQualitySetting(option, spec(18), twoColor).mode, 1);
    qorm::PrintQualitySetting high(option, spec(18), dieCut);
    EXPECT_EQ(high.mode, 3);
    EXPECT_TRUE(high.isEnergyUp());
    EXPECT_EQ(high.magnificationOfPaperImageareaHeightForConvertBitmapToRasterPrnData(), 2.0f);
    option.halftone = 2;
    EXPECT_FALSE(qorm::PrintQualitySetting(option, spec(18), dieCut).isEnergyUp());
    option.halftone = 1;

    option.print_quality = 5;
    qorm::PrintQualitySetting hr(option, spec(18), dieCut);
    EXPECT_EQ(hr.mode, 4);
    EXPECT_EQ(hr.getMagnificationForImageArea(), 1.0f);
    EXPECT_EQ(hr.getMagnificationForMargin(), 2.0f);
    EXPECT_EQ(hr.magnificationOfRasterData(), 1.0f);
    EXPECT_EQ(hr.magnificationOfPaperImageareaHeightForConvertBitmapToRasterPrnData(), 1.0f);

    option.print_quality = 1;
    const qorm::PrintQualitySetting noLow(option, spec(18), dieCut);
    EXPECT_EQ(noLow.mode, 1);
    EXPECT_FALSE(noLow.isHighOrLowResolutionMode());
    EXPECT_EQ(noLow.magnificationOfSpace(), 1.0f);

    // NX-S180TKW also has the low-resolution bit.
    const qorm::PrintQualitySetting low(option, spec(37), tape);
    EXPECT_EQ(low.mode, 2);
    EXPECT_TRUE(low.isHighOrLowResolutionMode());
    EXPECT_EQ(low.magnificationOfRasterData(), 1.0f);
    EXPECT_EQ(low.magnificationOfSpace(), 0.5f);
    EXPECT_EQ(low.magnificationOfBitmapData(), 0.5f);
}

// The printer's own status, template and counter objects, as printers answer them.
TEST(CommonMib, StatusAndTransferObjects) {
    const std::pair<const char*, const char*> table[] = {
        {MIB_LOCATION, "1.3.6.1.2.1.1.6.0"},
        {MIB_MAC, "1.3.6.1.2.1.2.2.1.6.1"},
        {MIB_MODEL, "1.3.6.1.2.1.25.3.2.1.3.1"},
        {MIB_STATUS_REQUEST, "1.3.6.1.4.1.7351.3.3.9.1.6.1.0"},
        {MIB_TEMPLATE_LIST_NUM, "1.3.6.1.4.1.7351.3.3.9.1.6.4.0"},
        {MIB_TEMPLATE_HEADER, "1.3.6.1.4.1.7351.3.3.9.1.6.5.0"},
        {MIB_TRANSFER_STATUS_REQUEST, "1.3.6.1.4.1.7351.3.3.9.1.6.3.0"},
        {MIB_FIRM_VER, "1.3.6.1.2.1.43.15.1.1.6.1.1"},
        {MIB_SERIAL_NO, "1.3.6.1.4.1.7351.2.3.9.4.2.1.5.5.1.0"},
        {MIB_STATUS_READY, "1.3.6.1.4.1.11.2.3.9.1.1.2.15.0"},
        {MIB_CONSOLE_DISPLAY_TEXT, "1.3.6.1.2.1.43.16.5.1.2.1.1"},
        {MIB_INFO_COUNTER, "1.3.6.1.4.1.7351.2.3.9.4.2.1.5.5.10.0"},
        {MIB_HR_PRINTER_STATUS, "1.3.6.1.2.1.25.3.5.1.1.1"},
        {MIB_COVER_OPEN, "1.3.6.1.4.1.11.2.3.9.1.1.2.17.0"},
        {MIB_CASSETE_EMPTY, "1.3.6.1.4.1.11.2.3.9.1.1.2.11.0"},
        {MIB_DIFFERENT_PAPER, "1.3.6.1.4.1.11.2.3.9.1.1.2.9.0"},
        {MIB_TRANSFER_MODE_SUPPORT, "1.3.6.1.4.1.7351.3.3.9.1.6.6.0"},
    };
    for (auto [constant, oid] : table) {
        EXPECT_STREQ(constant, oid);
        // Plain dotted decimal, no trailing dot.
        const std::string text(constant);
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        EXPECT_NE(text.back(), '.') << text;
    }
    EXPECT_EQ(std::string(MIB_tvMultiIFIPv6Address_2).back(), '.');
}
