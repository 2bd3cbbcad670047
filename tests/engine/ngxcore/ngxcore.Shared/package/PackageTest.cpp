// The .ngx package: layout, round trip through outside tools, and refusal of
// hostile archives.
#include "document/Ngx.h"
#include "package/NgxCtrl.h"
#include "package/PackageZip.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace ngxcore;
namespace fs = std::filesystem;

// Two processes saving one label: the writer's own calls, seen from inside.
// A save may be held up between making its temporary file and locking it
// (another process's sweep then finds it unlocked), and every rename is
// checked to move the very file that was synced last.
namespace {
namespace race {
std::atomic<bool> armed{false};
std::atomic<int> lockDelayMicroseconds{0};
ino_t syncedInode = 0;
dev_t syncedDevice = 0;
std::atomic<int> renamedOtherThanSynced{0};
// A file system that cannot make a file without a name (a FAT stick, a
// network share).
std::atomic<bool> noUnnamedFiles{false};
// A file system that keeps no locks: every lock is refused with this error.
std::atomic<int> lockError{0};

template <class F>
F* Next(const char* name) {
    return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}
}  // namespace race
}  // namespace

extern "C" int flock(int fd, int operation) noexcept {
    static auto* next = race::Next<int(int, int)>("flock");
    if (const int error = race::lockError) {
        errno = error;
        return -1;
    }
    // Only the writer's blocking lock waits; the sweep's tries do not.
    if (race::armed && operation == LOCK_EX && race::lockDelayMicroseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(race::lockDelayMicroseconds));
    return next(fd, operation);
}

extern "C" int open(const char* file, int flags, ...) {
    static auto* next = race::Next<int(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (race::noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next(file, flags, mode);
}

extern "C" int fsync(int fd) {
    static auto* next = race::Next<int(int)>("fsync");
    struct stat st;
    if (race::armed && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        race::syncedInode = st.st_ino;
        race::syncedDevice = st.st_dev;
    }
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* next = race::Next<int(const char*, const char*)>("rename");
    struct stat st;
    if (race::armed && (lstat(from, &st) != 0 || st.st_ino != race::syncedInode || st.st_dev != race::syncedDevice))
        ++race::renamedOtherThanSynced;
    return next(from, to);
}

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct ScratchDir {
    fs::path path;
    explicit ScratchDir(const fs::path& under = "/tmp") {
        std::string tmpl = (under / "nuvex-package-test-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~ScratchDir() { fs::remove_all(path); }
};

// Writes a small label with one embedded object file and returns the package path.
std::string SaveSample(const fs::path& dir, const std::string& name, _SUMMINFO& summ) {
    CNgxCtrl ctrl(nullptr, CNgxCtrl::kFlagsSave);
    EXPECT_TRUE(ctrl.InitXMLPaser(0));
    xmlNodePtr root = ctrl.CreateXML("document");
    ctrl.SetSummInfo(summ);
    xmlNodePtr body = ctrl.CreateBodyNode();
    xmlNodePtr objects = ctrl.CreateNode("objects", body);
    xmlNodePtr text = ctrl.CreateNode("text:textObj", objects);
    ctrl.SetAttributeString("name", std::u16string(u"Grüße & <tags>"), text);
    ctrl.CreateNodeData("text:string", std::u16string(u"line1\nline2 \\ end"), text, nullptr, true);
    ctrl.CreateNode("table:cells", objects);
    EXPECT_NE(root, nullptr);

    const std::string objectFile = ctrl.GetCurrentTempFolder() + "Object0";
    std::ofstream(objectFile, std::ios::binary) << "\x89PNG fake image bytes";
    ctrl.AddObjectFile(objectFile);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(ctrl.Save(path));
    return path;
}

}  // namespace

TEST(Package, SavedPackageHasTheLayoutOutsideToolsExpect) {
    ScratchDir dir;
    Ngx::m_ApplicationName = u"Nuvex Editor";
    _SUMMINFO summ;
    summ.strTitle = u"Shelf label";
    summ.strRevision = u"7";
    summ.timeEditStart = static_cast<int64_t>(time(nullptr)) - 179;
    summ.strEditTime = u"10";
    const std::string path = SaveSample(dir.path, "sample.ngx", summ);

    EXPECT_EQ(Shell("unzip -Z1 '" + path + "'"), "label.xml\nObject0\nprop.xml\n");
    EXPECT_EQ(Shell("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                    "print(z.testzip(), [(i.compress_type, i.date_time) for i in z.infolist()][0])\" '" +
                    path + "'"),
              "None (8, (1980, 1, 0, 0, 0, 0))\n");
    // Nothing but the package is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);

    Shell("cd '" + dir.path.string() + "' && unzip -q sample.ngx -d x");
    EXPECT_EQ(std::system(("xmllint --noout '" + (dir.path / "x/label.xml").string() + "' '" +
                           (dir.path / "x/prop.xml").string() + "'")
                              .c_str()),
              0);
    const std::string label = ReadFile(dir.path / "x/label.xml");
    EXPECT_NE(label.find("<nx:document xmlns:nx=\"http://nuvex.example/nuvex/2007/ngx/main\""),
              std::string::npos);
    EXPECT_NE(label.find("version=\"1.5\" generator=\"Nuvex Editor\""), std::string::npos);
    EXPECT_NE(label.find("<table:cells></table:cells>"), std::string::npos) << "no empty-element tags";
    const std::string prop = ReadFile(dir.path / "x/prop.xml");
    EXPECT_NE(prop.find("<dc:title>Shelf label</dc:title>"), std::string::npos);
    EXPECT_NE(prop.find("<meta:revision>8</meta:revision>"), std::string::npos);
    EXPECT_NE(prop.find("<meta:editTime>12</meta:editTime>"), std::string::npos);
    EXPECT_NE(prop.find("Z</dcterms:modified>"), std::string::npos);
    EXPECT_NE(prop.find("<meta:security></meta:security>"), std::string::npos);

    // Load it back, read the values, write it again: label.xml stays the same.
    CNgxCtrl in(nullptr, CNgxCtrl::LoadFlags(0));
    ASSERT_TRUE(in.InitXMLPaser(0));
    ASSERT_TRUE(in.Load(path));
    EXPECT_DOUBLE_EQ(in.GetNgxVersion(), 1.5);
    EXPECT_EQ(in.m_strGenerator, u"Nuvex Editor");
    _SUMMINFO back;
    in.GetSummInfo(back);
    EXPECT_EQ(back.strTitle, u"Shelf label");
    EXPECT_EQ(back.strRevision, u"8");
    xmlNodePtr body = in.GetBodyNode();
    ASSERT_NE(body, nullptr);
    xmlNodePtr text = in.GetNode("text:textObj", in.GetNode("objects", body));
    EXPECT_EQ(in.GetAttributeString("name", text), u"Grüße & <tags>");
    std::u16string s;
    EXPECT_TRUE(in.GetNodeData("text:string", text, s, 0, true));
    EXPECT_EQ(s, u"line1\nline2 \\ end");
    EXPECT_TRUE(fs::exists(in.GetCurrentTempFolder() + "Object0"));

    uint32_t length = 0;
    char* again = in.SaveBuffer(&length);
    ASSERT_NE(again, nullptr);
    std::ofstream(dir.path / "again.xml", std::ios::binary).write(again, length);
    free(again);
    const std::string c14n =
        "python3 -c \"import sys,xml.etree.ElementTree as E; "
        "print(E.canonicalize(from_file=sys.argv[1]))\" ";
    EXPECT_EQ(Shell(c14n + "'" + (dir.path / "x/label.xml").string() + "'"),
              Shell(c14n + "'" + (dir.path / "again.xml").string() + "'"));
}

TEST(Package, HostileArchivesAreRefusedWithoutWritingOutside) {
    ScratchDir dir;
    ASSERT_EQ(
        std::system(
            ("python3 '" NUVEX_TEST_SOURCE_DIR "/make_hostile_zips.py' '" + dir.path.string() + "'").c_str()),
        0);
    std::remove("/tmp/nuvex-absolute-escape.txt");
    for (const char* name : {"dotdot.ngx", "absolute.ngx", "subfolder.ngx", "nolabel.ngx", "badxml.ngx",
                             "empty.ngx", "badcrc.ngx", "liar.ngx"}) {
        CNgxCtrl ctrl(nullptr, CNgxCtrl::LoadFlags(0));
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        const fs::path temp = ctrl.GetCurrentTempFolder();
        EXPECT_FALSE(ctrl.Load((dir.path / name).string())) << name;
        EXPECT_FALSE(fs::exists(temp.parent_path().parent_path() / "escaped.txt")) << name;
        if (fs::exists(temp / "Object0")) {
            EXPECT_LE(fs::file_size(temp / "Object0"), 100u) << name;
        }
    }
    EXPECT_FALSE(fs::exists("/tmp/nuvex-absolute-escape.txt"));
    EXPECT_FALSE(fs::exists(dir.path.parent_path() / "escaped.txt"));

    // Honest headers, but beyond what the reader accepts.
    std::list<std::string> names;
    const fs::path out = dir.path / "out";
    fs::create_directory(out);
    PackageZipLimits small;
    small.maxTotalSize = 1 << 20;
    EXPECT_FALSE(ExtractPackageZip((dir.path / "bomb.ngx").string(), names, out.string() + "/", small));
    EXPECT_TRUE(ExtractPackageZip((dir.path / "bomb.ngx").string(), names, out.string() + "/"));
    EXPECT_EQ(names, (std::list<std::string>{"label.xml", "Object0"}));
}

std::vector<std::string> PackageFolderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// A label saved in a folder of its own, its bytes kept, and a new document
// to save over it with one object file of the given name in its folder.
struct SaveOverASavedLabel {
    explicit SaveOverASavedLabel(const char* objectName) {
        _SUMMINFO summ;
        path = SaveSample(dir.path, "doc.ngx", summ);
        before = ReadFile(path);
        if (before.empty() || !ctrl.InitXMLPaser(0)) return;
        ctrl.CreateXML("document");
        ctrl.CreateBodyNode();
        objectFile = ctrl.GetCurrentTempFolder() + objectName;
        ready = true;
    }
    void ExpectTheSaveFailsAndKeepsTheLabel() {
        EXPECT_FALSE(ctrl.Save(path));
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(PackageFolderNames(dir.path), std::vector<std::string>{"doc.ngx"}) << "no temporary left";
    }

    ScratchDir dir;
    CNgxCtrl ctrl{nullptr, 0};
    std::string path, before, objectFile;
    bool ready = false;
};

}  // namespace

// Every file the package names belongs to the document: one that is gone or is
// no file fails the save, and the package saved before stays byte for byte.
TEST(Package, EntryThatCannotBeReadFailsTheSaveAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& objectFile);
    };
    const Case cases[] = {
        {"vanished", [](const std::string& f) { fs::remove(f); }},
        {"a folder in its place",
         [](const std::string& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveOverASavedLabel s("Object0.png");
        ASSERT_TRUE(s.ready);
        std::ofstream(s.objectFile, std::ios::binary) << "picture bytes";
        s.ctrl.AddObjectFile(s.objectFile);
        c.spoil(s.objectFile);
        s.ExpectTheSaveFailsAndKeepsTheLabel();
    }
}

// A picture that inflates past what the reader unpacks (a fine scan kept at
// its pixels) was written and the save reported success: the label never
// opened again. Such a save fails and the label's file stays as it was.
TEST(Package, APackageTheReaderWouldRefuseIsNeverWritten) {
    SaveOverASavedLabel s("Object0.tiff");
    ASSERT_TRUE(s.ready);
    std::ofstream(s.objectFile, std::ios::binary).put('\0');
    fs::resize_file(s.objectFile, PackageZipLimits{}.maxEntrySize + 1);  // sparse: no disk, no time
    s.ctrl.AddObjectFile(s.objectFile);
    s.ExpectTheSaveFailsAndKeepsTheLabel();
}

// A label reached through a symbolic link is saved into the file the link
// names, written beside that file; the link stays the same link.
TEST(Package, SaveThroughALinkWritesTheFileItNamesAndKeepsTheLink) {
    struct Case {
        const char* what;
        const char* target;  // as the link holds it, under the scratch folder's "links"
        const char* file;    // the file it leads to, under the scratch folder
        const char* via;     // a second link between them, or none
    };
    const Case cases[] = {
        {"a link beside its file", "label.ngx", "links/label.ngx", nullptr},
        {"a link into another folder", "../labels/label.ngx", "labels/label.ngx", nullptr},
        {"a link to a link", "hop.ngx", "labels/label.ngx", "../labels/label.ngx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        fs::create_directories(dir.path / "links");
        fs::create_directories(dir.path / "labels");
        _SUMMINFO summ;
        const fs::path file = dir.path / c.file;
        fs::rename(SaveSample(dir.path, "first.ngx", summ), file);
        fs::permissions(file, fs::perms(0640));
        const std::string before = ReadFile(file);
        const fs::path link = dir.path / "links" / "shown.ngx";
        fs::create_symlink(c.target, link);
        if (c.via) fs::create_symlink(c.via, dir.path / "links" / "hop.ngx");

        CNgxCtrl ctrl(nullptr, 0);
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        ctrl.CreateXML("document");
        ctrl.CreateBodyNode();
        ASSERT_TRUE(ctrl.Save(link.string()));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path(c.target));
        const std::string after = ReadFile(file);
        EXPECT_NE(after, before) << "the linked file was not written";
        EXPECT_EQ(Shell("unzip -Z1 '" + file.string() + "'"), "label.xml\nprop.xml\n");
        struct stat st;
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
        // Nothing is left in either folder but the files and links.
        std::vector<std::string> links{"shown.ngx"}, labels;
        if (c.via) links.push_back("hop.ngx");
        (std::string(c.file).rfind("links/", 0) == 0 ? links : labels).push_back("label.ngx");
        std::sort(links.begin(), links.end());
        EXPECT_EQ(PackageFolderNames(dir.path / "links"), links);
        EXPECT_EQ(PackageFolderNames(dir.path / "labels"), labels);
    }
    // A chain of links that never ends writes nothing.
    ScratchDir dir;
    fs::create_symlink("b.ngx", dir.path / "a.ngx");
    fs::create_symlink("a.ngx", dir.path / "b.ngx");
    CNgxCtrl ctrl(nullptr, 0);
    ASSERT_TRUE(ctrl.InitXMLPaser(0));
    ctrl.CreateXML("document");
    ctrl.CreateBodyNode();
    EXPECT_FALSE(ctrl.Save((dir.path / "a.ngx").string()));
    EXPECT_TRUE(fs::is_symlink(dir.path / "a.ngx"));
    EXPECT_EQ(PackageFolderNames(dir.path), (std::vector<std::string>{"a.ngx", "b.ngx"}));
}

// A save killed while it writes leaves its partial archive beside the document;
// the next save of that document clears it, and touches nothing else.
TEST(Package, KilledSaveLeavesNoTemporaryAfterTheNextSave) {
    ScratchDir dir;
    ScratchDir sources;
    const fs::path big = sources.path / "Object0.bmp";
    {
        // Incompressible bytes keep the child deflating long enough to be killed midway.
        std::ifstream random("/dev/urandom", std::ios::binary);
        std::vector<char> bytes(48u << 20);
        random.read(bytes.data(), std::streamsize(bytes.size()));
        std::ofstream(big, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    const fs::path small = sources.path / "label.xml";
    std::ofstream(small) << "<?xml version=\"1.0\"?><nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0]
                         << "\"><nx:body/></nx:document>";
    const std::string path = (dir.path / "doc.ngx").string();
    ASSERT_TRUE(WritePackageZip(path, {small.string()}));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(WritePackageZip(path, {small.string(), big.string()}) ? 0 : 1);
    // Kill it once its partial archive holds some bytes.
    bool midway = false;
    for (int i = 0; i < 20000 && !midway; ++i) {
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename() != "doc.ngx" && e.is_regular_file() && e.file_size() > 0) midway = true;
        if (!midway) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(midway) << "the child's save was never seen under way";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before it was killed";
    const std::vector<std::string> left = PackageFolderNames(dir.path);
    ASSERT_EQ(left.size(), 2u) << "the killed save leaves its temporary";
    const std::string partial = left[0] == "doc.ngx" ? left[1] : left[0];

    // Beside it: another document's partial, a user's own files, and a
    // partial of this document that a living save holds.
    const std::string other = ".other.ngx" + partial.substr(std::string(".doc.ngx").size());
    std::ofstream(dir.path / other) << "x";
    std::ofstream(dir.path / "doc.ngx.backup") << "user's copy";
    std::ofstream(dir.path / "doc.ngx.XXXXXX") << "user's file";
    const std::string held = ".doc.ngx.HELD01.saving";
    std::ofstream(dir.path / held) << "";
    const int heldFd = open((dir.path / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(heldFd, 0);
    ASSERT_EQ(flock(heldFd, LOCK_EX), 0);

    ASSERT_TRUE(WritePackageZip(path, {small.string()}));
    close(heldFd);
    std::vector<std::string> expected{other, held, "doc.ngx", "doc.ngx.XXXXXX", "doc.ngx.backup"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PackageFolderNames(dir.path), expected);
    EXPECT_EQ(Shell("unzip -Z1 '" + path + "'"), "label.xml\n");
}

// A label may have a name as long as its folder allows; its partial file then
// carries the name cut short (here inside a two-byte character, which the
// cut keeps whole). Such a label was refused every save.
TEST(Package, LabelWithTheLongestNameTheFolderAllowsSaves) {
    ScratchDir dir;
    const long most = pathconf(dir.path.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 40);
    std::string name = "a" + std::string(size_t(most - 5) % 2, 'b');
    while (name.size() + 4 < size_t(most)) name += "\xC3\xBC";  // u with diaeresis
    name += ".ngx";
    ASSERT_EQ(name.size(), size_t(most));
    const fs::path label = dir.path / "label.xml";
    std::ofstream(label) << "<?xml version=\"1.0\"?><nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0]
                         << "\"><nx:body/></nx:document>";
    const fs::path path = dir.path / name;
    std::ofstream(path) << "old";

    // What a killed save of this label left, by the name its saves use: the
    // cut falls on the second byte of a character, so that one goes too.
    const size_t cut = size_t(most) - std::string("..XXXXXX.saving").size();
    ASSERT_EQ(static_cast<unsigned char>(name[cut]) & 0xC0, 0x80);
    std::ofstream(dir.path / ("." + name.substr(0, cut - 1) + ".Ab12Cd.saving")) << "partial";

    ASSERT_TRUE(WritePackageZip(path.string(), {label.string()}));
    fs::remove(label);
    EXPECT_EQ(Shell("python3 -c \"import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())\" '" +
                    path.string() + "'"),
              "['label.xml']\n");
    EXPECT_EQ(PackageFolderNames(dir.path), std::vector<std::string>{name}) << "the leftover is swept";
}

// On a network share whose lock service is not running every lock is
// refused, and a label there was never saved. It saves unlocked; what a
// killed save left beside it stays, as nothing there can tell it abandoned.
TEST(Package, SaveWhereTheFileSystemKeepsNoLocks) {
    ScratchDir dir;
    const fs::path label = dir.path / "label.xml";
    std::ofstream(label) << "<?xml version=\"1.0\"?><nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0]
                         << "\"><nx:body/></nx:document>";
    const std::string path = (dir.path / "doc.ngx").string();
    std::ofstream(path) << "old";
    const std::string leftover = ".doc.ngx.Ab12Cd.saving";
    std::ofstream(dir.path / leftover) << "partial";

    race::lockError = ENOLCK;
    const bool saved = WritePackageZip(path, {label.string()});
    race::lockError = 0;
    ASSERT_TRUE(saved);
    EXPECT_EQ(Shell("python3 -c \"import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())\" '" +
                    path + "'"),
              "['label.xml']\n");
    std::vector<std::string> expected{leftover, "doc.ngx", "label.xml"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PackageFolderNames(dir.path), expected);
}

// Two editors, or one editor's autosave beside another, save the same label
// over and over while a third process keeps opening it. One writer is held up
// between making its temporary file and locking it, so the other's sweep of
// abandoned saves would find that file unlocked at almost every save. Both
// ways of making the file are run: without a name first where the file system
// allows it, and named at once where it does not. The folder is in memory
// where there is one, so that 10,000 saves do not wait on the disk.
TEST(Package, TwoProcessesSavingOneLabelNeverFailAndRenameTheFileTheySynced) {
    const fs::path memory = "/dev/shm";
    for (const bool noUnnamedFiles : {false, true}) {
        SCOPED_TRACE(noUnnamedFiles ? "files named as they are made" : "files named once locked");
        ScratchDir dir(fs::is_directory(memory) ? memory : fs::temp_directory_path());
        ScratchDir sources;
        const fs::path xml = sources.path / "label.xml";
        const fs::path object = sources.path / "Object0";
        {
            std::ofstream out(xml);
            out << "<?xml version=\"1.0\"?><nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0] << "\"><nx:body>";
            for (int i = 0; i < 200; ++i) out << "<text:string>record " << i * 7919 % 10007 << "</text:string>";
            out << "</nx:body></nx:document>";
            std::ifstream random("/dev/urandom", std::ios::binary);
            std::vector<char> bytes(4 << 10);
            random.read(bytes.data(), std::streamsize(bytes.size()));
            std::ofstream(object, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
        const std::string path = (dir.path / "doc.ngx").string();
        ASSERT_TRUE(WritePackageZip(path, {xml.string(), object.string()}));

        constexpr int kSavesEach = 5000;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                close(report[0]);
                race::armed = true;
                race::noUnnamedFiles = noUnnamedFiles;
                race::lockDelayMicroseconds = w == 0 ? 300 : 0;
                int failed = 0;
                for (int i = 0; i < kSavesEach; ++i)
                    if (!WritePackageZip(path, {xml.string(), object.string()})) ++failed;
                const int counts[2] = {failed, race::renamedOtherThanSynced.load()};
                _exit(write(report[1], counts, sizeof counts) == sizeof counts ? 0 : 3);
            }
        }
        close(report[1]);

        ScratchDir unpacked;
        const std::string into = unpacked.path.string() + "/";
        const auto expectedXml = fs::file_size(xml);
        const auto expectedObject = fs::file_size(object);
        int reads = 0, whole = 0;
        for (int running = 2; running > 0;) {
            std::list<std::string> names;
            ++reads;
            if (ExtractPackageZip(path, names, into) && names == std::list<std::string>{"label.xml", "Object0"} &&
                fs::file_size(into + "label.xml") == expectedXml && fs::file_size(into + "Object0") == expectedObject)
                ++whole;
            running = 0;
            for (pid_t w : writers)
                if (waitpid(w, nullptr, WNOHANG) == 0) ++running;
        }
        int failed = 0, renamedOther = 0;
        for (int w = 0; w < 2; ++w) {
            int counts[2] = {-1, -1};
            ASSERT_EQ(read(report[0], counts, sizeof counts), ssize_t(sizeof counts));
            failed += counts[0];
            renamedOther += counts[1];
        }
        close(report[0]);
        EXPECT_EQ(failed, 0) << "saves that failed of " << 2 * kSavesEach;
        EXPECT_EQ(renamedOther, 0) << "renames of a file other than the one synced";
        EXPECT_EQ(whole, reads) << "reads that did not open a whole label";
        EXPECT_GT(reads, 10);
        EXPECT_EQ(PackageFolderNames(dir.path), std::vector<std::string>{"doc.ngx"}) << "no temporary left";
    }
}

TEST(Package, MissingPropertiesAreTolerated) {
    ScratchDir dir;
    const fs::path src = dir.path / "label.xml";
    std::ofstream(src) << "<?xml version=\"1.0\"?><nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0]
                       << "\" version=\"1.0\"><nx:body/></nx:document>";
    ASSERT_TRUE(CNgxCtrl::CreateZipFile((dir.path / "old.ngx").string(), {src.string()}));
    CNgxCtrl ctrl(nullptr, 8);
    ASSERT_TRUE(ctrl.InitXMLPaser(0));
    ASSERT_TRUE(ctrl.Load((dir.path / "old.ngx").string()));
    EXPECT_DOUBLE_EQ(ctrl.GetNgxVersion(), 1.0);
    EXPECT_EQ(ctrl.m_strGenerator, u"");
    _SUMMINFO summ;
    summ.strTitle = u"stale";
    ctrl.GetSummInfo(summ);
    EXPECT_EQ(summ.strTitle, u"");
    EXPECT_NE(ctrl.GetBodyNode(), nullptr);
}

// An opened label's attribute values are read straight from the parsed tree
// when each is one text, short or long, and through libxml2's own reading
// when an entity of the file's own splits one into several nodes.
TEST(Package, AttributesOfAnOpenedLabelReadAsTheFileHasThem) {
    ScratchDir dir;
    const fs::path src = dir.path / "label.xml";
    const std::string longText(300, 'w');
    std::ofstream(src) << "<?xml version=\"1.0\"?><!DOCTYPE nx:document [<!ENTITY who \"Grüße\">]>"
                       << "<nx:document xmlns:nx=\"" << CNgxCtrl::kURIs[0] << "\"><nx:body><nx:o "
                       << "x=\"12.5pt\" w=\"1in\" bad=\"wide\" n=\"-42\" b=\"true\" c=\"#0080ff\" "
                       << "e=\"THICK\" blank=\"  \" l=\"4  6\" amp=\"a&amp;b&#x41;\" own=\"[&who;]\" "
                       << "long=\"" << longText << "\" empty=\"\"/></nx:body></nx:document>";
    ASSERT_TRUE(CNgxCtrl::CreateZipFile((dir.path / "attrs.ngx").string(), {src.string()}));
    CNgxCtrl ctrl(nullptr, 8);
    ASSERT_TRUE(ctrl.InitXMLPaser(0));
    ASSERT_TRUE(ctrl.Load((dir.path / "attrs.ngx").string()));
    xmlNodePtr o = ctrl.GetNode("o", ctrl.GetBodyNode());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(ctrl.GetAttributeLength("x", o, u"1pt"), 125);
    EXPECT_EQ(ctrl.GetAttributeLength("w", o, u"1pt"), 720);
    EXPECT_EQ(ctrl.GetAttributeLength("bad", o, u"2pt"), 20);
    EXPECT_EQ(ctrl.GetAttributeLength("absent", o, u"3mm"), 85);
    EXPECT_EQ(ctrl.GetAttributeLong("n", o, 0), -42);
    EXPECT_TRUE(ctrl.GetAttributeBOOL("b", o, false));
    EXPECT_EQ(ctrl.GetAttributeColor("c", o, 0), 0xFF8000u);
    const char* names = "THIN=0,THICK,  ,,SPECIAL=9";
    EXPECT_EQ(ctrl.GetAttributeEnum("e", o, names, -1), 1);
    EXPECT_EQ(ctrl.GetAttributeEnum("blank", o, names, -1), 2) << "a name of blanks only stays as it is";
    EXPECT_EQ(ctrl.GetAttributeEnum("empty", o, names, -1), 3);
    EXPECT_EQ(ctrl.GetAttributeEnum("absent", o, names, -1), 3) << "an absent attribute is the empty name";
    int32_t v[3];
    EXPECT_EQ(ctrl.GetAttributeList("l", o, v, 3, 9), 3);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{4, 0, 6}));
    EXPECT_EQ(ctrl.GetAttributeString("amp", o), u"a&bA");
    EXPECT_EQ(ctrl.GetAttributeString("own", o), u"[Grüße]");
    EXPECT_EQ(ctrl.GetAttributeString("long", o), std::u16string(longText.begin(), longText.end()));
    EXPECT_EQ(ctrl.GetAttributeString("empty", o, u"def"), u"");
}

TEST(Package, ContextOwnsItsTemporaryFolder) {
    ScratchDir dir;
    const fs::path outside = dir.path / "keep.txt";
    std::ofstream(outside) << "must survive";
    fs::path temp;
    {
        CNgxCtrl ctrl(nullptr, 0);
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        temp = ctrl.GetCurrentTempFolder();
        struct stat st;
        ASSERT_EQ(stat(temp.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        fs::create_directories(temp / "sub/deeper");
        std::ofstream(temp / "sub/deeper/f") << "x";
        fs::create_symlink(dir.path, temp / "link");
        EXPECT_EQ(ctrl.CreateUniqueName(), u"Object0");
        EXPECT_EQ(ctrl.CreateUniqueName(), u"Object1");
        EXPECT_EQ(ctrl.CreateUniqueName(), u"Object2");
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(outside)) << "a link inside is removed, not followed";
    CNgxCtrl fresh(nullptr, 0);
    EXPECT_EQ(fresh.CreateUniqueName(), u"Object0");
}

TEST(Package, LoadFlagsFollowTheOperation) {
    EXPECT_EQ(CNgxCtrl::LoadFlags(0), 8u);
    EXPECT_EQ(CNgxCtrl::LoadFlags(1), 0u);
    EXPECT_EQ(CNgxCtrl::LoadFlags(2), 24u);
    EXPECT_EQ(CNgxCtrl::LoadFlags(3), 16u);
}
