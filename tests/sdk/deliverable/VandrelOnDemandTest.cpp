// The libraries the SDK opens on first use work when a program that loaded
// the SDK first needs them: each picture codec decodes its picture and the
// XML library reads and writes a property list.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../support/loaded/LoadedLibrary.h"
#include "TVFrameworks/TVCoreBase/TVCoreBase.h"
#include "agent/ZDImageDecoder.h"

namespace {

using loaded_library::mapped;

// One test, in order: the first use is what is being checked.
TEST(VandrelOnDemand, EachLibraryWorksWhenFirstUsed) {
    const struct {
        const char* soname;
        const char* picture;
    } codecs[] = {{"libjpeg.so.62", "halves.jpg"}, {"libtiff.so.6", "rgb_le.tif"}, {"libgif.so.7", "palette.gif"}};
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.picture);
        EXPECT_FALSE(mapped(c.soname));
        std::string picture = NUVEX_FIXTURES_DIR "/image/";
        const auto rgb = zd::decodeImageFileToRGB(picture += c.picture);
        ASSERT_TRUE(rgb);
        EXPECT_GT(rgb->width, 0);
        EXPECT_EQ(rgb->rgb.size(), std::size_t(rgb->width) * rgb->height * 3);
        EXPECT_TRUE(mapped(c.soname));
    }

    EXPECT_FALSE(mapped("libxml2.so.2"));
    std::string name = "vandrel-ondemand-";
    name += std::to_string(::getpid());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / (name += ".plist");
    std::string url = "file://";
    url += file.string();
    const nlohmann::json settings = {{"Name", "HV-2100"}, {"Count", 3}, {"List", {"a", false}}};
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(url.c_str(), settings), 0);
    std::optional<nlohmann::json> back;
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, url.c_str()), 0);
    EXPECT_EQ(*back, settings);
    EXPECT_TRUE(mapped("libxml2.so.2"));
    std::filesystem::remove(file);
}

}  // namespace
