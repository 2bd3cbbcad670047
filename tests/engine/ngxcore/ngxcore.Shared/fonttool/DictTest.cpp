// Font dictionary files, checked byte for byte and through an independent
// reader written from the file layout.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "DictTestSupport.h"
#include "fonttool/QeDict.h"

using namespace ngxcore;

namespace {

// Reads the big-endian 32-bit numbers of the file, so bytes 0, 0, 0, 0x10 give 16. There is no
// range check: the caller makes sure that four bytes follow the offset.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t o) {
    return std::uint32_t(b[o]) << 24 | std::uint32_t(b[o + 1]) << 16 | std::uint32_t(b[o + 2]) << 8 | b[o + 3];
}

// Lets a scope end close the file. The tests rely on it, since they read the raw bytes only after
// the block holding the File has ended. A null pointer from a failed open never reaches the
// closer.
struct QFileCloser {
    void operator()(Q_FILE* f) const { q_fclose(f); }
};
using File = std::unique_ptr<Q_FILE, QFileCloser>;

// The search leaves the file position on the value cell of the item, which is where the integer is
// then written. It gives 1 for an item that was there and 0 for a new one, and both end in the
// result of the write, so callers can compare with 0.
int WriteInt(Q_FILE* f, const Q_PATH_ELEMENT* path, std::int32_t v) {
    const int rc = search_or_add_qe_item_and_seek(f, path);
    if (rc < 0) return rc;
    return qe_write_value_cell(f, q_ftell(f), QE_INT, 0, static_cast<std::uint32_t>(v));
}

// Writing again to the same path does not replace the shape but puts a new version in front of the
// older ones.
int WriteShape(Q_FILE* f, const Q_PATH_ELEMENT* path, const std::string& data) {
    return write_shape_data(0, f, static_cast<std::int64_t>(data.size()), data.data(), path);
}

// Version 0 is the newest, and higher numbers go back in time. On failure the block stays 0 and
// the result is an empty string, so a caller that must tell this from an empty shape looks at rc.
std::string ReadShape(Q_FILE* f, const Q_PATH_ELEMENT* path, int version, int* rc) {
    std::int64_t size = 0;
    HGLOBAL block = 0;
    *rc = read_shape_data(f, version, &size, &block, path);
    std::string out = block ? std::string(static_cast<const char*>(GlobalLock(block)), static_cast<std::size_t>(size))
                            : std::string();
    GlobalFree(block);
    return out;
}

}  // namespace

// Follows the layout from the front. A cell has 8 bytes: the type first, a 16-bit count at 2 and a
// 32-bit value or offset at 4. The root cell at 0 gives 2 items and a block at 16. The block has a
// 16-byte header that starts with its capacity, then slots of 16 bytes, each a key cell followed
// by a value cell.
TEST(DictFile, NewFileLayout) {
    TempFolder tmp;
    const std::string name = tmp / "new.qe";
    // The temporary closes the file at the end of this statement, before its bytes are read.
    ASSERT_TRUE(File(create_and_open_qe_file(name.c_str(), 1)));
    const auto b = ReadAll(name);
    ASSERT_GE(b.size(), 64u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 8),
              (std::vector<std::uint8_t>{0x42, 0, 0, 2, 0, 0, 0, 0x10}));
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 8, b.begin() + 16), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(b[17], 8);
    // Slot 0: "FontType" and the integer 1.
    EXPECT_EQ(b[32], 0x41);
    // The count of a string cell includes the closing zero: 8 letters and 1.
    EXPECT_EQ(b[35], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[Be32(b, 36)])), "FontType");
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 40, b.begin() + 48),
              (std::vector<std::uint8_t>{0x10, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(b[56], 0x42) << "slot 1 holds the FontInfo dictionary";

    const std::string dump = Dump(name);
    EXPECT_NE(dump.find("/FontType = int 1"), std::string::npos) << dump;
    const auto date = dump.find("/FontInfo/date = str '"), update = dump.find("/FontInfo/update = str '");
    ASSERT_NE(date, std::string::npos) << dump;
    ASSERT_NE(update, std::string::npos) << dump;
    // 22 and 24 are the lengths of the two search texts, so each piece starts just after the
    // quote. The 14 digits are year, month, day, hour, minute and second.
    const std::string d = dump.substr(date + 22, 14), u = dump.substr(update + 24, 14);
    EXPECT_EQ(d, u);
    EXPECT_EQ(d.find_first_not_of("0123456789"), std::string::npos) << d;
}

// A new file already holds FontType and FontInfo, so Key0 to Key5 fill the 8 slots and Key6 is the
// ninth item, the one that forces a larger block.
TEST(DictFile, NinthItemRelocatesTheDictionary) {
    TempFolder tmp;
    const std::string name = tmp / "grow.qe";
    {
        File f(create_and_open_qe_file(name.c_str(), 1));
        ASSERT_TRUE(f);
        for (int i = 0; i < 7; ++i) {
            const std::string key = "Key" + std::to_string(i);
            const Q_PATH_ELEMENT path[] = {{QE_STRING, key.c_str(), 0}, {}};
            ASSERT_EQ(WriteInt(f.get(), path, 100 + i), 0);
        }
    }
    const auto b = ReadAll(name);
    // The root cell stays at offset 0 and only its count and offset change, so the new block is
    // found through it.
    EXPECT_EQ(b[3], 9);
    const std::uint32_t block = Be32(b, 4);
    EXPECT_NE(block, 16u);
    EXPECT_EQ(block % 16, 0u);
    // The header of the new block gives its capacity, which has risen from 8 to 40.
    EXPECT_EQ(b[block] << 8 | b[block + 1], 40);
    EXPECT_EQ(b[16] << 8 | b[17], 8) << "the old block stays behind";
    const std::string dump = Dump(name);
    // The move must keep the order of the slots. Key6 was written last with 100 + 6, so it has to
    // come after the two items the file began with.
    const auto first = dump.find("/FontType"), info = dump.find("/FontInfo"), last = dump.find("/Key6 = int 106");
    EXPECT_TRUE(first < info && info < last && last != std::string::npos) << dump;
}

TEST(DictFile, LongKeysMatchUpTo511Characters) {
    TempFolder tmp;
    File f(create_and_open_qe_file((tmp / "keys.qe").c_str(), 1));
    for (std::size_t len : {511u, 512u}) {
        const std::string key(len, 'k');
        const Q_PATH_ELEMENT path[] = {{QE_STRING, key.c_str(), 0}, {}};
        EXPECT_EQ(search_or_add_qe_item_and_seek(f.get(), path), 0) << len;
        // The second search finds the key of 511 characters and returns 1. The key of 512 never
        // matches, not even itself, so it is added again and returns 0.
        EXPECT_EQ(search_or_add_qe_item_and_seek(f.get(), path), len == 511 ? 1 : 0) << len;
    }
    Q_CELL_REF root{};
    ASSERT_EQ(qe_read_cell(f.get(), 0, &root), 0);
    // FontType and FontInfo, one key of 511 characters and two of 512 make 5.
    EXPECT_EQ(root.count, 2 + 1 + 2);
}

TEST(DictFile, ShapeVersionsReadNewestFirst) {
    TempFolder tmp;
    File f(create_and_open_qe_file((tmp / "shape.qe").c_str(), 1));
    // A path ends with an empty element. Each element before it names a key one level further
    // down, here the integer 1601 inside the CharStrings dictionary, which the first write
    // creates.
    const Q_PATH_ELEMENT path[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 1601}, {}};
    for (const char* v : {"first", "second", "third!"}) ASSERT_EQ(WriteShape(f.get(), path, v), 0);
    int rc;
    EXPECT_EQ(ReadShape(f.get(), path, 0, &rc), "third!");
    EXPECT_EQ(ReadShape(f.get(), path, 1, &rc), "second");
    EXPECT_EQ(ReadShape(f.get(), path, 2, &rc), "first");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadShape(f.get(), path, 3, &rc), "");
    EXPECT_EQ(rc, QE_ERR_NOT_FOUND) << "past the oldest version, and no block";
    std::int32_t older = -1;
    EXPECT_EQ(qe_shape_version_count(f.get(), &older, path), 0);
    // The count leaves out the newest version, so three writes give 2, which is also the highest
    // version number that can be read.
    EXPECT_EQ(older, 2);
    const Q_PATH_ELEMENT missing[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 7}, {}};
    EXPECT_EQ(ReadShape(f.get(), missing, 0, &rc), "");
    EXPECT_EQ(rc, QE_ERR_NOT_FOUND);
}

TEST(DictFile, CompactionKeepsReachableTreeAndVersions) {
    TempFolder tmp;
    const std::string name = tmp / "font.qe";
    {
        File f(create_and_open_qe_file(name.c_str(), 1));
        for (int code : {101, 102, 250}) {
            const Q_PATH_ELEMENT path[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, code}, {}};
            // The text names both code and version, 1010 to 1012 for code 101, so a version kept
            // under the wrong code would show in the dump.
            for (int v = 0; v < 3; ++v) ASSERT_EQ(WriteShape(f.get(), path, std::to_string(code * 10 + v)), 0);
        }
        const Q_PATH_ELEMENT notice[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, szNotice, 0}, {}};
        ASSERT_EQ(update_qe_string_item(f.get(), "old notice", notice), 0);
        ASSERT_EQ(update_qe_string_item(f.get(), "new notice", notice), 0);
        const std::int16_t box[4] = {-10, -20, 1000, 900};
        const Q_PATH_ELEMENT bbox[] = {{QE_STRING, szFontBBox, 0}, {}};
        // The array write below gets no path. It works on the cell this search has moved to, so
        // nothing may move the file position between the two calls.
        ASSERT_GE(search_or_add_qe_item_and_seek(f.get(), bbox), 0);
        ASSERT_EQ(update_array_data(f.get(), nullptr, nullptr, box, 4), 0);
    }
    const std::string all = Dump(name);
    ASSERT_EQ(all.find("exit"), std::string::npos) << all;
    const auto size = ReadAll(name).size();
    // The number is how many older versions each shape keeps beside its newest, so 0 leaves one
    // version and 1 leaves two out of the three written.
    for (int keep : {0, 1}) {
        const std::string copy = tmp / ("copy" + std::to_string(keep));
        ASSERT_EQ(qTvFileCopy(name.c_str(), copy.c_str(), keep), 0);
        EXPECT_EQ(Dump(copy), Dump(name, keep)) << keep;
        // A dump limited to that many versions and an unlimited one agree only if the copy holds
        // no others.
        EXPECT_EQ(Dump(copy, keep), Dump(copy)) << "nothing older survives";
        EXPECT_LT(ReadAll(copy).size(), size);
    }
    // In place, with a backup of the original beside it.
    ASSERT_EQ(q_shrink_file(name.c_str(), 1, 1), 0);
    // Shrinking in place has to give the same content as the separate copy that kept one older
    // version.
    EXPECT_EQ(Dump(name), Dump(tmp / "copy1"));
    // The backup takes the name of the font with its extension replaced, and must be the file as
    // it was before shrinking.
    EXPECT_EQ(ReadAll(tmp / "font.bak").size(), size);
    EXPECT_EQ(Dump(tmp / "font.bak"), all);
    // A source that is not a font dictionary file leaves the font untouched.
    WriteAll(tmp / "junk", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(q_shrink_file((tmp / "junk").c_str(), 0, 0), QE_ERR_ROOT);
    EXPECT_EQ(ReadAll(tmp / "junk").size(), 9u);
    EXPECT_EQ(q_shrink_file((tmp / "none").c_str(), 0, 0), QE_ERR_SOURCE_OPEN);
}

// Calls the parts of the compaction one at a time on a single open file, so that the place and
// content of each copied piece can be checked alone.
TEST(DictFile, CompactionStepsCopyOneCellEach) {
    TempFolder tmp;
    const std::string name = tmp / "steps.qe", out = tmp / "out.qe";
    File f(create_and_open_qe_file(name.c_str(), 1));
    const Q_PATH_ELEMENT shape[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 1601}, {}};
    for (const char* v : {"oldest", "older", "newest"}) ASSERT_EQ(WriteShape(f.get(), shape, v), 0);
    const Q_PATH_ELEMENT notice[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, szNotice, 0}, {}};
    ASSERT_EQ(update_qe_string_item(f.get(), "a notice", notice), 0);
    const Q_PATH_ELEMENT odd[] = {{QE_STRING, "Odd", 0}, {}};
    ASSERT_EQ(search_or_add_qe_item_and_seek(f.get(), odd), 0);
    const std::int64_t oddAt = q_ftell(f.get());
    // Gives the item a type the copy does not accept. It stays in the file until the direct call
    // to copy_a_cell has been checked.
    ASSERT_EQ(qe_write_value_cell(f.get(), oddAt, 0x50, 0, 0), 0);

    // A result of 1 says that the item was found and not added. The search leaves the position on
    // its value cell, which is read at once because the next search moves on.
    ASSERT_EQ(search_or_add_qe_item_and_seek(f.get(), notice), 1);
    Q_CELL_REF text{};
    ASSERT_EQ(qe_read_cell(f.get(), q_ftell(f.get()), &text), 0);
    ASSERT_EQ(search_or_add_qe_item_and_seek(f.get(), shape), 1);
    Q_CELL_REF body{};
    ASSERT_EQ(qe_read_cell(f.get(), q_ftell(f.get()), &body), 0);
    ASSERT_EQ(body.type, QE_SHAPE);

    std::int64_t placed = 0;
    {
        File d(q_fopen(out.c_str(), "w+"));
        ASSERT_TRUE(d);
        // The text goes past the cell it is written at; the shape keeps one
        // older version behind it, each record on its own 16-byte boundary.
        EXPECT_EQ(copy_string(f.get(), d.get(), &text, 0), 0);
        // body.offset leads to the newest shape record in the source, and placed receives the
        // offset where that record lands in the new file.
        EXPECT_EQ(copy_shape_body(f.get(), d.get(), body.offset, 1, &placed), 0);
        EXPECT_EQ(copy_a_cell(f.get(), d.get(), oddAt, 64, 0), QE_ERR_VALUE_TYPE);
    }
    const auto b = ReadAll(out);
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(b[0], QE_STRING);
    const std::uint32_t at = Be32(b, 4);
    // The string cell fills bytes 0 to 7, so its text starts at 8, and the offset in the cell is
    // the one in the new file, not that of the source.
    EXPECT_EQ(at, 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[at])), "a notice");
    ASSERT_EQ(placed % 16, 0);
    ASSERT_GE(b.size(), static_cast<std::size_t>(placed) + 8);
    // A shape record starts with the offset of the next older version, then has its size and, from
    // byte 8, its data. An offset of 0 ends the chain.
    const std::uint32_t back = Be32(b, static_cast<std::size_t>(placed));
    EXPECT_EQ(Be32(b, static_cast<std::size_t>(placed) + 4), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[placed + 8]), 6), "newest");
    ASSERT_NE(back, 0u);
    // The older version lies in front of the newer one in the copy, so a link always leads back to
    // a record already written.
    EXPECT_LT(back, placed);
    EXPECT_EQ(back % 16, 0u);
    EXPECT_EQ(Be32(b, back), 0u) << "only one older version is kept";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[back + 8]), 5), "older");

    // The root through copy_dictionary gives what the whole compaction gives,
    // once the odd cell holds an integer.
    ASSERT_EQ(qe_write_value_cell(f.get(), oddAt, QE_INT, 0, 7), 0);
    const std::string whole = tmp / "whole.qe", root = tmp / "root.qe";
    ASSERT_EQ(qTvFileCopy(name.c_str(), whole.c_str(), 2), 0);
    {
        File d(q_fopen(root.c_str(), "w+"));
        Q_CELL_REF top{};
        ASSERT_EQ(qe_read_cell(f.get(), 0, &top), 0);
        EXPECT_EQ(copy_dictionary(f.get(), d.get(), &top, 0, 2), 0);
    }
    // The bytes are compared and not only the dumps, so both ways must also place every block at
    // the same offset.
    EXPECT_EQ(ReadAll(root), ReadAll(whole));
}

TEST(DictFile, DeleteAndWholeDictionary) {
    TempFolder tmp;
    File f(create_and_open_qe_file((tmp / "del.qe").c_str(), 1));
    const Q_PATH_ELEMENT dict[] = {{QE_STRING, szCharFigures, 0}, {}};
    const Q_PATH_ELEMENT item[] = {{QE_STRING, szCharFigures, 0}, {QE_INT, nullptr, 5}, {}};
    ASSERT_EQ(WriteInt(f.get(), item, 55), 0);
    // Deleting a key that is not there is an error, also when the dictionary is empty, as is
    // checked again below.
    EXPECT_EQ(delete_item_in_dict(f.get(), 6, dict), QE_ERR_DELETE);
    EXPECT_EQ(delete_item_in_dict(f.get(), 5, dict), 0);
    // Starts at -1 so that the 0 expected for the empty dictionary must come from the call.
    std::int32_t count = -1;
    HGLOBAL ids = 0;
    EXPECT_EQ(get_int_dict_id_list(f.get(), &count, &ids, 1, dict), 0);
    EXPECT_EQ(count, 0);
    GlobalFree(ids);
    EXPECT_EQ(delete_item_in_dict(f.get(), 5, dict), QE_ERR_DELETE) << "empty";
    const Q_PATH_ELEMENT fontType[] = {{QE_STRING, szFontType, 0}, {}};
    // The value of FontType is an integer, so there is no dictionary to delete from, and this has
    // an error code of its own.
    EXPECT_EQ(delete_item_in_dict(f.get(), 1, fontType), QE_ERR_DELETE_NOT_DICT);

    for (int k : {30, 10, 20}) {
        const Q_PATH_ELEMENT p[] = {{QE_STRING, szCharFigures, 0}, {QE_INT, nullptr, k}, {}};
        ASSERT_EQ(WriteInt(f.get(), p, k), 0);
    }
    ASSERT_EQ(get_int_dict_id_list(f.get(), &count, &ids, 1, dict), 0);
    ASSERT_EQ(count, 3);
    const auto* v = static_cast<const std::int64_t*>(GlobalLock(ids));
    // The keys went in as 30, 10, 20. The 1 passed to the call asks for them in rising order, and
    // the list holds 64-bit numbers.
    EXPECT_EQ(std::vector<std::int64_t>(v, v + 3), (std::vector<std::int64_t>{10, 20, 30}));
    GlobalFree(ids);
    // Twelve slots do not fit the capacity of 8: a new block takes them.
    HGLOBAL whole = 0;
    std::int64_t bytes = 0;
    ASSERT_EQ(get_whole_dict(f.get(), &whole, &count, &bytes, dict), 0);
    EXPECT_EQ(count, 3);
    // The block comes back at full capacity, 8 slots of 16 bytes, although only 3 are in use. The
    // count, not the size, tells which slots hold items.
    EXPECT_EQ(bytes, 8 * 16);
    HGLOBAL twelve = GlobalAlloc(GHND, 12 * 16);
    auto* s = static_cast<std::uint8_t*>(GlobalLock(twelve));
    for (int i = 0; i < 12; ++i) {
        std::memcpy(s + 16 * i, static_cast<std::uint8_t*>(GlobalLock(whole)) + 16 * (i % 3), 16);
        // Byte 7 of a slot is the lowest byte of its integer key. The source keys are all below
        // 256, so changing this byte alone gives the keys 40 to 51.
        s[16 * i + 7] = static_cast<std::uint8_t>(40 + i);
    }
    EXPECT_EQ(set_whole_dict_data(f.get(), twelve, 12, dict), 0);
    ASSERT_EQ(get_int_dict_id_list(f.get(), &count, &ids, 0, dict), 0);
    EXPECT_EQ(count, 12);
    // The blocks handed out by the reads and the one passed to the write all remain the caller's
    // to free.
    GlobalFree(ids);
    GlobalFree(whole);
    GlobalFree(twelve);
}

// The whole-dictionary write lets several codes hold one outline: the
// compacted copy holds each shared outline once, the same for every code.
// The same holds for the other parts it lets cells share.
// A shape rewritten a hundred thousand times keeps every version when the
// copy is asked to.
TEST(DictFile, CompactionCopiesSharedPartsOnceAndLongChainsWhole) {
    TempFolder tmp;
    const std::string name = tmp / "alias.qe", copy = tmp / "alias-copy.qe";
    // Two neighbouring codes differ in their letter: 1601 is odd and gives b, 1602 gives a. A
    // mix-up of the two outlines would therefore show.
    const auto outline = [](int code) { return std::string(60000, char('a' + code % 2)); };
    const Q_PATH_ELEMENT chars[] = {{QE_STRING, szCharStrings, 0}, {}};
    {
        File f(create_and_open_qe_file(name.c_str(), 1));
        for (int code : {1601, 1602}) {
            const Q_PATH_ELEMENT p[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, code}, {}};
            ASSERT_EQ(WriteShape(f.get(), p, outline(code)), 0);
        }
        HGLOBAL whole = 0;
        std::int32_t count = 0;
        std::int64_t bytes = 0;
        ASSERT_EQ(get_whole_dict(f.get(), &whole, &count, &bytes, chars), 0);
        ASSERT_EQ(count, 2);
        // Codes 1601 to 1606 take the two outlines in turn.
        HGLOBAL six = GlobalAlloc(GHND, 6 * 16);
        auto* s = static_cast<std::uint8_t*>(GlobalLock(six));
        for (int i = 0; i < 6; ++i) {
            std::memcpy(s + 16 * i, static_cast<std::uint8_t*>(GlobalLock(whole)) + 16 * (i % 2), 16);
            // The key takes two bytes, so 1601, which is 0x0641, is stored as 6 and 0x41. The
            // value cell is copied unchanged and goes on pointing at the outline of the source
            // slot.
            s[16 * i + 6] = static_cast<std::uint8_t>((1601 + i) >> 8);
            s[16 * i + 7] = static_cast<std::uint8_t>((1601 + i) & 0xFF);
        }
        ASSERT_EQ(set_whole_dict_data(f.get(), six, 6, chars), 0);
        GlobalFree(whole);
        GlobalFree(six);
    }
    ASSERT_EQ(qTvFileCopy(name.c_str(), copy.c_str(), 1), 0);
    EXPECT_EQ(Dump(copy), Dump(name, 1));
    // The two outlines take 120,000 bytes, and a third copy of either would reach the limit of
    // 180,000.
    EXPECT_LT(ReadAll(copy).size(), 3 * 60000u) << "each outline once";
    {
        File c(q_fopen(copy.c_str(), "r"));
        for (int code = 1601; code <= 1606; ++code) {
            const Q_PATH_ELEMENT p[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, code}, {}};
            int rc = 0;
            // Code 1604 is 3 past 1601, the rest by 2 is 1, and so it must read the outline of
            // 1602.
            EXPECT_EQ(ReadShape(c.get(), p, 0, &rc), outline(1601 + (code - 1601) % 2)) << code;
            EXPECT_EQ(rc, 0);
        }
    }

    // Other parts the whole-dictionary write shares: one array for three
    // codes, each version of a rewritten shape taken by a code of its own,
    // and a string cell holding the first bytes of another's string. The
    // copy reads back as the file does.
    const auto slotsOf = [](HGLOBAL whole, std::int32_t count, int from, const std::vector<int>& codes) {
        HGLOBAL b = GlobalAlloc(GHND, std::size_t(count + std::int32_t(codes.size())) * 16);
        auto* s = static_cast<std::uint8_t*>(GlobalLock(b));
        std::memcpy(s, GlobalLock(whole), std::size_t(count) * 16);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            std::uint8_t* slot = s + 16 * (std::size_t(count) + i);
            std::memcpy(slot, static_cast<std::uint8_t*>(GlobalLock(whole)) + 16 * from, 16);
            slot[4] = slot[5] = 0;
            slot[6] = static_cast<std::uint8_t>(codes[i] >> 8);
            slot[7] = static_cast<std::uint8_t>(codes[i] & 0xFF);
        }
        return b;
    };
    const std::string parts = tmp / "parts.qe", partsCopy = tmp / "parts-copy.qe";
    {
        File f(create_and_open_qe_file(parts.c_str(), 1));
        const Q_PATH_ELEMENT figures[] = {{QE_STRING, szCharFigures, 0}, {}};
        const Q_PATH_ELEMENT figure[] = {{QE_STRING, szCharFigures, 0}, {QE_INT, nullptr, 1}, {}};
        ASSERT_GE(search_or_add_qe_item_and_seek(f.get(), figure), 0);
        std::vector<std::int16_t> values(4000, 7);
        ASSERT_EQ(update_array_data(f.get(), nullptr, nullptr, values.data(), 4000), 0);
        HGLOBAL whole = 0;
        std::int32_t count = 0;
        std::int64_t bytes = 0;
        ASSERT_EQ(get_whole_dict(f.get(), &whole, &count, &bytes, figures), 0);
        HGLOBAL three = slotsOf(whole, count, 0, {2, 3});
        ASSERT_EQ(set_whole_dict_data(f.get(), three, count + 2, figures), 0);
        GlobalFree(whole);
        GlobalFree(three);

        const Q_PATH_ELEMENT shape[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 1601}, {}};
        for (int v = 0; v < 100; ++v) {
            ASSERT_EQ(WriteShape(f.get(), shape, std::string(200, char('a' + v % 26))), 0);
            ASSERT_EQ(get_whole_dict(f.get(), &whole, &count, &bytes, chars), 0);
            // Slot 0 holds code 1601, so code 2000 + v takes the version just written. The next
            // round puts a newer one in front of it for 1601 only, and code 2000 + v is left
            // pointing into the middle of that chain.
            HGLOBAL more = slotsOf(whole, count, 0, {2000 + v});
            ASSERT_EQ(set_whole_dict_data(f.get(), more, count + 1, chars), 0);
            GlobalFree(whole);
            GlobalFree(more);
        }

        const Q_PATH_ELEMENT info[] = {{QE_STRING, szFontInfo, 0}, {}};
        ASSERT_EQ(get_whole_dict(f.get(), &whole, &count, &bytes, info), 0);
        ASSERT_GE(count, 2);
        auto* s = static_cast<std::uint8_t*>(GlobalLock(whole));
        // Slot 0 gets the value cell of slot 1, offset included, and then a count of 5. Both
        // strings now start at the same byte, but the first one stops after 5.
        std::memcpy(s + 8, s + 24, 8);
        s[8 + 2] = 0;
        s[8 + 3] = 5;
        ASSERT_EQ(set_whole_dict_data(f.get(), whole, count, info), 0);
        GlobalFree(whole);
    }
    // 1000 is more than the 100 versions written, so nothing is dropped and the full dumps can be
    // compared.
    ASSERT_EQ(qTvFileCopy(parts.c_str(), partsCopy.c_str(), 1000), 0);
    EXPECT_EQ(Dump(partsCopy), Dump(parts));
    for (const char* key : {szDate, szUpdate}) {
        const Q_PATH_ELEMENT p[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, key, 0}, {}};
        std::string texts[2];
        int i = 0;
        for (const std::string& file : {parts, partsCopy}) {
            File f(q_fopen(file.c_str(), "r"));
            char text[64] = {};
            EXPECT_GE(read_qe_string_item(f.get(), text, sizeof text, p), 0) << key << " in " << file;
            texts[i++] = text;
        }
        // The shortened string is not compared with a fixed text. What counts is that the copy
        // reads the same as the file it came from.
        EXPECT_EQ(texts[1], texts[0]) << key;
    }

    const std::string chain = tmp / "chain.qe", chainCopy = tmp / "chain-copy.qe";
    const Q_PATH_ELEMENT shape[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 1601}, {}};
    {
        File f(create_and_open_qe_file(chain.c_str(), 1));
        // Each write adds one link, so the chain gets 100,000 records. This checks that the copy
        // and the version count can follow a chain of that length to its end.
        for (int v = 0; v < 100000; ++v) ASSERT_EQ(WriteShape(f.get(), shape, std::to_string(v)), 0);
    }
    // The limit lies far above the number of versions, so every one of them is kept.
    ASSERT_EQ(qTvFileCopy(chain.c_str(), chainCopy.c_str(), 1 << 30), 0);
    File c(q_fopen(chainCopy.c_str(), "r"));
    std::int32_t versions = 0;
    EXPECT_EQ(qe_shape_version_count(c.get(), &versions, shape), 0);
    EXPECT_EQ(versions, 99999);
    int rc = 0;
    EXPECT_EQ(ReadShape(c.get(), shape, 0, &rc), "99999");
    // Version 99999 is the oldest and holds the text of the first write, which shows that the
    // order survived as well as the number.
    EXPECT_EQ(ReadShape(c.get(), shape, 99999, &rc), "0");
}

TEST(DictFile, DatesCodesAndBackupNames) {
    Q_DATE d{};
    date_string_to_date_struct("20040615093005", &d);
    EXPECT_EQ(d.second, 5);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.day, 15);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.year, 2004);
    // 14 digits and the closing zero need 15 bytes.
    char text[16];
    date_struct_to_date_string(&d, text);
    EXPECT_STREQ(text, "20040615093005");
    // The struct still holds the date from before, so the zeros show that an empty text clears the
    // fields and does not leave them as they were.
    date_string_to_date_struct("", &d);
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(d.second, 0);
    // The fields have fixed columns. The month is the two characters after the year, here a space
    // and 6, and the day, for which no text is left, becomes 0.
    date_string_to_date_struct("2004 6", &d);
    EXPECT_EQ(d.year, 2004);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.day, 0);
    EXPECT_EQ(q_get_ku_code_from_char_code(1601), 16);
    // -150 by 100 gives -1 because integer division in C++ cuts toward zero; rounding down would
    // give -2.
    EXPECT_EQ(q_get_ku_code_from_char_code(-150), -1);

    TempFolder tmp;
    WriteAll(tmp / "a.b:c", {1, 2, 3});
    WriteAll(tmp / "font.dic", {4, 5});
    // A null extension stands for bak. The dot before the colon does not start an extension, so
    // the new one is added to the whole name, while font.dic has its own replaced.
    EXPECT_EQ(q_file_backup((tmp / "a.b:c").c_str(), nullptr), 0);
    EXPECT_EQ(q_file_backup((tmp / "font.dic").c_str(), "old"), 0);
    EXPECT_EQ(ReadAll(tmp / "a.b:c.bak"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadAll(tmp / "font.old"), (std::vector<std::uint8_t>{4, 5}));
    // A file that does not exist leaves nothing to back up, which counts as success.
    EXPECT_EQ(q_file_backup((tmp / "missing").c_str(), nullptr), 0);
    std::filesystem::create_directory(tmp / "dir.d");
    WriteAll(tmp / "dir.d/font", {6});
    EXPECT_EQ(q_file_backup((tmp / "dir.d/font").c_str(), nullptr), 0);
    EXPECT_EQ(ReadAll(tmp / "dir.d/font.bak"), (std::vector<std::uint8_t>{6}));
    EXPECT_FALSE(std::filesystem::exists(tmp / "dir.bak")) << "a dot in the folder's name is no extension";
}

TEST(DictFile, HostileFilesFailCleanly) {
    TempFolder tmp;
    const std::string name = tmp / "good.qe";
    {
        File f(create_and_open_qe_file(name.c_str(), 1));
        for (int code : {101, 102}) {
            const Q_PATH_ELEMENT path[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, code}, {}};
            for (int v = 0; v < 2; ++v) ASSERT_EQ(WriteShape(f.get(), path, std::string(40, char('a' + v))), 0);
        }
        const Q_PATH_ELEMENT notice[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, szNotice, 0}, {}};
        ASSERT_EQ(update_qe_string_item(f.get(), "notice", notice), 0);
    }
    const auto good = ReadAll(name);
    const Q_PATH_ELEMENT shape[] = {{QE_STRING, szCharStrings, 0}, {QE_INT, nullptr, 101}, {}};
    const Q_PATH_ELEMENT chars[] = {{QE_STRING, szCharStrings, 0}, {}};
    const Q_PATH_ELEMENT notice[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, szNotice, 0}, {}};
    // Runs the reading calls, the copy and then two writes over one damaged file. Their results
    // are not looked at, since a changed byte may or may not matter to a given call. The point is
    // that each call comes back.
    auto exercise = [&](const std::vector<std::uint8_t>& bytes) {
        const std::string bad = tmp / "bad.qe";
        WriteAll(bad, bytes);
        {
            File f(q_fopen(bad.c_str(), "r"));
            ASSERT_TRUE(f);
            int rc;
            // Version 1 makes the read follow the link from the newest record to the older one, so
            // a damaged link is used too.
            ReadShape(f.get(), shape, 1, &rc);
            std::int32_t n;
            qe_shape_version_count(f.get(), &n, shape);
            HGLOBAL block = 0;
            get_int_dict_id_list(f.get(), &n, &block, 1, chars);
            GlobalFree(block);
            std::int64_t size;
            get_whole_dict(f.get(), &block, &n, &size, chars);
            GlobalFree(block);
            char text[64];
            read_qe_string_item(f.get(), text, sizeof text, notice);
        }
        qTvFileCopy(bad.c_str(), (tmp / "copy.qe").c_str(), 3);
        // Writing has to find its place through the same counts and offsets, so the damaged file
        // is opened again for update. The new item needs a dictionary inside the root, which takes
        // the search through the adding path as well.
        File w(q_fopen(bad.c_str(), "r+"));
        ASSERT_TRUE(w);
        WriteShape(w.get(), shape, "new");
        const Q_PATH_ELEMENT added[] = {{QE_STRING, szPrivate, 0}, {QE_STRING, szBlueValues, 0}, {}};
        search_or_add_qe_item_and_seek(w.get(), added);
    };
    // Cut short at every length.
    for (std::size_t len = 0; len < good.size(); len += 3)
        exercise(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len)));
    // Cycles: the CharStrings dictionary pointing back at the root block, and
    // a shape record that links to itself.
    {
        auto cyclic = good;
        for (std::size_t o = 0; o + 8 <= cyclic.size(); o += 8)
            if (cyclic[o] == 0x42 && o != 0) {
                // Each cell that looks like a dictionary, apart from the root cell itself, gets
                // the offset and count of the root. Walking down through such a cell leads to the
                // root's slots again without end.
                std::memcpy(&cyclic[o + 4], &cyclic[4], 4);
                cyclic[o + 2] = cyclic[2];
                cyclic[o + 3] = cyclic[3];
            }
        exercise(cyclic);
        auto loop = good;
        // For a shape cell, the first four bytes of its record are the link to the older version.
        // They are overwritten with the record's own offset, taken from bytes 4 to 7 of the cell.
        for (std::size_t o = 0; o + 8 <= loop.size(); o += 8)
            if (loop[o] == 0x30 && loop[o + 1] == 0 && Be32(loop, o + 4) + 8u <= loop.size())
                std::memcpy(&loop[Be32(loop, o + 4)], &loop[o + 4], 4);
        exercise(loop);
        // bad.qe stays on disk after exercise returns. The count must end with an error here and
        // not go round the loop.
        File f(q_fopen((tmp / "bad.qe").c_str(), "r"));
        std::int32_t n = 0;
        EXPECT_LT(qe_shape_version_count(f.get(), &n, shape), 0);
    }
    // Cells sharing what they point at: eight levels of arrays whose four
    // cells each point at the same next level hold 65,536 cells in 288
    // bytes. Each level is copied once, as the file holds it. When the top
    // level's cells point back at the top level itself the copy would grow
    // exponentially down to the depth limit; it stops instead.
    for (const bool loops : {false, true}) {
        SCOPED_TRACE(loops ? "levels that loop" : "levels that share");
        auto shared = good;
        while (shared.size() % 8) shared.push_back(0);
        const std::size_t first = shared.size();
        for (int level = 0; level < 9; ++level) {
            // Four cells take 32 bytes, so level n starts at first + 32 * n and each level points
            // at the one after it. In the looping case every level points back at first. Level 8
            // holds plain integers and ends the walk.
            const auto next = static_cast<std::uint32_t>(loops ? first : first + 32 * (level + 1));
            for (int k = 0; k < 4; ++k)
                if (level < 8)
                    shared.insert(shared.end(), {QE_ARRAY, 0, 0, 4, std::uint8_t(next >> 24),
                                                 std::uint8_t(next >> 16), std::uint8_t(next >> 8),
                                                 std::uint8_t(next)});
                else
                    shared.insert(shared.end(), {QE_INT, 0, 0, 0, 0, 0, 0, 7});
        }
        // The root's first value (the font type) becomes the top level.
        const std::uint32_t root = Be32(shared, 4);
        const std::uint8_t top[8] = {QE_ARRAY, 0, 0, 4, std::uint8_t(first >> 24), std::uint8_t(first >> 16),
                                     std::uint8_t(first >> 8), std::uint8_t(first)};
        // The value of slot 0 lies 24 bytes into the root block, after the 16-byte header and the
        // 8-byte key cell.
        std::memcpy(&shared[root + 24], top, 8);
        WriteAll(tmp / "shared.qe", shared);
        const int copied = qTvFileCopy((tmp / "shared.qe").c_str(), (tmp / "copy.qe").c_str(), 1);
        if (loops)
            EXPECT_NE(copied, 0);
        else
            EXPECT_EQ(copied, 0);
        // Copying every path on its own would need 65,536 cells of 8 bytes, about half a megabyte,
        // far beyond this limit. It also holds for what a stopped copy leaves behind.
        EXPECT_LT(ReadAll(tmp / "copy.qe").size(), 2 * shared.size());
        exercise(shared);
    }
    // Lying counts, offsets and sizes.
    std::mt19937 rng(58);
    // The generator has a fixed seed, so each run damages the same bytes. Every round starts from
    // the good file again, with at most four bytes changed, so that much of the structure stays
    // readable and the calls get past the first cell.
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        for (int k = 0; k < 4; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        exercise(bytes);
    }
}
