/*
 * Checks the file helpers: splitting paths into name and extension, loading and merging JSON,
 * finding the documents and printer folders, and making and sweeping temporary folders. The folder
 * functions take their places from environment variables, which belong to the whole process, so a
 * test points them at a folder of its own and puts them back at the end. A temporary folder is
 * held by the process that made it until it is released or the process ends, and a sweep may
 * delete it only after that. The sweep tests therefore start and kill real child processes.
 */
#include "files/CNxFile.h"
#include "files/JsonLoader.h"
#include "files/NxFolders.h"
#include "base/TextEncoding.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace ngxcore;

TEST(CNxFile, FileNamesAndExtensions) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
        // With no dot in the file name the whole path comes back, not an empty string; empty means
        // that the name ends in a dot. Callers that test for "no extension" must know both cases.
        const char16_t* ext;
    } cases[] = {
        {u"/a/b/c.txt", u"c.txt", u"txt"},
        {u"c.txt", u"c.txt", u"txt"},
        {u"C:\\x\\c.txt", u"c.txt", u"txt"},
        {u"disk:folder:name", u"name", u"disk:folder:name"},
        {u"/a/b/", u"", u"/a/b/"},
        {u"/a/b/c.tar.gz", u"c.tar.gz", u"gz"},
        {u"/a/.hidden", u".hidden", u"hidden"},
        {u"/a/b/c.", u"c.", u""},
        {u"/a.b/c", u"c", u"/a.b/c"},  // the dot of a folder is not the file's
        {u"/\u5199\u771f/\U0001F600.PNG", u"\U0001F600.PNG", u"PNG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNxFile::SearchFileName(c.path), c.name);
        EXPECT_EQ(CNxFile::GetFileExt(c.path), c.ext);
    }
}

TEST(JsonLoader, ByteOrderMarkCommentsAndMissingFiles) {
    Json::Value plain, marked;
    std::istringstream a("{\"paper\": [1, 2],\n \"name\": \"A4\"}\n");
    // The marked text also has a CRLF line end, so both the byte order mark and the other line end
    // must leave the parsed value unchanged.
    std::istringstream b("\xEF\xBB\xBF{\"paper\": [1, 2],\r\n \"name\": \"A4\"}");
    ASSERT_TRUE(loadJsonStream(a, plain));
    ASSERT_TRUE(loadJsonStream(b, marked));
    EXPECT_EQ(plain, marked);

    // A line comment ends at its line and takes nothing after it along.
    Json::Value commented;
    // The members after the line comment are the point: a comment that ran past its newline would
    // swallow "width" and leave asInt with 0.
    std::istringstream c("{\n // widths in dots\n \"width\": 696,\n \"height\": 271 /* dots */\n}\n");
    ASSERT_TRUE(loadJsonStream(c, commented));
    EXPECT_EQ(commented["width"].asInt(), 696);
    EXPECT_EQ(commented["height"].asInt(), 271);

    std::istringstream broken("{\"a\": ");
    Json::Value v;
    EXPECT_FALSE(loadJsonStream(broken, v));

    // A caller may fill in defaults first: when the file cannot be opened, the value passed in
    // stays as it was.
    Json::Value untouched(42);
    EXPECT_FALSE(loadJsonFile("/nonexistent/printerlist.json", untouched));
    EXPECT_EQ(untouched.asInt(), 42);

    // The process id in the name keeps test programs that run side by side from overwriting each
    // other's file.
    const std::string path =
        (fs::temp_directory_path() / ("ngx_json_" + std::to_string(getpid()) + ".json")).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "\xEF\xBB\xBF{\"models\": {\"HV\": 1}}";
    Json::Value file;
    EXPECT_TRUE(loadJsonFile(path, file));
    EXPECT_EQ(file["models"]["HV"].asInt(), 1);
    fs::remove(path);
}

TEST(JsonLoader, CopyChildValueReplacesAndKeeps) {
    Json::Value dst, src;
    dst["width"] = 10;
    dst["keep"] = "yes";
    src["width"] = 20;
    src["margins"]["left"] = 3;
    // Members of the source win, members found only in the target stay, and new ones are added
    // with what is nested in them.
    copyJsonChildValue(dst, src);
    EXPECT_EQ(dst["width"].asInt(), 20);
    EXPECT_EQ(dst["keep"].asString(), "yes");
    EXPECT_EQ(dst["margins"]["left"].asInt(), 3);

    // Shapes that have no members by name are left alone instead of throwing.
    Json::Value array(Json::arrayValue);
    array.append(1);
    // Tried both ways round, array as source and array as target, because JsonCpp throws when a
    // value that is no object is asked for a member by name.
    copyJsonChildValue(dst, array);
    copyJsonChildValue(array, src);
    EXPECT_EQ(array.size(), 1u);
}

// JsonCpp's operator[] on a non-const object adds a null member for a missing key. The helper must
// not, or merely asking for "length" would change the object and whatever is saved from it.
TEST(JsonLoader, MemberLookupNeverInserts) {
    Json::Value object;
    object["width"] = 10;
    EXPECT_EQ(jsonMember(object, "width").asInt(), 10);
    EXPECT_TRUE(jsonMember(object, "length").isNull());
    EXPECT_EQ(object.size(), 1u);

    // Arrays, numbers and null have no members, and a lookup changes none of them.
    Json::Value array(Json::arrayValue);
    array.append(1);
    for (const Json::Value& v : {array, Json::Value(5), Json::Value()})
        EXPECT_TRUE(jsonMember(v, "width").isNull());
    EXPECT_EQ(array.size(), 1u);
}

class PrinterFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/ngx_docs_XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        root_ = tmpl;
        const char* old = std::getenv("XDG_DOCUMENTS_DIR");
        // The text is copied before setenv, which may invalidate the pointer from getenv. The flag
        // tells a variable that was unset from one that was empty.
        if (old) saved_ = old, hadOld_ = true;
        setenv("XDG_DOCUMENTS_DIR", root_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_)
            setenv("XDG_DOCUMENTS_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(root_);
    }
    std::string root_, saved_;
    bool hadOld_ = false;
};

TEST_F(PrinterFolder, MadeWithParentsAndConfinedToItsFolder) {
    const std::u16string made = makeNxPrinterDirectory(u"HV-2120NWB");
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(root_ + "/NxPrinters/HV-2120NWB"));
    EXPECT_EQ(makeNxPrinterDirectory(u"HV-2120NWB"), made) << "an existing folder is fine";

    // A name must be a single folder name: both kinds of slash are refused, as is the empty name,
    // and two dots are refused even in the middle, as in "x..y".
    for (const char16_t* name : {u"../escape", u"..", u"a/b", u"a\\b", u"", u"x..y"})
        EXPECT_TRUE(makeNxPrinterDirectory(name).empty())
            << std::string(name, name + std::char_traits<char16_t>::length(name));
    // An empty result alone would not show that nothing was made, so the disk is checked as well.
    EXPECT_FALSE(fs::exists(root_ + "/escape"));
    EXPECT_FALSE(fs::exists(root_ + "/NxPrinters/a"));
}

TEST_F(PrinterFolder, DocumentsFolderFromTheDesktopSettings) {
    // The variable set by the fixture would decide the answer, so it is dropped to reach the
    // desktop settings; TearDown puts it back.
    unsetenv("XDG_DOCUMENTS_DIR");
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", root_.c_str(), 1);
    // With this unset the settings are looked for in .config under HOME, which now lies in the
    // test's folder.
    unsetenv("XDG_CONFIG_HOME");

    // No settings file exists yet, so this is the fallback. The second call below must see the new
    // file, so the answer may not be cached.
    EXPECT_EQ(getApplicationDataDirectory(), u8ToU16string((root_ + "/Documents").c_str()));
    fs::create_directories(root_ + "/.config");
    // The wanted entry comes after a comment and a similar key, and its $HOME has to be expanded
    // to the folder set above.
    std::ofstream(root_ + "/.config/user-dirs.dirs") << "# written by the desktop\n"
                                                        "XDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                                                        "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n";
    EXPECT_EQ(getApplicationDataDirectory(), u8ToU16string((root_ + "/Papiere").c_str()));

    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST(TempFolder, ThousandDistinctPrivateFolders) {
    // NGX, 14 digits, 8 digits and six letters or digits, then a slash. Callers rely on that
    // slash, since they append a file name directly to the path.
    const std::regex shape(".*/NGX[0-9]{14}[0-9]{8}[A-Za-z0-9]{6}/");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = CreateTempFolder();
        ASSERT_TRUE(std::regex_match(path, shape)) << path;
        ASSERT_TRUE(seen.insert(path).second) << "reused " << path;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // Only the owner may list or enter the folder, whatever the umask of the process.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_TRUE(fs::is_empty(path));
    }
    // The folders belong to the caller, who removes them.
    for (const std::string& path : seen) {
        // Removal comes before release: once released, the folder counts as abandoned and another
        // process's sweep could take it in between.
        EXPECT_TRUE(fs::remove(path)) << path;
        ReleaseTempFolder(path);
    }
    for (const std::string& path : seen) EXPECT_FALSE(fs::exists(path));
}

// Another editor's start sweeps the temporary folder while this one makes
// its folders: a folder taken between its making and its lock is made anew,
// never reported as none.
TEST(TempFolder, ASweepBesideTheMakingNeverLeavesTheCallerWithoutAFolder) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    char tmpl[] = "/tmp/ngx-sweep-race-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    // Set before the thread starts, so that the sweeper works only in this test's folder and does
    // not read the environment while it changes.
    setenv("TMPDIR", tmpl, 1);
    std::atomic<bool> done{false};
    std::thread sweeper([&] {
        while (!done) RemoveAbandonedTempFolders();
    });
    int none = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string path = CreateTempFolder();
        // Both kinds of failure count: no path at all, and a path whose folder the sweeper has
        // already taken.
        if (path.empty() || !fs::is_directory(path)) ++none;
        if (!path.empty()) {
            fs::remove_all(path);
            ReleaseTempFolder(path);
        }
    }
    done = true;
    // The thread uses the local flag and reads the environment, so it must have ended before
    // TMPDIR changes back and the locals go.
    sweeper.join();
    EXPECT_EQ(none, 0);
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(tmpl);
}

namespace {

// A process that makes a temporary folder (the engine's, or one from an
// mkdtemp pattern), puts a file in it, reports the folder's path and then
// waits to be killed.
struct FolderOwner {
    // -1 means that there is no child to end, either because none was started or because it has
    // already been killed.
    pid_t pid = -1;
    std::string folder;

    // Returns only when the child has reported its path, so the folder and its file exist by then.
    // If the pipe, the fork or the child fails, folder stays empty, which the test checks before
    // going on.
    explicit FolderOwner(const std::string& pattern = {}) {
        int report[2];
        if (pipe(report) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(report[0]);
            // CreateTempFolder ends its path with a slash and MakeHeldFolder does not, so one is
            // added to give both the same form.
            const std::string path = pattern.empty() ? CreateTempFolder() : MakeHeldFolder(pattern) + "/";
            std::ofstream(path + "picture.png") << "unpacked";
            const std::string line = path + "\n";
            if (write(report[1], line.data(), line.size()) < 0) _exit(1);
            // The child must stay alive to keep its hold on the folder; pause returns after a
            // handled signal, hence the loop.
            for (;;) pause();
        }
        // The parent has to close its writing end, or read would never see the end of the pipe if
        // the child died without reporting.
        close(report[1]);
        char buffer[4096];
        ssize_t got;
        while ((got = read(report[0], buffer, sizeof buffer)) > 0) {
            folder.append(buffer, size_t(got));
            // A pipe may deliver the path in pieces, so the newline marks its end. Waiting for the
            // end of the pipe would hang, since the child keeps it open.
            if (folder.back() == '\n') break;
        }
        close(report[0]);
        if (!folder.empty() && folder.back() == '\n') folder.pop_back();
    }
    void kill() {
        // Also guards the system call, for which a pid of -1 means every process that may be
        // signalled.
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        // SIGKILL leaves the child no chance to clean up, and waiting makes sure it has ended
        // before a sweep looks at its folder.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~FolderOwner() { kill(); }
};

}  // namespace

TEST(TempFolder, SweepRemovesOnlyTheFoldersOfEndedProcesses) {
    const char* saved = std::getenv("TMPDIR");
    const std::string savedTmp = saved ? saved : "";
    const fs::path temp = fs::path(::testing::TempDir()) / ("nx-sweep-" + std::to_string(getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);

    const std::string mine = CreateTempFolder();
    std::ofstream(mine + "label.xml") << "<document/>";
    // The children inherit TMPDIR, so they may be started only after it has been set.
    FolderOwner running, killed, killedApp((temp / "org.test.App.XXXXXX").string());
    ASSERT_FALSE(running.folder.empty());
    ASSERT_FALSE(killed.folder.empty());
    ASSERT_FALSE(killedApp.folder.empty());
    killed.kill();
    killedApp.kill();
    const std::string given = CreateTempFolder();
    ReleaseTempFolder(given);  // its owner let it go without removing it

    // Things the sweep must leave alone: other names, a file and a link of
    // the folders' own name form, and what the link points to.
    const fs::path keep = temp / "keep";
    fs::create_directories(keep);
    std::ofstream(keep / "user.csv") << "a,b";
    const std::string stamp = "NGX" "20260101120000" "12345678";
    // Near misses, each wrong in one way: too short, seven characters at the end instead of six,
    // small letters in the prefix, a hyphen in the suffix, a suffix of three, and "Apple." where
    // the prefix is "App.".
    const std::vector<fs::path> others = {temp / "NGX2026", temp / (stamp + "abcdefX"),
                                          temp / ("ngx" + stamp.substr(3) + "abcdef"), temp / (stamp + "abc-ef"),
                                          temp / "org.test.App.abc", temp / "org.test.Apple.abcdef"};
    for (const fs::path& p : others) fs::create_directories(p);
    std::ofstream(temp / (stamp + "file01")) << "a file";
    fs::create_directory_symlink(keep, temp / (stamp + "link01"));

    // The two are the killed child's folder and the released one; the folders of this process and
    // of the running child are still held.
    EXPECT_EQ(RemoveAbandonedTempFolders(), 2);
    EXPECT_TRUE(fs::exists(killedApp.folder)) << "a prefix's folders only when that prefix is asked for";
    EXPECT_EQ(RemoveAbandonedTempFolders("org.test.App."), 1);
    EXPECT_FALSE(fs::exists(killedApp.folder));
    EXPECT_FALSE(fs::exists(killed.folder)) << "a killed process's folder goes, with what it held";
    EXPECT_FALSE(fs::exists(given));
    EXPECT_TRUE(fs::exists(mine + "label.xml")) << "this process's own folder stays";
    EXPECT_TRUE(fs::exists(running.folder + "picture.png")) << "a running process's folder stays";
    EXPECT_TRUE(fs::exists(keep / "user.csv"));
    for (const fs::path& p : others) EXPECT_TRUE(fs::is_directory(p)) << p;
    EXPECT_TRUE(fs::is_regular_file(temp / (stamp + "file01")));
    EXPECT_TRUE(fs::is_symlink(temp / (stamp + "link01")));

    // Once its owner ends, the running one's folder goes at the next sweep.
    running.kill();
    // Exactly one: this process's own folder has been there through all three sweeps and is still
    // held.
    EXPECT_EQ(RemoveAbandonedTempFolders(), 1);
    EXPECT_FALSE(fs::exists(running.folder));
    EXPECT_TRUE(fs::exists(mine));

    fs::remove_all(mine);
    ReleaseTempFolder(mine);
    if (saved) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(temp);
}

TEST(ResourceDir, BundlesBesideTheBinary) {
    const std::string root = GetResourceRootDir();
    // The test program holds the engine code itself, so the root is beside it.
    EXPECT_EQ(fs::path(root), fs::canonical("/proc/self/exe").parent_path() / "resources");
    ASSERT_TRUE(fs::is_directory(root));
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    EXPECT_EQ(fonts, root + "/fonts.bundle");
    EXPECT_EQ(nxd, root + "/nxd.bundle");
    EXPECT_EQ(icu, root + "/icu.bundle");
    // The data bundle is optional and reported as an empty path when it is absent, so callers must
    // test for that before they append a name.
    EXPECT_TRUE(data.empty() || data == root + "/ngxdata.bundle");
}
