// The font engine's platform layer: memory blocks, files, paths, strings.
#include "fontplatform/FontPlatform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

// A scratch folder of the test, removed with its files at the end.
struct Folder {
    std::string path;
    Folder() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/fontplatformXXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned and a test can open the file at once. Passing the bytes as a
    // std::string with its own length lets them contain zeros.
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string p = path + "/" + name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

// Runs the command through the shell and gathers its standard output piece by piece. If the pipe
// cannot be opened the result is empty, which a comparison with a real path then reports as a
// failure.
std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

}  // namespace

// First in this program: the table starts empty.
TEST(GlobalMemory, HandlesAreTableIndices) {
    std::vector<HGLOBAL> live;
    for (int i = 0; i < 63; ++i) live.push_back(GlobalAlloc(0, 16));
    EXPECT_EQ(live.front(), 1u);
    EXPECT_EQ(live.back(), 63u);
    EXPECT_EQ(GlobalAlloc(0, 16), 64u) << "the 64th block grows the table";
    GlobalFree(5);
    // Handle 5 is still listed in live, so the loop at the end frees this new block and no extra
    // call is needed for it.
    EXPECT_EQ(GlobalAlloc(0, 16), 5u) << "a freed entry is taken again";
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalLock(100000), nullptr);
    EXPECT_EQ(GlobalSize(0), 0u);
    EXPECT_EQ(GlobalSize(100000), 0u);
    EXPECT_EQ(GlobalFree(100000), 0u);

    const HGLOBAL h = GlobalAlloc(0, 10);
    // The pattern tells kept bytes from added ones after the block grows from 10 to 20: byte 9
    // must still be 0xAB, while bytes 10 to 19 must read 0 although no flag asked for that.
    std::memset(GlobalLock(h), 0xAB, 10);
    EXPECT_EQ(GlobalReAlloc(h, 20, 0), h);
    // Locked again after the reallocation, because growing a block may move it and leave the
    // earlier pointer stale.
    const auto* b = static_cast<const unsigned char*>(GlobalLock(h));
    for (int i = 10; i < 20; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[9], 0xAB);
    // With GMEM_MODIFY the call answers 0 and changes no size: the block stays at 20 bytes, not
    // 40.
    EXPECT_EQ(GlobalReAlloc(h, 40, GMEM_MODIFY), 0u);
    EXPECT_EQ(GlobalSize(h), 20u);
    EXPECT_EQ(GlobalReAlloc(0, 40, 0), 0u);
    EXPECT_EQ(GlobalFlags(h), 1u);
    for (HGLOBAL l : live) GlobalFree(l);
    GlobalFree(h);
    // Handle 64 was allocated outside live, so it is freed by hand.
    GlobalFree(64);
}

TEST(PhFile, BigEndianReadsAndTheEnd) {
    Folder dir;
    PH_FILE f;
    // The explicit length of 6 matters: the bytes contain zeros, and a plain C string would end at
    // the first of them. They are one 16-bit value, 12 34, followed by one 32-bit value, 80 00 00
    // 01, high byte first.
    ASSERT_EQ(ph_fopen(&f, dir.File("n", std::string("\x12\x34\x80\x00\x00\x01", 6)).c_str(), "r"), 0);
    std::uint16_t v16 = 0;
    // Four bytes of the file fill an eight-byte variable. The value has its top bit set, so a read
    // that extended the sign would give 0xFFFFFFFF80000001 and fail the comparison.
    std::uint64_t v32 = 0;
    EXPECT_EQ(ph_fread16(&v16, 1, &f), 0);
    EXPECT_EQ(v16, 0x1234);
    EXPECT_EQ(ph_fread32(&v32, 1, &f), 0);
    EXPECT_EQ(v32, 0x80000001u);
    EXPECT_EQ(ph_ftell(&f), 6);
    EXPECT_EQ(ph_fclose(&f), 0);

    ASSERT_EQ(ph_fopen(&f, dir.File("four", "abcd").c_str(), "r"), 0);
    char buf[10] = {};
    // Ten bytes are asked of a file of four. The call reports the end, yet the four bytes are
    // delivered, and the zeroed buffer ends the string after them.
    EXPECT_EQ(ph_fread(buf, 1, 10, &f), PH_ERR_EOF);
    EXPECT_EQ(std::string(buf), "abcd");
    ph_fclose(&f);
    EXPECT_EQ(ph_fopen(&f, (dir.path + "/missing").c_str(), "r"), PH_ERR_OPEN);

    const std::string out = dir.path + "/out";
    ASSERT_EQ(ph_fopen(&f, out.c_str(), "w"), 0);
    const std::uint16_t w16 = 0xBEEF;
    const std::uint64_t w32 = 0x01020304;
    std::string big(3000, 'x');
    EXPECT_EQ(ph_fwrite16(&w16, 1, &f), 0);
    EXPECT_EQ(ph_fwrite32(&w32, 1, &f), 0);
    EXPECT_EQ(ph_fwrite(big.data(), 1, big.size(), &f), 0);
    // Closed before the file is read back through another stream, so that what was written has
    // reached the disk: 2 + 4 + 3000 = 3006 bytes.
    EXPECT_EQ(ph_fclose(&f), 0);
    std::ifstream in(out, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written.substr(0, 6), std::string("\xBE\xEF\x01\x02\x03\x04", 6));
    EXPECT_EQ(written.size(), 3006u);
    ASSERT_EQ(ph_fopen(&f, out.c_str(), "r"), 0);
    // The file is deleted by way of its open handle, and the handle still has to be closed
    // afterwards.
    EXPECT_EQ(ph_fdelete(&f), 0);
    ph_fclose(&f);
    EXPECT_NE(access(out.c_str(), F_OK), 0);
}

TEST(QFile, SeekPastTheEndWhileWritingAndReadBack) {
    Folder dir;
    const std::string path = dir.path + "/q";
    Q_FILE* f = q_fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Nothing is written here. The seek alone moves the end to 100, and closing must leave a file
    // that really has that size.
    EXPECT_EQ(q_fseek(f, 100, 0), 0);
    EXPECT_EQ(q_ftell_end(f), 100);
    EXPECT_EQ(q_fclose(f), 0);
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 100);
    f = q_fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::array<char, 100> bytes{};
    // Filled with ones so that the zeros found below can only have come from the file.
    bytes.fill(1);
    // This call gives back a count, unlike ph_fread, whose result is a status.
    EXPECT_EQ(q_fread(bytes.data(), 1, 99, f), 99);
    for (int i = 0; i < 99; ++i) EXPECT_EQ(bytes[i], 0);
    q_fclose(f);

    f = q_fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The text takes 11 + 7 = 18 bytes, so the 16-bit value starts at offset 18, the 32-bit one at
    // 20, and the file ends at 24.
    EXPECT_EQ(q_fputs("first line\nsecond\n", f), 0);
    const std::uint16_t v16 = 0x1234;
    const std::uint64_t v32 = 0xCAFEF00D;
    EXPECT_EQ(q_fwrite16(&v16, 1, f), 0);
    EXPECT_EQ(q_fwrite32(&v32, 1, f), 0);
    q_fclose(f);
    f = q_fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(q_file_set_buff(f, 16), nullptr) << "a small separate buffer";
    // A buffer of 4 is refused with null. The reads that follow show that the file stays usable
    // after the refusal.
    EXPECT_EQ(q_file_set_buff(f, 4), nullptr);
    char line[64];
    ASSERT_NE(q_fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "first line\n");
    // A size of 4 leaves room for three characters and the terminator, so the line is cut and the
    // rest of it remains to be read.
    ASSERT_NE(q_fgets(line, 4, f), nullptr);
    EXPECT_STREQ(line, "sec");
    EXPECT_EQ(q_fseek(f, 18, 0), 0);
    std::uint16_t r16 = 0;
    std::uint64_t r32 = 0;
    EXPECT_EQ(q_fread16(&r16, 1, f), 0);
    EXPECT_EQ(q_fread32(&r32, 1, f), 0);
    EXPECT_EQ(r16, 0x1234);
    EXPECT_EQ(r32, 0xCAFEF00Du);
    // Position 24 is the end of the file: the number read answers with its own error code and the
    // line read with null.
    EXPECT_EQ(q_fread16(&r16, 1, f), Q_ERR_READ16);
    EXPECT_EQ(q_fgets(line, sizeof line, f), nullptr);
    char name[300];
    EXPECT_STREQ(q_fname_get(f, name, sizeof name), path.c_str());
    EXPECT_STREQ(name, path.c_str());
    EXPECT_EQ(q_fclose_delete(f), 0);
    EXPECT_EQ(q_fexist(path.c_str()), 0);
    EXPECT_EQ(q_fdelete(path.c_str()), Q_ERR_DELETE);
    EXPECT_EQ(q_fopen((dir.path + "/none").c_str(), "r"), nullptr);
}

TEST(Paths, FullNamesAgreeWithPython) {
    char buf[300];
    struct Case {
        const char *dir, *path, *expected;
    } cases[] = {
        {"/a/b", "../c", "/a/c"}, {"/a", "./c/./d", "/a/c/d"}, {"/a", "/x", "/x"},
        {"", "rel/p", "rel/p"},   {"/a", "", "/a"},            {"a/b", "c", "a/b/c"},
    };
    // An absolute path replaces the folder, an empty path gives the folder alone, and an empty or
    // relative folder leaves the result relative instead of adding the current folder.
    for (const Case& c : cases) {
        q_remake_full_path_name(c.dir, c.path, buf, sizeof buf);
        EXPECT_STREQ(buf, c.expected) << c.dir << " + " << c.path;
    }
    // Cases where the rule and Python's normpath agree.
    const char* shared[][2] = {{"/a/b/c", "../d"}, {"/a//b", "c//d/"}, {"/a/b", "./x/./y/.."},
                               {"/usr/share", "fonts/../lib"}, {"/r", "x/../y/../z"}, {"/a/b", "c/.."}};
    for (const auto& s : shared) {
        q_remake_full_path_name(s[0], s[1], buf, sizeof buf);
        // Python prints without a newline so that the strings compare exactly. The arguments stand
        // in single quotes, which works because no pair in the table contains one. For "/a//b" and
        // "c//d/" both sides give "/a/b/c/d".
        const std::string expected =
            Output(std::string("/usr/bin/python3 -c 'import os,sys; print(os.path.normpath(os.path.join(sys.argv[1], "
                            "sys.argv[2])), end=\"\")' '") +
                s[0] + "' '" + s[1] + "'");
        EXPECT_EQ(std::string(buf), expected) << s[0] << " + " << s[1];
    }
    // The whole result would be "/a/c"; three bytes hold two characters and the terminator.
    q_remake_full_path_name("/a/b", "../c", buf, 3);
    EXPECT_STREQ(buf, "/a") << "cut to the buffer";
    char folder[300], name[300];
    // The split falls after the last slash, which stays with the folder. A name without a slash
    // leaves the folder empty.
    q_separate_path_and_file_name("/x/y/z.rom", folder, name);
    EXPECT_STREQ(folder, "/x/y/");
    EXPECT_STREQ(name, "z.rom");
    q_separate_path_and_file_name("z.rom", folder, name);
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(name, "z.rom");
}

TEST(Paths, OpenFileActions) {
    Folder dir;
    OFSTRUCT record{};
    const std::string missing = dir.path + "/missing";
    EXPECT_EQ(OpenFile(missing.c_str(), &record, OF_EXIST), -1);
    EXPECT_NE(access(missing.c_str(), F_OK), 0) << "the test creates nothing";
    // OF_PARSE only fills in the record with the full path. Its result of 0 is a status and not a
    // descriptor, so there is nothing to close.
    EXPECT_EQ(OpenFile("relative.txt", &record, OF_PARSE), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(record.szPathName), std::string(cwd) + "/relative.txt");
    const int fd = OpenFile(missing.c_str(), &record, OF_CREATE | OF_WRITE);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_lwrite(fd, "hello", 5), 5);
    // Origins run from 0 to 2, so 3 must be refused.
    EXPECT_EQ(_llseek(fd, 0, 3), -1);
    _lclose(fd);
    // With OF_REOPEN the path argument may be null: the name comes from the record, which the
    // creating call above filled in.
    EXPECT_GE(OpenFile(nullptr, &record, OF_REOPEN | OF_EXIST), 0) << "reopened from the record";
    const int rd = OpenFile(missing.c_str(), &record, OF_READ);
    char buf[8] = {};
    // Eight bytes are asked for and five exist; the short count is a normal result, not an error.
    EXPECT_EQ(_lread(rd, buf, 8), 5);
    _lclose(rd);
    EXPECT_EQ(OpenFile(missing.c_str(), &record, OF_DELETE), 0);
    EXPECT_EQ(OpenFile(missing.c_str(), &record, OF_DELETE), -1);

    // A path longer than the record holds is refused, never cut short to
    // name another file: here the first 256 characters name one that exists.
    std::string prefix = dir.path + "/";
    prefix += std::string(256 - prefix.size(), 'p');
    const std::string existing = prefix;
    {
        const int made = OpenFile(existing.c_str(), &record, OF_CREATE | OF_WRITE);
        ASSERT_GE(made, 0);
        _lclose(made);
    }
    // The file name itself stays below the 255 characters a Linux file system commonly allows: 232
    // in the existing file, 239 with the suffix. The refusal therefore has to come from the length
    // of the whole path, 263 against the 256 that just succeeded.
    const std::string longer = existing + "-second";
    for (unsigned action : {unsigned(OF_EXIST), unsigned(OF_READ), unsigned(OF_CREATE | OF_WRITE)}) {
        const int fd = OpenFile(longer.c_str(), &record, action);
        EXPECT_EQ(fd, -1) << action;
        if (fd >= 0) _lclose(fd);
    }
    EXPECT_EQ(OpenFile(longer.c_str(), &record, OF_DELETE), -1);
    EXPECT_EQ(access(existing.c_str(), F_OK), 0) << "the file the cut path named is still there";
    int opened = -1;
    EXPECT_EQ(open_file((dir.path + "/").c_str(), std::string(300, 'q').c_str(), "w", &opened), PH_ERR_OPEN);
}

// Paths that a layer would have to cut to hold: cut, each names a file that
// exists, and the call must neither read, write nor remove that one.
TEST(Paths, TheLayersRefuseWhatTheyWouldCut) {
    Folder dir;
    const std::string base = dir.path + "/";
    // Gives an empty string when the file cannot be opened, so a decoy that was removed fails the
    // comparison just as an overwritten one does.
    const auto content = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto decoy = [&](const std::string& path) {
        std::ofstream(path) << "decoy";
        return path;
    };
    // Buffered files keep 255 characters of name: 256, cut, name the decoy,
    // also when the cut falls inside a multi-byte character.
    for (const std::string& tail : {std::string("n"), std::string("\xe5\xad\x97")}) {
        // The folder and the filler make exactly 255 characters, so the decoy's name is the long
        // path without its tail. The tails of one and three bytes give paths of 256 and 258.
        const std::string longer = base + std::string(255 - base.size(), 'f') + tail;
        const std::string cut = decoy(longer.substr(0, 255));
        // Mode "w" would empty the decoy, which the content check below notices; a wrong open with
        // "r" leaves no trace and shows only in the result.
        for (const char* mode : {"r", "w", "a"}) {
            PH_FILE file;
            EXPECT_EQ(ph_fopen(&file, longer.c_str(), mode), PH_ERR_OPEN) << mode;
        }
        EXPECT_EQ(content(cut), "decoy");
        // Both tails lead to the same cut name, so the decoy is removed before the next round
        // writes it afresh.
        unlink(cut.c_str());
    }
    // A path the open-file record cannot hold leaves q_fopen no name: it once
    // opened the current folder for reading instead.
    const std::string tooLong = base + std::string(300, 'q');
    for (const char* mode : {"r", "r+", "w", "x"}) {
        Q_FILE* file = q_fopen(tooLong.c_str(), mode);
        EXPECT_EQ(file, nullptr) << mode;
        // Reached with a null file when the test passes, so q_fclose has to accept null.
        q_fclose(file);
    }
    // A relative path is joined to the current folder and the join cut at 300
    // characters before ".." is resolved: what is left passes the record's
    // limit but names the first part of the file name.
    const std::string here = base + std::string(60, 'c');
    ASSERT_EQ(mkdir(here.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((here + "/r").c_str(), 0755), 0);
    char saved[4096], current[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // The current folder belongs to the whole process. It is put back further down, before Folder
    // removes this one and before other tests resolve relative paths.
    ASSERT_EQ(chdir(here.c_str()), 0);
    // Asked again rather than taken from here, because the system reports the path with links
    // resolved and its length may differ. The sums below need the real length.
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    // Enough "r/.." that the cut falls ten characters into the name.
    std::string relative;
    while (std::strlen(current) + 1 + relative.size() + 5 <= 290) relative += "r/../";
    const std::string name(20, 'm');
    relative += name;
    const std::size_t cutAt = 300 - (std::strlen(current) + 1 + relative.size() - name.size());
    // The cut has to fall inside the name. Otherwise the decoy would not be what a cut path names,
    // and the checks below would prove nothing.
    ASSERT_LT(cutAt, name.size());
    const std::string cutName = decoy(here + "/" + name.substr(0, cutAt));
    OFSTRUCT record{};
    for (unsigned action : {unsigned(OF_CREATE | OF_WRITE), unsigned(OF_READ), unsigned(OF_DELETE)}) {
        const int fd = OpenFile(relative.c_str(), &record, action);
        EXPECT_EQ(fd, -1) << action;
        if (fd > 0) _lclose(fd);
    }
    Q_FILE* file = q_fopen(relative.c_str(), "w");
    EXPECT_EQ(file, nullptr);
    q_fclose(file);
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(content(cutName), "decoy");
    // The refused calls must not have created the file under its full name either.
    EXPECT_NE(access((here + "/" + name).c_str(), F_OK), 0);
}

TEST(Numbers, QAtol) {
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {{"  42", 42}, {"-42", -42}, {"0x1a", 26}, {"x1a", 0}, {"12 34", 12},
                 {"\t+7", 7},  {"0X1F", 31}, {"99999999999999", 99999999999}, {"", 0}, {"-0x10", 0}};
    // The cases fix these rules: leading blanks and a sign are skipped, reading stops at the first
    // character that does not fit, and 0x counts only without a sign, so "-0x10" stops at the x
    // and gives 0. At most eleven digits are taken: fourteen nines become 99999999999, which
    // already needs more than 32 bits.
    for (const Case& c : cases) EXPECT_EQ(q_atol(c.text), c.value) << c.text;
}

TEST(Strings, LoadStringReadsTheBundleFolder) {
    Folder dir;
    dir.File("strings.txt", "100 \"first\"\n200 \"second text\" trailing\n300 no quote\n");
    // The folder is a setting that outlasts the test, so it is set again at the end, before this
    // folder is removed.
    ph_set_string_folder(dir.path);
    char buf[32];
    // The result is the number of characters between the quotes, 11 here; the word after the
    // closing quote is not part of the string.
    EXPECT_EQ(LoadString("strings.txt", 200, buf, sizeof buf), 11);
    EXPECT_STREQ(buf, "second text");
    // A line without a quote counts as no string, and the buffer, which still held the previous
    // text, must be emptied.
    EXPECT_EQ(LoadString("strings.txt", 300, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString("strings.txt", 999, buf, sizeof buf), 0);
    EXPECT_EQ(LoadString("none.txt", 100, buf, sizeof buf), 0);
    char four[4];
    // The four characters fill the buffer and leave no terminator, which is why the comparison
    // builds its string with an explicit length.
    EXPECT_EQ(LoadString("strings.txt", 200, four, 4), 4);
    EXPECT_EQ(std::string(four, 4), "seco");
    // Unlike LoadString, this call reports only success or failure, 0 or -1, and no length.
    EXPECT_EQ(w_loadstring("strings.txt", 100, buf, sizeof buf), 0);
    EXPECT_EQ(w_loadstring("strings.txt", 999, buf, sizeof buf), -1);
    ph_set_string_folder("");
}

TEST(Strings, TemporaryNamesAreMadeInAPrivateFolder) {
    char a[300], b[300];
    EXPECT_EQ(GetTempFileName(nullptr, "~p", 0, a), 0);
    EXPECT_EQ(w_get_temp_filename(0, "~p", 0, b), 0);
    ASSERT_NE(a[0], '\0');
    // Both calls pass the same prefix and number, so the difference has to come from the functions
    // themselves.
    EXPECT_STRNE(a, b);
    struct stat st{}, folder{};
    ASSERT_EQ(stat(a, &st), 0) << "created, so no one else can take the name";
    // The mask 077 selects the permission bits of the group and of others; none may be set, on the
    // file or on its folder.
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::string dir(a);
    dir.resize(dir.rfind('/'));
    ASSERT_EQ(stat(dir.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 077, 0u);
    EXPECT_NE(std::string(a).find("/~p"), std::string::npos);
    unlink(a);
    unlink(b);
}
