// The engine opens its XML, package, image and drawing libraries when first
// used: a program that loads the engine maps none of them until it reads or
// writes a label, decodes such a picture or draws, and then each works.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../../support/loaded/LoadedLibrary.h"
#include "NCWNgx.h"
#include "image/ReadImageDataIOS.h"

namespace {

using loaded_library::mapped;

std::string Fixture(const char* name) {
    std::string path = NUVEX_FIXTURES_DIR "/image/";
    return path += name;
}

std::filesystem::path FreshFolder(const char* stem) {
    std::string name = stem;
    name += std::to_string(::getpid());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

const struct Codec {
    const char* soname;
    const char* picture;
} kCodecs[] = {
    {"libjpeg.so.62", "halves.jpg"},
    {"libtiff.so.6", "rgb_le.tif"},
    {"libgif.so.7", "palette.gif"},
};

// One test, in order: the first use is what is being checked.
TEST(EngineOnDemandLibraries, NoneIsMappedUntilUsedAndEachWorksThen) {
    for (const char* soname :
         {"libxml2.so.2", "libminizip.so.1", "libtiff.so.6", "libjpeg.so.62", "libgif.so.7", "libcairo.so.2"})
        EXPECT_FALSE(mapped(soname)) << soname << " is mapped before the engine used it";

    for (const Codec& c : kCodecs) {
        SCOPED_TRACE(c.picture);
        const ngxcore::ByteArray bmp = ngxcore::ReadImageDataIOS(Fixture(c.picture));
        ASSERT_TRUE(bmp);
        EXPECT_TRUE(mapped(c.soname));
    }

    NCWNgx::initializeNGX(1033, "Nuvex Test");
    const std::filesystem::path folder = FreshFolder("ngx-ondemand-");
    {
        NCWNgx saved{NCWPrinter(NCWPrinter::HV_620W)};
        ASSERT_EQ(saved.save(folder / "label.ngx"), NCWError::NoError);
    }
    NCWNgx opened;
    EXPECT_EQ(opened.open(folder / "label.ngx"), NCWError::NoError);
    EXPECT_EQ(opened.currentPrinter(), NCWPrinter(NCWPrinter::HV_620W));
    EXPECT_TRUE(mapped("libxml2.so.2"));
    EXPECT_TRUE(mapped("libminizip.so.1"));

    const std::optional<NCWRasterImage> thumbnail = opened.getThumbnailImageWidth(120);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 120);
    EXPECT_GT(thumbnail->height, 0);
    EXPECT_TRUE(mapped("libcairo.so.2"));
    std::filesystem::remove_all(folder);
}

// In a process the test below starts with the codec libraries unable to
// load: each of their formats fails to decode, PNG still decodes, and the
// process ends before any test runs.
const int kWithoutCodecs = [] {
    if (!std::getenv("NGX_ONDEMAND_BROKEN")) return 0;
    int wrong = 0;
    for (const Codec& c : kCodecs)
        if (ngxcore::ReadImageDataIOS(Fixture(c.picture))) ++wrong;
    if (!ngxcore::ReadImageDataIOS(Fixture("photo.png"))) ++wrong;
    std::fprintf(stderr, "decoded wrongly: %d\n", wrong);
    std::_Exit(wrong == 0 ? 0 : 1);
}();

TEST(EngineOnDemandLibraries, ACodecThatDoesNotLoadIsReportedAndNothingCrashes) {
    // A file of each codec's name that is no library comes first in the
    // search, so opening it fails as a missing one does.
    const std::filesystem::path folder = FreshFolder("ngx-broken-");
    for (const Codec& c : kCodecs) std::ofstream(folder / c.soname) << "not a library";
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string command = "NGX_ONDEMAND_BROKEN=1 LD_LIBRARY_PATH='";
    command += folder.string();
    command += "' '";
    command += self;
    command += "' 2>&1";
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("decoded wrongly: 0"), std::string::npos) << out;
    for (const Codec& c : kCodecs)
        EXPECT_NE(out.find(std::string(c.soname) + " cannot be loaded"), std::string::npos) << c.soname << "\n" << out;
}

}  // namespace
