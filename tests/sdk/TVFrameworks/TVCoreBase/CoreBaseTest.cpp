/*
 * Tests the file, dictionary, array, property list and settings helpers against real files and
 * environment variables. The CoreBase fixture gives each test an empty folder of its own and
 * removes it afterwards, so tests neither see each other's files nor leave any behind. Property
 * lists are checked by writing and reading back and also by looking at the file itself, since a
 * round trip alone would hide a mistake made the same way on both sides. Environment variables
 * belong to the whole process, so the tests that set them also unset them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CommaLocale.h"
#include "SDKInterface/QSISettings.h"
#include "SdkTestSettings.h"
#include "TVFrameworks/TVCoreBase/TVCoreBase.h"

namespace fs = std::filesystem;

class CoreBase : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char t[] = "/tmp/nuvex-corebase-XXXXXX";
        ASSERT_TRUE(mkdtemp(t));
        dir = t;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Joins the text without percent-encoding. A name with a space has to be spelled by hand, as
    // in FileTests with a%20b.
    std::string url(const fs::path& p) { return "file://" + p.string(); }
};

TEST_F(CoreBase, FileTests) {
    std::string missing = url(dir / "missing");
    // The return values do not share one meaning. For removal and chmod 0 is success, and removing
    // what is absent counts as success, while for the existence test 0 means no.
    EXPECT_EQ(TVFileUtilityRemoveFile(missing.c_str()), 0);
    EXPECT_EQ(TVFileUtilityChmod(missing.c_str()), 1);
    EXPECT_EQ(TVFileUtilityChmod(nullptr), 0);
    EXPECT_EQ(TVFileUtilityPermissionFile(missing.c_str()), 0);
    EXPECT_EQ(TVFileUtilityIsExist(missing.c_str()), 0);
    std::ofstream(dir / "a b") << "x";
    std::string spaced = "file://" + dir.string() + "/a%20b";
    EXPECT_EQ(TVFileUtilityIsExist(spaced.c_str()), 1);
    EXPECT_EQ(TVFileUtilityChmod(spaced.c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "a b").c_str(), &st), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions: read, write and
    // execute for owner and group, read and execute for others.
    EXPECT_EQ(st.st_mode & 0777, 0775u);
    char* path = TVFileUtilityConvertURLToPath(spaced.c_str());
    ASSERT_TRUE(path);
    EXPECT_EQ(std::string(path), (dir / "a b").string());
    // The converted path belongs to the caller and is released with free, not delete.
    std::free(path);
    // 1101 characters in all: a path this long yields null rather than a shortened path that could
    // name another file.
    std::string tooLong = "/" + std::string(1100, 'x');
    EXPECT_FALSE(TVFileUtilityConvertURLToPath(tooLong.c_str()));
    fs::create_directories(dir / "sub/deeper");
    EXPECT_EQ(TVFileUtilityRemoveFile(url(dir / "sub").c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "sub"));
    EXPECT_EQ(getCarbonDomainToDomainMask(-32767), 0);
    EXPECT_EQ(getCarbonDomainToDomainMask(-32763), 1);
    EXPECT_FALSE(TVFileUtilityCreateURLRelativeToLibraryPreferences(-32764, "x", false));
    EXPECT_FALSE(
        TVFileUtilityCreateURLRelativeToLibraryPreferences(-32763, std::string(1100, 'n').c_str(), false));
}

TEST_F(CoreBase, PrinterDescriptionLookup) {
    // Makes the temporary folder the place where printer descriptions are looked up. The files
    // hold only an x, because these lookups go by file name.
    sdktest::SettingsGuard guard([&](QSISettings& s) { s.ppdFolder = dir.string(); });
    fs::create_directories(dir / "tavimo");
    fs::create_directories(dir / "a");
    std::ofstream(dir / "tavimo/HV-2100.ppd.gz") << "x";
    std::ofstream(dir / "a/HV-2100-custom.ppd.gz") << "x";
    auto found = CreatePathToPPDFile("HV-2100");
    ASSERT_TRUE(found);
    // A plain substring test: both match, and the first in the listing is taken.
    EXPECT_EQ(*found, (dir / "a/HV-2100-custom.ppd.gz").string());
    // An empty entry in the list is passed over, and one model found is enough. The PPD name below
    // must match in full: without .gz it is not found, although a model name may be just part of a
    // file name.
    EXPECT_TRUE(isPrtDrvInstalledWithModelName({std::nullopt, std::string("HV-2100")}));
    EXPECT_FALSE(isPrtDrvInstalledWithModelName({std::string("NX-R230BT")}));
    EXPECT_TRUE(isPrtDrvInstalledWithPPDName({std::string("HV-2100.ppd.gz")}));
    EXPECT_FALSE(isPrtDrvInstalledWithPPDName({std::string("HV-2100.ppd")}));
    EXPECT_EQ(TVFileUtilityCreateURLRelativeToLibraryPrintersPPDs("a/b", false),
              "file://" + (dir / "a/b").string());
}

TEST_F(CoreBase, DictionariesAndArrays) {
    nlohmann::json d = nlohmann::json::object();
    // Add leaves an existing key alone, so "old" survives; Set replaces it.
    TVCFDictionaryUtilityAddCStringValue(&d, "k", "old");
    TVCFDictionaryUtilityAddCStringValue(&d, "k", "new");
    EXPECT_EQ(d["k"], "old");
    TVCFDictionaryUtilitySetCStringValue(&d, "k", "new");
    EXPECT_EQ(d["k"], "new");
    // The number is stored as a signed 32-bit value: 0xFFFFFFFF lies in the dictionary as -1 and
    // becomes 4294967295 again only through the unsigned getter. Code that reads the JSON directly
    // sees the negative number.
    TVCFDictionaryUtilitySetUInt32Value(&d, "n", 0xFFFFFFFFu);
    EXPECT_EQ(d["n"], -1);
    EXPECT_EQ(TVCFDictionaryUtilityGetUInt32Value(&d, "n"), 0xFFFFFFFFu);
    // Any non-zero input counts as true, so 7 is read back as 1.
    TVCFDictionaryUtilitySetBooleanValue(&d, "b", 7);
    EXPECT_EQ(TVCFDictionaryUtilityGetBooleanAsUInt32Value(&d, "b"), 1u);
    EXPECT_EQ(TVCFDictionaryUtilityGetIntValue(&d, "absent"), 0);
    EXPECT_FALSE(TVCFDictionaryUtilityGetValue(nullptr, "k"));
    EXPECT_EQ(TVCFDictionaryUtilitySetValuesInDict(&d, nullptr), 1);
    const nlohmann::json more = {{"k", "newer"}, {"m", 2}};
    EXPECT_EQ(TVCFDictionaryUtilitySetValuesInDict(&d, &more), 0);
    EXPECT_EQ(d["k"], "newer");
    EXPECT_EQ(d["m"], 2);
    nlohmann::json a = nlohmann::json::array();
    // The array behaves like a set: the second "x" is dropped, while "X" differs by case and
    // stays, which makes two entries.
    TVCFArrayUtilitySetCStringValue(&a, "x");
    TVCFArrayUtilitySetCStringValue(&a, "x");
    TVCFArrayUtilitySetCStringValue(&a, "X");
    EXPECT_EQ(a.size(), 2u);
    TVCFArrayUtilityRemoveCFStringValue(&a, std::string("x"));
    EXPECT_EQ(a, nlohmann::json::array({"X"}));
    EXPECT_EQ(TVCFBundleUtilityCreateLocalizedString("Print"), "Print");
    EXPECT_FALSE(TVCFBundleUtilityCreateLocalizedString(nullptr));
}

TEST_F(CoreBase, PropertyListsRoundTripAndPassXmllint) {
    nlohmann::json d = nlohmann::json::object();
    // The characters <, & and > have to be escaped in XML, so this name tests both the writer and
    // the reader.
    TVCFDictionaryUtilitySetCStringValue(&d, "Name", "HV-2100 <&>");
    TVCFDictionaryUtilitySetUInt32Value(&d, "Count", 3);
    TVCFDictionaryUtilitySetBooleanValue(&d, "On", 1);
    TVCFDictionaryUtilitySetBytesValue(&d, "Bytes", "abcd");
    d["List"] = nlohmann::json::array({"a", 1.5, false});
    std::string target = url(dir / "settings.plist");
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(target.c_str(), d), 0);
    std::string lint = "xmllint --noout " + (dir / "settings.plist").string() + " 2>&1";
    // The result is 0 only if xmllint ran and accepted the file, so the test needs that tool on
    // the machine.
    EXPECT_EQ(std::system(lint.c_str()), 0);
    std::optional<nlohmann::json> back;
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, target.c_str()), 0);
    EXPECT_EQ(*back, d);

    // Well-formed XML, but the key has no value after it; the reader must refuse it.
    std::ofstream(dir / "bad.plist") << "<plist><dict><key>a</key></dict></plist>";
    EXPECT_EQ(TVCFPropertyListUtilityCopyFromURL(back, url(dir / "bad.plist").c_str()), 1);
    EXPECT_EQ(TVCFPropertyListUtilityCopyFromURL(back, nullptr), 1);
    EXPECT_EQ(TVCFPropertyListUtilityWriteToURL(url(dir / "no/such/folder.plist").c_str(), d), 1);
}

// A list written again while the disk fills up, or while another process
// writes the same list: the old list stays whole and the failure is told.
TEST_F(CoreBase, AFailedPropertyListWriteKeepsTheOldList) {
    const std::string target = url(dir / "printers.plist");
    nlohmann::json old = nlohmann::json::object();
    TVCFDictionaryUtilitySetCStringValue(&old, "Name", "HV-2100");
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(target.c_str(), old), 0);
    nlohmann::json bigger = old;
    bigger["List"] = nlohmann::json::array();
    // The 50 strings alone come to 890 characters, well over the 256-byte limit set below, while
    // the old list has to stay readable throughout.
    for (int i = 0; i < 50; ++i) bigger["List"].push_back("NX-R230BT shelf " + std::to_string(i));

    // The disk is full once a file holds 256 bytes: the new list does not fit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without this, crossing the limit would kill the child with SIGXFSZ. Ignored, the signal
        // turns into a failed write, which the function can report. The limit is set in a child
        // because it would otherwise hold for every later test in this process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Passes the function's result on as the exit status. _exit skips the exit handlers and
        // stream buffers inherited from the parent, which would otherwise run or be flushed twice.
        _exit(TVCFPropertyListUtilityWriteToURL(target.c_str(), bigger));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "a write the disk cut short reported success";
    std::optional<nlohmann::json> back;
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, target.c_str()), 0) << "the list was torn";
    EXPECT_EQ(*back, old);

    // Another writer of the same list has its file under way beside it.
    std::ofstream(dir / "printers.plist.tmp") << "theirs";
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(target.c_str(), bigger), 0);
    std::ifstream theirs(dir / "printers.plist.tmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, target.c_str()), 0);
    EXPECT_EQ(*back, bigger);
    // The two files are the list and the other writer's printers.plist.tmp. The count also catches
    // anything left by the write that failed in the child.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2) << "no temporary file is left";
}

// The editor runs in the user's locale; with a decimal comma a property list's
// reals and the settings read from the environment still use a point.
TEST_F(CoreBase, NumbersKeepTheirPointUnderACommaLocale) {
    test_locale::CommaLocale comma;
    if (!comma.Ready()) GTEST_SKIP() << "no locale with a decimal comma could be made";

    nlohmann::json d = nlohmann::json::object();
    d["Ratio"] = 0.25;
    std::string target = url(dir / "ratio.plist");
    ASSERT_EQ(TVCFPropertyListUtilityWriteToURL(target.c_str(), d), 0);
    std::ifstream in(dir / "ratio.plist");
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks at the text itself, since a writer and a reader that both used a comma would still
    // agree with each other.
    EXPECT_NE(written.find("<real>0.25</real>"), std::string::npos) << written;
    std::optional<nlohmann::json> back;
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, target.c_str()), 0);
    EXPECT_EQ(*back, d);

    // Written by hand with a point, this tests the reader without the writer.
    std::ofstream(dir / "point.plist") << "<plist><dict><key>r</key><real>1.5</real></dict></plist>";
    ASSERT_EQ(TVCFPropertyListUtilityCopyFromURL(back, url(dir / "point.plist").c_str()), 0);
    EXPECT_EQ((*back)["r"], 1.5);

    setenv("NUVEX_SDK_SNMP_SEND_WAIT", "0.5", 1);
    EXPECT_EQ(QSISettings::fromEnvironment().snmpSendWait, 0.5);
    unsetenv("NUVEX_SDK_SNMP_SEND_WAIT");
}

// A port the environment names that no port can be keeps the default, rather
// than wrapping round to another port of the printer.
TEST(Settings, PortsOutOfRangeFromTheEnvironmentKeepTheirDefault) {
    // 65535 is the largest 16-bit port. Cut down to 16 bits, 70000 would become 4464 and 65536
    // would become 0; both must give the default instead.
    const struct {
        const char* text;
        std::uint16_t port;
    } cases[] = {{"9101", 9101},   {"65535", 65535}, {"70000", 9100}, {"65536", 9100},
                 {"9100.5", 9100}, {"-1", 9100},     {"1e9", 9100},   {"inf", 9100}};
    for (const auto& c : cases) {
        setenv("NUVEX_SDK_TCP_PORT", c.text, 1);
        setenv("NUVEX_SDK_SNMP_PORT", c.text, 1);
        const QSISettings s = QSISettings::fromEnvironment();
        EXPECT_EQ(s.tcpPort, c.port) << c.text;
        // In the table 9100 stands for "default", which is 161 for SNMP, so no row can use 9100 as
        // an accepted port. This line is also what catches a truncated "9100.5": the result 9100
        // would look right for TCP but not for SNMP.
        EXPECT_EQ(s.snmpPort, c.port == 9100 ? 161 : c.port) << c.text;
    }
    unsetenv("NUVEX_SDK_TCP_PORT");
    unsetenv("NUVEX_SDK_SNMP_PORT");
}
