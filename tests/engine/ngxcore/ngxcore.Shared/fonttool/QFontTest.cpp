// The font handle and its tag lists over real files in a private folder.
#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

#include "DictTestSupport.h"
#include "fonttool/PhParmScale.h"
#include "fonttool/QFont.h"
#include "fonttool/QeDict.h"

using namespace ngxcore;

namespace {

// Closes its handle at the end of the scope. Opening succeeds before the file exists; the first
// write creates it. Do not copy a Font, since both copies would close the same handle.
struct Font {
    Q_FONT_HANDLE h;
    explicit Font(const std::string& path) : h(q_open_font(path.c_str())) {}
    ~Font() { q_close_font(h); }
};

// Reads a list of codes through a tag that returns a count and a memory block. The block belongs
// to the caller, so its values are copied out before it is freed; a block that cannot be locked
// gives an empty list.
std::vector<std::int64_t> Codes(Q_FONT_HANDLE h, int tag, std::int64_t ku) {
    std::int32_t n = -1;
    HGLOBAL block = 0;
    EXPECT_EQ(q_font(h, 151, tag, ku, &n, &block, 0), 0);
    const auto* v = static_cast<const std::int64_t*>(GlobalLock(block));
    std::vector<std::int64_t> out(v, v + (v ? n : 0));
    GlobalFree(block);
    return out;
}

// q_font_get takes a va_list, so this wrapper lets a test write the tags inline. As with q_font,
// the list must end with tag 0.
int QFontReadList(Q_FONT_HANDLE h, ...) {
    va_list args;
    va_start(args, h);
    const int rc = q_font_get(h, args);
    va_end(args);
    return rc;
}

}  // namespace

TEST(QFont, HandleTagsAndMissingName) {
    Q_FONT_HANDLE h = q_open_font(nullptr);
    ASSERT_NE(h, 0u);
    std::int64_t user = 0;
    // Command 160 writes and 151 reads, each followed by tags with their values and a closing 0.
    // The arguments are variadic, so a 64-bit value needs its cast: a plain 77 would be passed as
    // an int. Tag 159 works on a handle without a file name, unlike the name and text tags below.
    EXPECT_EQ(q_font(h, 160, 159, std::int64_t(77), 202, 0, 0), 0);
    EXPECT_EQ(q_font(h, 151, 159, &user, 0), 0);
    EXPECT_EQ(user, 77);
    char text[64];
    EXPECT_EQ(q_font(h, 151, 172, text, 64, 0), QF_ERR_NO_NAME);
    EXPECT_EQ(q_font(h, 160, 179, "Name", 0), QF_ERR_NO_NAME);
    // An unknown command returns 0, not an error.
    EXPECT_EQ(q_font(h, 999, 0), 0);
    q_close_font(h);
}

TEST(QFont, PathsThatDoNotFitAreRefused) {
    // Cut short, the joined path would name some other file of the folder.
    TempFolder tmp;
    // The folder path comes to exactly 250 characters. With a slash and the 18 characters of
    // longName it is 269, which is refused, while "/c.qe" makes 255 and still fits.
    const std::string folder = tmp / std::string(250 - tmp.path.size() - 1, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string longName = "font-dictionary.qe";
    const auto empty = [&] { return RunCommand("ls -A '" + folder + "'").empty(); };
    {
        Font font(folder + "/" + longName);
        EXPECT_EQ(q_font(font.h, 160, 179, "Name", 0), QF_ERR_CREATE);
        EXPECT_TRUE(empty());
        char name[16];
        EXPECT_EQ(q_font(font.h, 151, 179, name, 16, 0), QF_ERR_READ_OPEN);
    }
    Font font(folder + "/c.qe");
    ASSERT_EQ(q_font(font.h, 160, 166, 0, 0), 0);
    // The parent's own path fits here, so this refusal is about the joined path of the child.
    EXPECT_EQ(q_child_file_create(font.h, 16, longName.c_str()), QF_ERR_CHILD_CREATE);
    const char shape[] = "s";
    EXPECT_EQ(q_font(font.h, 160, 181, std::int64_t(1601), 1, shape, 0), QF_ERR_CHILD_CREATE);
    EXPECT_EQ(RunCommand("ls -A '" + folder + "'"), "c.qe\n") << "nothing beside the font";
}

TEST(QFont, ADirectoryOrNameCutToItsFieldOpensNothing) {
    // "./" runs carry the real end of the text past its field (259 bytes of
    // directory, 256 of name); what is kept still joins to a short path, one
    // that names another font.
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "ab").c_str(), 0755), 0);
    // One or two slashes make the length odd, so that adding "./" two characters at a time ends at
    // exactly 257. With "abc/" appended, a cut at 259 would leave "ab", a folder that exists.
    std::string directory = tmp.path + (tmp.path.size() % 2 ? "//" : "/");
    while (directory.size() < 257) directory += "./";
    std::string name;
    while (name.size() < 254) name += "./";
    // The name part works the same way: 254 characters plus "pqr.qe" cut at 256 would end in "pq".
    // other is the file that each cut path would reach.
    struct Case {
        std::string directory, name, other;
    } cases[] = {{directory + "abc/", "x.qe", tmp / "ab/x.qe"},
                 {tmp.path + "/", name + "pqr.qe", tmp / "pq"}};
    for (const Case& c : cases) {
        {
            // The wrongly reachable font has to exist beforehand; its checksum then shows whether
            // a refused write touched it.
            Font other(c.other);
            ASSERT_EQ(q_font(other.h, 160, 179, "Other", 0), 0);
        }
        const std::string before = RunCommand("md5sum '" + c.other + "'");
        Q_FONT_HANDLE h = q_open_font(nullptr);
        // Storing the long directory (163) and name (162) succeeds; the refusal comes when a file
        // has to be opened.
        ASSERT_EQ(q_font(h, 160, 163, c.directory.c_str(), 162, c.name.c_str(), 0), 0);
        EXPECT_EQ(q_font(h, 160, 179, "Name", 0), QF_ERR_CREATE) << c.other;
        char read[16] = {};
        EXPECT_EQ(q_font(h, 151, 179, read, 16, 0), QF_ERR_READ_OPEN) << c.other;
        q_close_font(h);
        EXPECT_EQ(RunCommand("md5sum '" + c.other + "'"), before);
        // The same path given at opening.
        Font opened(c.directory + c.name);
        EXPECT_EQ(q_font(opened.h, 160, 179, "Name", 0), QF_ERR_CREATE) << c.other;
        EXPECT_EQ(RunCommand("md5sum '" + c.other + "'"), before);
    }
}

TEST(QFont, ReadListStepRunsWhatCommand151Runs) {
    TempFolder tmp;
    Font font(tmp / "get.qe");
    char name[16] = {}, notice[16] = "x";
    // A named font without a file gives an open error, whereas the handle without a name at the
    // end of this test gives QF_ERR_NO_NAME.
    EXPECT_EQ(QFontReadList(font.h, 179, name, 16, 0), QF_ERR_READ_OPEN) << "no file yet";
    ASSERT_EQ(q_font(font.h, 160, 179, "Sample", 0), 0);
    EXPECT_EQ(QFontReadList(font.h, 179, name, 16, 168, notice, 16, 0), 0);
    EXPECT_STREQ(name, "Sample");
    // Tag 190 makes the tags after it strict: the absent text 168, which read as empty with result
    // 0 just above, now gives -1.
    EXPECT_EQ(QFontReadList(font.h, 190, 168, notice, 16, 0), -1) << "strict";
    EXPECT_EQ(QFontReadList(font.h, 9999, 0), QF_ERR_READ_TAG);
    Q_FONT_HANDLE none = q_open_font(nullptr);
    EXPECT_EQ(QFontReadList(none, 179, name, 16, 0), QF_ERR_NO_NAME);
    q_close_font(none);
}

TEST(QFont, WriteCreatesAndReadsBack) {
    TempFolder tmp;
    Font font(tmp / "font.qe");
    // 12.5 travels as a double here but is stored as a float, and the read below hands back its
    // bit pattern in an integer.
    EXPECT_EQ(q_font(font.h, 160, 179, "Sample", 170, "Family", 175, -120, 174, 1, 173, 12.5, 0), 0);
    std::int16_t type = -1, under = 0;
    char name[16] = {}, notice[16] = "x";
    int fixed = -1;
    std::int64_t angle = 0;
    ASSERT_EQ(q_font(font.h, 151, 166, &type, 179, name, 16, 175, &under, 174, &fixed, 173, &angle, 168, notice, 16, 0),
              0);
    // No type was written, so the 1 comes from creating the file.
    EXPECT_EQ(type, 1);
    EXPECT_STREQ(name, "Sample");
    EXPECT_EQ(under, -120);
    EXPECT_EQ(fixed, 1);
    // The low 32 bits hold the float, 0x41480000 for 12.5; memcpy reinterprets them without a
    // numeric conversion.
    const auto bits = static_cast<std::uint32_t>(angle);
    float f;
    std::memcpy(&f, &bits, 4);
    EXPECT_FLOAT_EQ(f, 12.5f);
    EXPECT_STREQ(notice, "") << "absent text reads empty";
    EXPECT_EQ(q_font(font.h, 151, 190, 168, notice, 16, 0), -1) << "strict";
    Q_DATE created{}, updated{};
    EXPECT_EQ(q_font(font.h, 151, 164, &created, 153, &updated, 0), 0);
    EXPECT_GE(created.year, 2020);
    EXPECT_EQ(created.year, updated.year);
    EXPECT_EQ(q_font(font.h, 160, 9999, 0), QF_ERR_WRITE_TAG);
    EXPECT_EQ(q_font(font.h, 151, 9999, 0), QF_ERR_READ_TAG);
    const std::string dump = Dump(tmp / "font.qe");
    EXPECT_NE(dump.find("/FontName = str 'Sample'"), std::string::npos) << dump;
    EXPECT_NE(dump.find("/FontInfo/isFixedPitch = bool 1"), std::string::npos) << dump;
}

TEST(QFont, ReadOnlyBlocksWritesButNotDeletes) {
    TempFolder tmp;
    Font font(tmp / "ro.qe");
    const char data[] = "outline";
    // Tag 181 takes a 64-bit code, a byte count and the bytes. The count 7 leaves out the closing
    // zero of "outline".
    ASSERT_EQ(q_font(font.h, 160, 181, std::int64_t(101), 7, data, 181, std::int64_t(102), 7, data, 0), 0);
    EXPECT_EQ(Codes(font.h, 183, 0), (std::vector<std::int64_t>{101, 102}));
    const auto before = ReadAll(tmp / "ro.qe");
    // Tag 202 sets the handle to read-only. Comparing the whole file before and after shows that
    // the refused write changed nothing.
    ASSERT_EQ(q_font(font.h, 160, 202, 1, 0), 0);
    EXPECT_EQ(q_font(font.h, 160, 179, "x", 0), QF_ERR_READ_ONLY);
    EXPECT_EQ(ReadAll(tmp / "ro.qe"), before);
    // Command 194 takes the code directly, without a tag list or closing 0, and goes through
    // although the handle is read-only.
    EXPECT_EQ(q_font(font.h, 194, std::int64_t(101)), 0);
    EXPECT_EQ(Codes(font.h, 183, 0), (std::vector<std::int64_t>{102}));
    std::int32_t size = 0;
    HGLOBAL block = 0;
    // The size is needed because the block holds raw bytes with no terminator promised; the block
    // is the caller's to free.
    EXPECT_EQ(q_font(font.h, 151, 186, std::int64_t(102), 0, &size, &block, 0), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), static_cast<std::size_t>(size)), "outline");
    GlobalFree(block);
}

TEST(QFont, CompositeFontsRouteToChildren) {
    TempFolder tmp;
    Font font(tmp / "parent.qe");
    // Font type 0 makes the font composite: shapes go to child files, chosen by the code divided
    // by 100, so 1601 and 1650 belong to 16 and 1702 to 17.
    ASSERT_EQ(q_font(font.h, 160, 166, 0, 0), 0);
    const char a[] = "A", b[] = "BB";
    EXPECT_EQ(q_font(font.h, 160, 181, std::int64_t(1601), 1, a, 0), -1) << "no child for ku 16";
    EXPECT_EQ(q_child_file_create(font.h, 16, "../escape.qe"), -1);
    ASSERT_EQ(q_child_file_create(font.h, 16, "k16.qe"), 0);
    ASSERT_EQ(q_child_file_create(font.h, 17, "k17.qe"), 0);
    // One call may carry shapes for several children; each is routed by its own code.
    EXPECT_EQ(q_font(font.h, 160, 181, std::int64_t(1601), 1, a, 181, std::int64_t(1650), 2, b, 181,
                     std::int64_t(1702), 1, a, 0),
              0);
    EXPECT_NE(Dump(tmp / "k16.qe").find("/FontType = int 4"), std::string::npos);
    // 4242 is "BB" in hexadecimal, so the bytes arrived in the child unchanged.
    EXPECT_NE(Dump(tmp / "k16.qe").find("/CharStrings/#1650 = shape 4242"), std::string::npos);
    EXPECT_EQ(Dump(tmp / "parent.qe").find("CharStrings"), std::string::npos);
    EXPECT_EQ(Codes(font.h, 183, 16), (std::vector<std::int64_t>{1601, 1650}));
    EXPECT_EQ(Codes(font.h, 183, 17), (std::vector<std::int64_t>{1702}));
    ASSERT_EQ(q_font(font.h, 160, 181, std::int64_t(1603), 1, a, 0), 0);
    // Codes are listed in ascending order, not in the order they were written.
    EXPECT_EQ(Codes(font.h, 183, 16), (std::vector<std::int64_t>{1601, 1603, 1650})) << "a new code is listed";
    std::int32_t n = 0;
    HGLOBAL kus = 0;
    ASSERT_EQ(q_font(font.h, 151, 184, &n, &kus, 0), 0);
    EXPECT_EQ(n, 2);
    GlobalFree(kus);
    // A child name from the file that leaves the folder is refused.
    ASSERT_EQ(q_font(font.h, 160, 189, 18, "../k18.qe", 0), 0);
    EXPECT_EQ(q_font(font.h, 160, 181, std::int64_t(1801), 1, a, 0), -1);
    EXPECT_FALSE(q_fexist((tmp.path + "/../k18.qe").c_str()));
}

TEST(QFont, Os2RecordPresenceFlags) {
    TempFolder tmp;
    Font font(tmp / "os2.qe");
    const std::int64_t sub[8] = {1, 2, 3, 4, 5, 6, 7, 8}, strike[5] = {1, 2, 3, 4, 5};
    // Tag 210 takes a dictionary, a key, an array of 64-bit values and their count.
    ASSERT_EQ(q_font(font.h, 160, 210, szOS2, "SubSuperScript", sub, 8, 210, szOS2, "Strikeout", strike, 5, 0), 0);
    HGLOBAL rec = 0;
    ASSERT_EQ(q_os2info_get(font.h, &rec), 0);
    auto* o = static_cast<Q_OS2INFO*>(GlobalLock(rec));
    EXPECT_EQ(o->hasSubSuperScript, 1);
    // A presence flag needs the full set of values; five stored strikeout values out of six count
    // as absent.
    EXPECT_EQ(o->hasStrikeout, 0) << "five of six values";
    EXPECT_EQ(o->hasClass, 0);
    EXPECT_EQ(o->subSuperScript[7], 8);
    EXPECT_EQ(o->classValues[0], Q_NOT_SET);
    // The record is edited in place through the locked pointer, and q_os2info_set carries the
    // change to the file, where the read at the end finds 100.
    o->subSuperScript[0] = 100;
    EXPECT_EQ(q_os2info_set(font.h, rec), 0);
    // The size field guards the layout: a record with an unexpected size is refused, not written.
    o->size = 3;
    EXPECT_EQ(q_os2info_set(font.h, rec), QF_ERR_OS2_SIZE);
    q_os2info_end(rec);
    std::int64_t first = 0;
    int read = 0;
    // Room for one value reads just the first of eight, and read reports how many were delivered.
    EXPECT_EQ(q_font(font.h, 151, 210, szOS2, "SubSuperScript", &first, 1, &read, 0), 0);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(first, 100);
}

TEST(QFont, BlueValuesKeepZoneOrder) {
    TempFolder tmp;
    Font font(tmp / "blue.qe");
    // 700 and -10 equal the ascender and the baseline written below, so 333 is the one value that
    // belongs to no named zone and ends up in hOther.
    const std::int64_t blues[3] = {700, 333, -10};
    ASSERT_EQ(q_font(font.h, 160, 206, szPrivate, "Ascender", std::int64_t(700), 206, szPrivate, "BaseLine",
                     std::int64_t(-10), 210, szPrivate, szBlueValues, blues, 3, 0),
              0);
    HGLOBAL rec = 0;
    ASSERT_EQ(q_blue_val_get(font.h, &rec), 0);
    auto* b = static_cast<Q_BLUE_VAL*>(GlobalLock(rec));
    EXPECT_EQ(b->ascender, 700);
    EXPECT_EQ(b->baseLine, 0xFFFFFFF6LL) << "negative values keep their 32-bit pattern";
    EXPECT_EQ(b->xHeight, Q_NOT_SET);
    ASSERT_EQ(b->otherCount, 1u);
    EXPECT_EQ(static_cast<const std::int64_t*>(GlobalLock(b->hOther))[0], 333);
    // Writing back puts the named zones first and the others after them, which turns 700, 333, -10
    // into 700, -10, 333.
    EXPECT_EQ(q_blue_val_set(font.h, rec), 0);
    EXPECT_EQ(q_blue_val_end(rec), 0);
    std::int64_t out[8] = {};
    int n = 0;
    ASSERT_EQ(q_font(font.h, 151, 210, szPrivate, szBlueValues, out, 8, &n, 0), 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], 700);
    // The stored pattern is 4294967286; narrowing it to 32 bits gives -10 again.
    EXPECT_EQ(static_cast<std::int32_t>(out[1]), -10);
    EXPECT_EQ(out[2], 333);
    std::int64_t xh = 0;
    ASSERT_EQ(q_font(font.h, 151, 206, szPrivate, "x-Height", &xh, 0), 0);
    EXPECT_EQ(xh, Q_NOT_SET) << "unset fields are written with their mark";
}

TEST(QFont, DeleteIdsFromADictionary) {
    TempFolder tmp;
    Font font(tmp / "ids.qe");
    for (std::int64_t id : {5, 6, 7})
        ASSERT_EQ(q_font(font.h, 160, 215, "Table", nullptr, id, "v", 0), 0);
    const std::int64_t ids[2] = {5, 7};
    // Command 218 takes a count and an array of ids and no closing 0. Removing 5 and 7 leaves 6.
    EXPECT_EQ(q_font(font.h, 218, "Table", nullptr, 2, ids), 0);
    std::int32_t n = 0;
    HGLOBAL keys = 0;
    ASSERT_EQ(q_font(font.h, 151, 213, "Table", nullptr, &n, &keys, 0), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(static_cast<const std::int64_t*>(GlobalLock(keys))[0], 6);
    GlobalFree(keys);
    int count = 0;
    EXPECT_EQ(q_font(font.h, 151, 219, "Table", nullptr, &count, 0), 0);
    EXPECT_EQ(count, 1);
}

TEST(QFont, FontParametersScaleInTheFile) {
    TempFolder tmp;
    Font font(tmp / "scale.qe");
    const float m[6] = {0.001f, 0, 0, 0.001f, 0, 0};
    // The matrix is passed to tag 165 as the raw bits of six floats and read back the same way.
    std::uint32_t bits[6];
    std::memcpy(bits, m, sizeof bits);
    const std::int16_t vline[1] = {80};
    const std::int64_t blues[3] = {700, 333, -10}, sub[8] = {10, 300, 20, 30, 10, 300, 20, 30};
    ASSERT_EQ(q_font(font.h, 160, 165, bits, 175, -100, 176, 50, 177, vline, 1, 210, szPrivate, szBlueValues, blues, 3,
                     206, szPrivate, "Ascender", std::int64_t(700), 206, szPrivate, "BaseLine", std::int64_t(-10), 210,
                     szOS2, "SubSuperScript", sub, 8, 0),
              0);
    PH_FONT_PARM req{};
    req.font = font.h;
    req.matrixFlag = req.hintFlag = 1;
    req.xScale = 0.5;
    req.xCentre = 100;
    req.yScale = 2.0;
    req.fontBox[2] = 500;
    EXPECT_EQ(ph_font_parm_scale_change(&req), 0);

    std::uint32_t got[6] = {};
    std::int16_t pos = 0, thick = 0, widths[4] = {}, box[4] = {};
    int widthCount = 0;
    std::int64_t asc = 0, s8[8] = {};
    int n = 0;
    ASSERT_EQ(q_font(font.h, 151, 165, got, 175, &pos, 176, &thick, 177, widths, 4, &widthCount, 158, box, 206,
                     szPrivate, "Ascender", &asc, 210, szOS2, "SubSuperScript", s8, 8, &n, 0),
              0);
    float a, d;
    std::memcpy(&a, &got[0], 4);
    std::memcpy(&d, &got[3], 4);
    // The matrix is divided by the scale while the font's measures are multiplied by it: 0.001 /
    // 0.5 = 0.002 and 0.001 / 2 = 0.0005.
    EXPECT_FLOAT_EQ(a, 0.002f);
    EXPECT_FLOAT_EQ(d, 0.0005f);
    // Underline position and thickness follow the y scale of 2, the stem width 80 the x scale of
    // 0.5. The box value 500 is taken from the request as it is.
    EXPECT_EQ(pos, -200);
    EXPECT_EQ(thick, 100);
    ASSERT_EQ(widthCount, 1);
    EXPECT_EQ(widths[0], 40);
    EXPECT_EQ(box[2], 500);
    EXPECT_EQ(asc, 1400);
    // The first value is scaled as a distance, 10 * 0.5 = 5, the second as a position about the
    // centre, (300 - 100) * 0.5 + 100 = 200. The last two double with y.
    EXPECT_EQ((std::vector<std::int64_t>(s8, s8 + 4)), (std::vector<std::int64_t>{5, 200, 40, 60}));
    std::int16_t blue16[4] = {};
    ASSERT_EQ(q_font(font.h, 151, 182, blue16, 4, &n, 0), 0);
    EXPECT_EQ((std::vector<std::int16_t>(blue16, blue16 + n)), (std::vector<std::int16_t>{1400, -20, 666}));

    ASSERT_EQ(ph_scale_st_blue_init(&req), 0);
    ASSERT_EQ(req.blueCount, 3);
    // The file already holds the doubled 666, and the same request doubles it once more to 1332.
    EXPECT_EQ(req.blue[2].unscaled, 666);
    EXPECT_EQ(req.blue[2].scaled, 1332);
}
