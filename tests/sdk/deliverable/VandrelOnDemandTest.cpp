// The libraries the SDK opens on first use work when a program that loaded
// the SDK first needs them: each picture codec decodes its picture and the
// XML library reads and writes a property list.
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TVFrameworks/TVCoreBase/TVCoreBase.h"
#include "agent/ZDImageDecoder.h"

namespace {

bool mapped(const char* soname) {
    struct Search {
        const char* soname;
        bool found = false;
    } search{soname};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (slash && std::strcmp(slash + 1, s->soname) == 0) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

// One test, in order: the first use is what is being checked.
TEST(VandrelOnDemand, EachLibraryWorksWhenFirstUsed) {
    const struct {
        const char* soname;
        const char* picture;
    } codecs[] = {{"libjpeg.so.62", "halves.jpg"}, {"libtiff.so.6", "rgb_le.tif"}, {"libgif.so.7", "palette.gif"}};
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.picture);
        EXPECT_FALSE(mapped(c.soname));
        const auto rgb = zd::decodeImageFileToRGB(std::string(NUVEX_FIXTURES_DIR) + "/image/" + c.picture);
        ASSERT_TRUE(rgb);
        EXPECT_GT(rgb->width, 0);
        EXPECT_EQ(rgb->rgb.size(), std::size_t(rgb->width) * rgb->height * 3);
        EXPECT_TRUE(mapped(c.soname));
    }

    EXPECT_FALSE(mapped("libxml2.so.2"));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vandrel-ondemand-" + std::to_string(::getpid()) + ".plist");
    const std::string url = "file://" + file.string();
    const nlohmann::json settings = {{"Name", "HV-2100"}, {"Count", 3}, {"List", {"a", false}}};
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(url.c_str(), settings), 0);
    std::optional<nlohmann::json> back;
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, url.c_str()), 0);
    EXPECT_EQ(*back, settings);
    EXPECT_TRUE(mapped("libxml2.so.2"));
    std::filesystem::remove(file);
}

}  // namespace
