// Localised engine strings: choice of the language folder and lookup by id.
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "files/NxFolders.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ngxcore;
namespace fs = std::filesystem;

namespace {
struct DataFolder {
    fs::path path;
    explicit DataFolder(std::initializer_list<const char*> languages) {
        char tmpl[] = "/tmp/nuvex-strings-XXXXXX";
        path = mkdtemp(tmpl);
        for (const char* l : languages) fs::create_directory(path / l);
    }
    ~DataFolder() { fs::remove_all(path); }
};
}  // namespace

TEST(NgxLocalRes, LanguageFolderFollowsTheLocaleCandidates) {
    struct Case {
        uint32_t lcid;
        std::initializer_list<const char*> folders;
        const char* expected;
    } cases[] = {
        {2052, {"zh-Hans", "zh-Hant", "en"}, "zh-Hans"},  // zh_Hans_CN
        {2052, {"en"}, "en"},
        {1041, {"ja", "en"}, "ja"},
        {1033, {"en-US", "en"}, "en-US"},
        {3082, {"es", "en"}, "es"},
        {0xFFFF, {"ja"}, "en"},  // unknown to ICU: "en" even when absent
    };
    for (const auto& c : cases) {
        DataFolder data(c.folders);
        EXPECT_EQ(NgxLocalRes::GetLocalizePath(c.lcid, data.path.string()),
                  data.path.string() + "/" + c.expected)
            << c.lcid;
    }
}

TEST(NgxLocalRes, UnreadableFolderLoadsNothing) {
    NgxLocalRes res;
    EXPECT_EQ(NgxLocalRes::GetLocalizePath(1033, "/nonexistent/nuvex"), "");
    EXPECT_FALSE(res.init(1033, "/nonexistent/nuvex"));
    EXPECT_EQ(res.folder(), "");
    EXPECT_EQ(res.LoadString(5952), "");
}

TEST(NgxLocalRes, LookupByIdAndEmptyFiles) {
    DataFolder data({"en"});
    std::ofstream(data.path / "en/strings.json")
        << "// comments are accepted\n"
           "{\"IDS_LAYOUTPAGE_NAME\": \"Page %d\", \"IDS_BCD_INVALID\": \"\","
           " \"IDS_DT_WEEK1\": 7, \"NOT_AN_ID\": \"x\"}";
    NgxLocalRes res;
    ASSERT_TRUE(res.init(1033, data.path.string()));
    EXPECT_EQ(res.LoadString(5952), "Page %d");
    EXPECT_EQ(res.LoadString(15842), "");
    EXPECT_EQ(res.LoadString(18791), "") << "a member that is not a string counts as missing";
    EXPECT_EQ(res.LoadString(18792), "");
    EXPECT_EQ(res.LoadString(1), "");

    std::ofstream(data.path / "en/strings.json", std::ios::trunc).flush();
    NgxLocalRes empty;
    EXPECT_FALSE(empty.init(1033, data.path.string()));
    std::istringstream none("");
    EXPECT_FALSE(empty.initStringResource(none));
}

TEST(NgxLocalRes, ShippedEnglishTableHasATextForEveryId) {
    EXPECT_EQ(NgxLocalRes::m_strings.size(), 89u);
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    Ngx::m_LangID = 1033;
    ASSERT_TRUE(Ngx::InitStringResource(data)) << data;
    ASSERT_NE(g_NgxLocalRes, nullptr);
    for (const auto& [id, name] : NgxLocalRes::m_strings) {
        EXPECT_EQ(name.rfind("IDS_", 0), 0u) << name;
        EXPECT_FALSE(g_NgxLocalRes->LoadString(id).empty()) << name;
    }
    EXPECT_EQ(g_NgxLocalRes->LoadString(18717), "YYYY/MM/DD\n%Y/%m/%d");
}
