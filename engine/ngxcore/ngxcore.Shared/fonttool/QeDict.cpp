/*
 * Reads and edits a tree-shaped font file in place, built from 8-byte big-endian cells that hold
 * either a plain value or the offset and count of a string, array, dictionary or shape record. The
 * cell at position 0 is the root dictionary, and paths of up to four keys are followed down from
 * it. Several helpers pass their result on through the file position, leaving it on a value cell
 * that the next call picks up with q_ftell, so no seek may come between them. Strings, arrays and
 * shapes are updated by appending new data and then repointing the cell, which leaves old bytes
 * behind. The copier at the end rebuilds a file from what its root still reaches, and
 * q_shrink_file uses it to replace the font.
 */
#include "fonttool/QeDict.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ngxcore {

const char szFontType[] = "FontType", szPaintType[] = "PaintType", szFontName[] = "FontName",
           szFontMatrix[] = "FontMatrix", szFontBBox[] = "FontBBox", szFontInfo[] = "FontInfo",
           szNotice[] = "Notice", szFullName[] = "FullName", szFamilyName[] = "FamilyName", szWeight[] = "Weight",
           szVersion[] = "version", szDate[] = "date", szUpdate[] = "update", szItalicAngle[] = "ItalicAngle",
           szIsFixedPitch[] = "isFixedPitch", szUnderlinePosition[] = "UnderlinePosition",
           szUnderlineThickness[] = "UnderlineThickness", szVLineWidth[] = "VLineWidth",
           szHLineWidth[] = "HLineWidth", szPrivate[] = "Private", szBlueValues[] = "BlueValues",
           szSubrs[] = "Subrs", szCharStrings[] = "CharStrings", szCharFigures[] = "CharFigures",
           szEncoding[] = "Encoding", szOS2[] = "OS2", szCAFD[] = "CAFD", szItalicBase[] = "ItalicBase";

namespace {

constexpr std::int64_t kCopyChunk = 4096;
// Dictionaries nest a few levels deep in any real font; a deeper chain in a
// file can only be a loop of cells.
constexpr int kMaxDepth = 32;

struct QFileCloser {
    void operator()(Q_FILE* f) const { q_fclose(f); }
};
using FileOwner = std::unique_ptr<Q_FILE, QFileCloser>;

// Frees its block at the end of the scope. release() sets the handle to 0 first, so a block given
// to the caller is not freed here as well.
struct BlockOwner {
    HGLOBAL h = 0;
    ~BlockOwner() { GlobalFree(h); }
    HGLOBAL release() { return std::exchange(h, 0); }
};

// Numbers in the file are big-endian whatever the host is: the bytes 00 00 01 90 give 400. Each
// byte is widened before the shift, because shifting a promoted int by 24 could run into its sign
// bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}
void PutBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

std::int64_t End(Q_FILE* f) {
    return q_ftell_end(f);
}

// Reads only what the file really holds, so no offset from a file can send a
// read outside it.
bool ReadAt(Q_FILE* f, std::int64_t pos, void* buffer, std::int64_t n) {
    // The room left is compared with n, instead of adding pos and n, so large values cannot
    // overflow the test. Reading 0 bytes at the very end succeeds.
    if (pos < 0 || n < 0 || pos > End(f) || n > End(f) - pos) return false;
    if (q_fseek(f, pos, 0) != 0) return false;
    return n == 0 || q_fread(buffer, 1, n, f) == n;
}

bool WriteAt(Q_FILE* f, std::int64_t pos, const void* data, std::int64_t n) {
    // Cells store offsets in 32 bits, so a start beyond that could not be pointed at. Only the
    // start is tested here; callers that write long blocks check the end themselves.
    if (pos < 0 || pos > 0xFFFFFFFFLL) return false;
    if (pos > End(f)) {
        // Bytes between the old end and pos become part of the file as zeros.
        static const std::uint8_t zeros[512] = {};
        if (q_fseek(f, End(f), 0) != 0) return false;
        // The gap is measured once and then counted down. With the file ending at 100 and pos at
        // 1200, the 1100 zero bytes go out as 512, 512 and 76.
        for (std::int64_t gap = pos - End(f); gap > 0;) {
            const std::int64_t k = std::min<std::int64_t>(gap, sizeof zeros);
            if (q_fwrite(zeros, 1, k, f) != k) return false;
            gap -= k;
        }
    }
    if (q_fseek(f, pos, 0) != 0) return false;
    return n == 0 || q_fwrite(data, 1, n, f) == n;
}

// Makes the file at least upTo bytes long by writing its last byte and letting WriteAt fill the
// gap with zeros. It does not shorten a file or touch bytes already there.
bool Reserve(Q_FILE* f, std::int64_t upTo) {
    if (End(f) >= upTo) return true;
    const std::uint8_t zero = 0;
    return WriteAt(f, upTo - 1, &zero, 1);
}

// The cell layout is a type byte, a second byte, a 16-bit count and a 32-bit value or offset. An
// integer cell keeps its number in the last four bytes, while a string keeps its length in count
// and its place in value.
void Encode(std::uint8_t* b, std::uint8_t type, std::uint8_t second, std::uint16_t count, std::uint32_t value) {
    b[0] = type;
    b[1] = second;
    PutBe16(b + 2, count);
    PutBe32(b + 4, value);
}

bool WriteCell(Q_FILE* f, std::int64_t pos, std::uint8_t type, std::uint8_t second, std::uint16_t count,
               std::uint32_t value) {
    std::uint8_t b[8];
    Encode(b, type, second, count, value);
    return WriteAt(f, pos, b, 8);
}

// Picks a 16-aligned place strictly past both the file end and the cell that will point there,
// moving on 1 to 16 bytes. For an empty file and a cell at 0 it takes 8 and gives 16; an end of
// 160 gives 176.
std::int64_t NewDictPlace(std::int64_t end, std::int64_t cellPos) {
    const std::int64_t p = std::max(end, cellPos + 8);
    return p + 16 - (p % 16);
}

// A path ends at an element of type 0 or after four elements, and anything beyond the fourth is
// ignored. A null path has length 0 and means the root cell.
int PathLength(const Q_PATH_ELEMENT* path) {
    int n = 0;
    while (path && n < 4 && path[n].type != 0) ++n;
    return n;
}

// A dictionary block opens with 16 bytes, of which the first two are the number of slots it has
// room for. The number in use is kept in the cell that points at the block, not here.
int ReadHeader(Q_FILE* f, std::int64_t offset, std::uint16_t* capacity) {
    std::uint8_t h[16];
    if (!ReadAt(f, offset, h, 16)) return QE_ERR_HEADER_READ;
    *capacity = Be16(h);
    return 0;
}

}  // namespace

// Records where the cell lies so that it can be rewritten later, and leaves the file position just
// past the cell. On a failed read the caller's struct is left unchanged.
int qe_read_cell(Q_FILE* file, std::int64_t position, Q_CELL_REF* cell) {
    std::uint8_t b[8];
    if (!ReadAt(file, position, b, 8)) return QE_ERR_CELL_READ;
    cell->position = position;
    cell->type = b[0];
    cell->second = b[1];
    cell->count = Be16(b + 2);
    cell->offset = Be32(b + 4);
    q_fseek(file, position + 8, 0);
    return 0;
}

// Replaces type, count and value but carries over the second byte of a cell that is already there.
// The position ends at the start of the cell, not after it, so a caller can write or read the same
// cell next.
int qe_write_value_cell(Q_FILE* file, std::int64_t position, std::uint8_t type, std::uint16_t count,
                        std::uint32_t value) {
    std::uint8_t second = 0;
    Q_CELL_REF old{};
    if (position + 8 <= End(file) && qe_read_cell(file, position, &old) == 0) second = old.second;
    if (!WriteCell(file, position, type, second, count, value)) return QE_ERR_CELL_WRITE;
    q_fseek(file, position, 0);
    return 0;
}

int qe_create_new_dict(Q_FILE* file, std::int64_t c) {
    // A new dictionary takes 144 bytes: a 16-byte header and 8 slots of 16 bytes, each slot a key
    // cell followed by a value cell. In an empty file it lies at 16 and ends at 160.
    const std::int64_t p = NewDictPlace(End(file), c);
    if (p + 144 > 0xFFFFFFFFLL || !Reserve(file, p + 144)) return QE_ERR_HEADER_WRITE;
    std::uint8_t block[144] = {};
    PutBe16(block, 8);
    if (!WriteAt(file, p, block, 16)) return QE_ERR_HEADER_WRITE;
    if (!WriteAt(file, p + 16, block + 16, 128)) return QE_ERR_CELL_WRITE;
    // The cell is pointed at the block last, so a failed write before this does not leave it
    // referring to a half-made dictionary.
    if (!WriteCell(file, c, QE_DICT, 0, 0, static_cast<std::uint32_t>(p))) return QE_ERR_CELL_WRITE;
    q_fseek(file, c, 0);
    return 0;
}

// Returns 1 with the file position on the matching value cell, 0 when the key is absent, or an
// error. Slots are scanned in order and the first match wins. Integer keys are compared by their
// low 32 bits, since that is all a cell stores.
int search_item_in_dict(Q_FILE* file, std::uint8_t parentType, std::uint16_t parentCount, std::int64_t parentOffset,
                        std::uint8_t keyType, const char* keyText, std::int64_t key) {
    if (parentType != QE_DICT) return QE_ERR_NOT_DICT;
    std::uint16_t capacity;
    if (int rc = ReadHeader(file, parentOffset, &capacity); rc) return rc;
    for (std::uint32_t i = 0; i < parentCount; ++i) {
        const std::int64_t slot = parentOffset + 16 + 16LL * i;
        Q_CELL_REF k{};
        if (qe_read_cell(file, slot, &k) != 0) return QE_ERR_CELL_READ;
        if (keyType == QE_STRING) {
            if (k.type != QE_STRING || !keyText) continue;
            char stored[512];
            const std::int64_t n = std::min<std::int64_t>(k.count, 512);
            // A key whose text is empty or cannot be read is passed over as a non-match, while an
            // unreadable key cell ends the search with an error.
            if (n <= 0 || !ReadAt(file, k.offset, stored, n)) continue;
            stored[n - 1] = '\0';
            // The key's terminating zero must be met within 511 characters.
            std::int64_t j = 0;
            while (j < n && stored[j] == keyText[j] && keyText[j] != '\0') ++j;
            // A stored count includes the terminating zero. "date" has count 5 and matches when j
            // stops at 4 with a zero on both sides; looking for "dat" stops at 3, where the stored
            // text has an "e". An empty key does not match, because j must be at least 1.
            if (j < n && stored[j] == keyText[j] && keyText[j] == '\0' && j >= 1 && j <= 511) {
                q_fseek(file, slot + 8, 0);
                return 1;
            }
        } else if (k.type == QE_INT && static_cast<std::uint32_t>(k.offset) == static_cast<std::uint32_t>(key)) {
            q_fseek(file, slot + 8, 0);
            return 1;
        }
    }
    return 0;
}

namespace {

// Follows path from the root; with make, adds what is missing. Leaves the
// position of the last element's value cell in *at.
int Walk(Q_FILE* f, const Q_PATH_ELEMENT* path, bool make, std::int64_t* at) {
    // Position 0 is the root cell, so an empty path ends there.
    std::int64_t pos = 0;
    bool added = false, existed = true;
    const int n = PathLength(path);
    for (int i = 0; i < n; ++i) {
        // A value cell added in the previous round becomes a dictionary only when another path
        // element follows. The last element's cell is thus left for the caller to fill with its
        // own type.
        if (added) {
            if (int rc = qe_create_new_dict(f, pos); rc) return rc;
        }
        Q_CELL_REF cell{};
        if (qe_read_cell(f, pos, &cell) != 0) return QE_ERR_CELL_READ;
        const Q_PATH_ELEMENT& e = path[i];
        const int rc = search_item_in_dict(f, cell.type, cell.count, cell.offset, e.type, e.text, e.key);
        if (rc < 0) return rc;
        if (rc == 1) {
            // The search left the file position on the value cell, and that cell is the parent for
            // the next element.
            pos = q_ftell(f);
            added = false;
            continue;
        }
        // In a plain search *at receives the dictionary cell in which the key was missing, not a
        // place for the missing item.
        if (!make) {
            *at = pos;
            return QE_ERR_NOT_FOUND;
        }
        Q_CELL_REF key{};
        key.type = e.type;
        if (e.type == QE_STRING) {
            const std::size_t len = e.text ? std::strlen(e.text) : 0;
            // The 16-bit count must also cover the terminating zero, so 65534 characters is the
            // longest text that fits.
            if (len > 65534) return QE_ERR_STRING_WRITE;
            key.count = static_cast<std::uint16_t>(len + 1);
        } else {
            key.type = QE_INT;
            key.offset = static_cast<std::uint32_t>(e.key);
        }
        std::int64_t valuePos = 0;
        if (int r = add_item_to_dict(f, &key, e.text, &cell, &valuePos); r) return r;
        pos = valuePos;
        added = true;
        existed = false;
    }
    *at = pos;
    q_fseek(f, pos, 0);
    // 1 means that the whole path was there before the call; 0 means that something was added or
    // that the path was empty. Since both are successes, callers test for a negative result.
    return n == 0 ? 0 : (existed ? 1 : 0);
}

}  // namespace

// The position argument may be null. When the walk stops on an error other than a missing key, the
// value stored is 0, so look at the result before using it.
int search_item_from_top_and_seek(Q_FILE* file, std::int64_t* position, const Q_PATH_ELEMENT* path) {
    std::int64_t at = 0;
    const int rc = Walk(file, path, false, &at);
    if (position) *position = at;
    return rc;
}

// On success the file position is on the value cell, where qe_write_value_cell or
// update_array_data can follow directly. Dictionaries missing along the way have been created by
// then.
int search_or_add_qe_item_and_seek(Q_FILE* file, const Q_PATH_ELEMENT* path) {
    std::int64_t at = 0;
    return Walk(file, path, true, &at);
}

// Does not look for a duplicate key; Walk searches first and adds only after a miss. The parent
// struct is updated along with its cell in the file, as the dictionary may move and its count
// grows by one. The value cell itself is not written here.
int add_item_to_dict(Q_FILE* f, Q_CELL_REF* newKey, const char* keyText, Q_CELL_REF* parent,
                     std::int64_t* valuePosition) {
    std::uint16_t capacity;
    if (int rc = ReadHeader(f, parent->offset, &capacity); rc) return rc;
    if (parent->count >= capacity) {
        if (parent->type != QE_DICT) return QE_ERR_PARENT_NOT_DICT;
        if (parent->count == 0xFFFF || capacity >= 0xFFFF) return QE_ERR_HEADER_WRITE;
        // Relocate: copy the block to a fresh 16-aligned place past the end.
        const std::int64_t n = (End(f) / 16) * 16 + 16;
        // The block is copied whole, header included: a dictionary of 40 slots is 656 bytes.
        // Values are reached by absolute offsets, so moving the slots leaves those offsets valid.
        const std::int64_t bytes = 16 + 16LL * capacity;
        HGLOBAL hb = GlobalAlloc(GHND, kCopyChunk);
        auto* buf = static_cast<std::uint8_t*>(GlobalLock(hb));
        if (!buf) {
            GlobalFree(hb);
            return QE_ERR_NO_BUFFER;
        }
        int rc = 0;
        for (std::int64_t done = 0; done < bytes && rc == 0;) {
            const std::int64_t k = std::min(kCopyChunk, bytes - done);
            if (!ReadAt(f, parent->offset + done, buf, k)) rc = QE_ERR_RELOCATE_READ;
            else if (!WriteAt(f, n + done, buf, k)) rc = QE_ERR_RELOCATE_WRITE;
            done += k;
        }
        GlobalFree(hb);
        if (rc) return rc;
        // Small dictionaries gain 32 slots and larger ones double, up to the 16-bit limit: 8
        // becomes 40, then 80, then 160. Reserving the full size also keeps later appends out of
        // the spare slots.
        const std::uint32_t grown = capacity <= 32 ? capacity + 32u : std::min(2u * capacity, 0xFFFFu);
        if (n + 16 + 16LL * grown > 0xFFFFFFFFLL || !Reserve(f, n + 16 + 16LL * grown)) return QE_ERR_HEADER_WRITE;
        // The copied header still carries the old capacity, so it is replaced with the grown one.
        std::uint8_t h[16] = {};
        PutBe16(h, static_cast<std::uint16_t>(grown));
        if (!WriteAt(f, n, h, 16)) return QE_ERR_HEADER_WRITE;
        // The slot position below is worked out from this offset, so it must name the new block
        // first. The old block stays in the file, no longer reached through this cell.
        parent->offset = n;
        if (!WriteCell(f, parent->position, parent->type, parent->second, parent->count, static_cast<std::uint32_t>(n)))
            return QE_ERR_CELL_WRITE;
    }
    // Slots follow the 16-byte header. With the block at 16 and two keys in use, the new key goes
    // to 64 and its value cell to 72.
    const std::int64_t slot = parent->offset + 16 + 16LL * parent->count;
    newKey->position = slot;
    if (newKey->type == QE_STRING) {
        const std::int64_t len = newKey->count;
        const std::int64_t at = std::max(End(f), slot + len + 8);
        // The text and its terminating zero are written separately. A null text arrives with count
        // 1, so the first write has length 0 and only the zero byte is stored.
        if (!WriteAt(f, at, keyText, len - 1) || !WriteAt(f, at + len - 1, "", 1)) return QE_ERR_STRING_WRITE;
        newKey->offset = at;
    }
    if (!WriteCell(f, slot, newKey->type, newKey->second, newKey->count, static_cast<std::uint32_t>(newKey->offset)))
        return QE_ERR_CELL_WRITE;
    *valuePosition = slot + 8;
    // The count goes up only after the key cell is in place, so if an earlier write fails, the
    // unfinished slot lies outside the counted range.
    ++parent->count;
    if (!WriteCell(f, parent->position, parent->type, parent->second, parent->count,
                   static_cast<std::uint32_t>(parent->offset)))
        return QE_ERR_CELL_WRITE;
    q_fseek(f, slot + 8, 0);
    return 0;
}

// Opens the file emptied, builds the root dictionary at cell 0, then stores the font type and the
// two dates. The open file passes to the caller, who closes it; null is returned if any step
// fails.
Q_FILE* create_and_open_qe_file(const char* name, int fontType) {
    Q_FILE* f = q_fopen(name, "w+");
    if (!f) return nullptr;
    int rc = qe_create_new_dict(f, 0);
    const Q_PATH_ELEMENT type[] = {{QE_STRING, szFontType, 0}, {}};
    // The font type is cut to 16 bits and then sign-extended, so -1 is stored as 0xFFFFFFFF. The
    // position from the search is used at once, before anything else can move it.
    if (rc == 0 && (rc = search_or_add_qe_item_and_seek(f, type)) >= 0)
        rc = qe_write_value_cell(f, q_ftell(f), QE_INT, 0,
                                 static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(fontType))));
    Q_DATE now;
    q_current_date_get(&now);
    char text[16];
    date_struct_to_date_string(&now, text);
    // Both dates get the same text. The first round creates the FontInfo dictionary and the second
    // finds it and adds its own key.
    for (const char* key : {szDate, szUpdate}) {
        const Q_PATH_ELEMENT path[] = {{QE_STRING, szFontInfo, 0}, {QE_STRING, key, 0}, {}};
        if (rc >= 0) rc = update_qe_string_item(f, text, path);
    }
    if (rc < 0) {
        q_fclose(f);
        return nullptr;
    }
    return f;
}

// The new text is appended even when the old one is as long, because other cells may point at the
// old bytes. The cell is repointed after the text is written, so a failed text write leaves it on
// the old string.
int update_qe_string_item(Q_FILE* f, const char* text, const Q_PATH_ELEMENT* path) {
    const std::size_t len = std::strlen(text);
    if (len > 65534) return QE_ERR_STRING_WRITE;
    const int rc = search_or_add_qe_item_and_seek(f, path);
    if (rc < 0) return rc;
    const std::int64_t cell = q_ftell(f);
    const std::int64_t L = static_cast<std::int64_t>(len) + 1;
    // The end is measured after the path has been walked, since adding keys or dictionaries makes
    // the file longer.
    const std::int64_t at = std::max(End(f), cell + L + 8);
    if (!WriteAt(f, at, text, L)) return QE_ERR_STRING_WRITE;
    return qe_write_value_cell(f, cell, QE_STRING, static_cast<std::uint16_t>(L), static_cast<std::uint32_t>(at));
}

// The file position must already be on the value cell, normally from
// search_or_add_qe_item_and_seek. The first non-null source is used, in the order values64,
// realBits, values16; with none of them the array consists of all-zero cells.
int update_array_data(Q_FILE* f, const std::int64_t* values64, const std::uint32_t* realBits,
                      const std::int16_t* values16, int count) {
    if (count < 0 || count > 65535) return QE_ERR_CELL_WRITE;
    const std::int64_t cell = q_ftell(f);
    const std::int64_t at = std::max(End(f), cell + 8);
    std::string bytes(static_cast<std::size_t>(count) * 8, '\0');
    for (int i = 0; i < count; ++i) {
        // Each element becomes a full 8-byte cell, so 700 and -15 take 16 bytes and the second one
        // ends in FF FF FF F1. Building them in memory lets one write store the array.
        auto* b = reinterpret_cast<std::uint8_t*>(bytes.data()) + 8 * i;
        if (values64) Encode(b, QE_INT, 0, 0, static_cast<std::uint32_t>(values64[i]));
        else if (realBits) Encode(b, QE_REAL, 0, 0, realBits[i]);
        else if (values16) Encode(b, QE_INT, 0, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(values16[i])));
    }
    if (!WriteAt(f, at, bytes.data(), static_cast<std::int64_t>(bytes.size()))) return QE_ERR_CELL_WRITE;
    return qe_write_value_cell(f, cell, QE_ARRAY, static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(at));
}

// Adds a new version of a shape without touching the older ones. A record is a 4-byte link to the
// previous version, a 4-byte size and then the data, and the cell points at the newest. If the
// first record is at 1000 with 100 bytes of data and nothing else is appended, the next lies at
// 1108 and links back to 1000.
int write_shape_data(Q_FONT_HANDLE handle, Q_FILE* f, std::int64_t size, const void* data,
                     const Q_PATH_ELEMENT* path) {
    if (size < 0 || size > 0xFFFFFFFFLL) return QE_ERR_SHAPE_WRITE;
    std::int64_t at = 0;
    std::uint32_t back = 0;
    // A search that adds nothing comes first, because once the path is created it is too late to
    // tell a new shape from an existing one.
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0 && found != QE_ERR_NOT_FOUND) return found;
    if (found == 1) {
        Q_CELL_REF cell{};
        if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
        std::uint8_t h[8];
        // A cell holding another type of value is simply replaced: back stays 0 and the shape
        // starts a chain of its own.
        if (cell.type == QE_SHAPE) {
            if (!ReadAt(f, cell.offset, h, 8)) return QE_ERR_SHAPE_HEADER_READ;
            back = static_cast<std::uint32_t>(cell.offset);
        }
    } else if (auto* rec = static_cast<Q_FONT_HANDLE_REC*>(GlobalLock(handle))) {
        // A key is about to be added, so the lists held by the handle are marked stale. A further
        // version of an existing shape does not change the set of keys and skips this.
        rec->listsStale = 1;
    }
    const int rc = search_or_add_qe_item_and_seek(f, path);
    if (rc < 0) return rc;
    const std::int64_t cellPos = q_ftell(f);
    // Taking the end after the path exists places the record behind everything it can link to.
    // CopyShapeBody depends on links that go backwards and rejects others.
    const std::int64_t record = End(f);
    if (record + 8 + size > 0xFFFFFFFFLL) return QE_ERR_SHAPE_HEADER_WRITE;
    std::uint8_t h[8];
    PutBe32(h, back);
    PutBe32(h + 4, static_cast<std::uint32_t>(size));
    if (!WriteAt(f, record, h, 8)) return QE_ERR_SHAPE_HEADER_WRITE;
    if (!WriteAt(f, record + 8, data, size)) return QE_ERR_SHAPE_WRITE;
    // The cell is switched over last, so if writing the record fails, an existing shape still
    // shows its previous version.
    if (!WriteCell(f, cellPos, QE_SHAPE, 0, 0, static_cast<std::uint32_t>(record))) return QE_ERR_CELL_WRITE;
    return 0;
}

// The path names the dictionary and key is the integer entry to remove from it; text keys cannot
// be deleted this way. The removed value's own data stays in the file.
int delete_item_in_dict(Q_FILE* f, std::int64_t key, const Q_PATH_ELEMENT* path) {
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0) return found;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    if (cell.type != QE_DICT) return QE_ERR_DELETE_NOT_DICT;
    std::uint16_t capacity;
    if (ReadHeader(f, cell.offset, &capacity) != 0) return QE_ERR_HEADER_READ;
    if (cell.count == 0) return QE_ERR_DELETE;
    std::int64_t hit = -1;
    for (std::uint32_t i = 0; i < cell.count && hit < 0; ++i) {
        Q_CELL_REF k{};
        if (qe_read_cell(f, cell.offset + 16 + 16LL * i, &k) != 0) return QE_ERR_DELETE;
        if (k.type == QE_INT && static_cast<std::uint32_t>(k.offset) == static_cast<std::uint32_t>(key)) hit = i;
    }
    if (hit < 0) return QE_ERR_DELETE;
    // The later slots move down one place in ascending order, so each is read before it is
    // overwritten and the key order is kept. With 5 keys and a hit at 1, slots 2, 3 and 4 become
    // 1, 2 and 3.
    for (std::int64_t i = hit + 1; i < cell.count; ++i) {
        std::uint8_t slot[16];
        if (!ReadAt(f, cell.offset + 16 + 16 * i, slot, 16)) return QE_ERR_CELL_READ;
        if (!WriteAt(f, cell.offset + 16 * i, slot, 16)) return QE_ERR_CELL_WRITE;
    }
    // Lowering the count is what drops the last slot. Its old bytes stay in the block, which keeps
    // its capacity.
    if (!WriteCell(f, at, QE_DICT, cell.second, static_cast<std::uint16_t>(cell.count - 1),
                   static_cast<std::uint32_t>(cell.offset)))
        return QE_ERR_CELL_WRITE;
    return 0;
}

// Takes raw 16-byte slots in the layout that get_whole_dict returns. The offsets in them are
// stored as given, so they must refer to data in this same file. A null block changes nothing and
// returns the search result.
int set_whole_dict_data(Q_FILE* f, HGLOBAL block, int count, const Q_PATH_ELEMENT* path) {
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (!block || found < 0) return found;
    const auto* slots = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (count < 0 || count > 65535 || !slots || GlobalSize(block) < static_cast<std::uint64_t>(count) * 16)
        return QE_ERR_SLOTS_WRITE;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    if (cell.type != QE_DICT) return QE_ERR_NOT_FOUND;
    std::uint16_t capacity;
    if (ReadHeader(f, cell.offset, &capacity) != 0) return QE_ERR_HEADER_READ;
    std::int64_t offset = cell.offset;
    // Slots that fit are written over the present ones. Otherwise a new block with 8 spare slots
    // goes to the end: 20 entries for a capacity of 16 give a new capacity of 28.
    if (capacity >= count) {
        if (!WriteAt(f, offset + 16, slots, 16LL * count)) return QE_ERR_SLOTS_WRITE;
    } else {
        const std::int64_t t = End(f);
        const int newCapacity = std::min(count + 8, 65535);
        if (!Reserve(f, t + 16 + 16LL * newCapacity)) return QE_ERR_HEADER_WRITE;
        std::uint8_t h[16] = {};
        PutBe16(h, static_cast<std::uint16_t>(newCapacity));
        if (!WriteAt(f, t, h, 16)) return QE_ERR_HEADER_WRITE;
        if (!WriteAt(f, t + 16, slots, 16LL * count)) return QE_ERR_NEW_SLOTS_WRITE;
        offset = t;
    }
    if (!WriteCell(f, at, QE_DICT, cell.second, static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(offset)))
        return QE_ERR_CELL_WRITE;
    return 0;
}

// An item of another type gives an empty text and counts as success. Text that is too long is cut
// to fit: a buffer of 5 and the stored "Regular" give "Regu", as the last byte is overwritten with
// the terminating zero.
int read_qe_string_item(Q_FILE* f, char* buffer, int length, const Q_PATH_ELEMENT* path) {
    if (!buffer || length < 1) return QE_ERR_STRING_READ;
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0) return found;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    const std::int64_t n = std::min<std::int64_t>(length, cell.count);
    if (cell.type != QE_STRING || n == 0) {
        buffer[0] = '\0';
        q_fseek(f, at + 8, 0);
        return 0;
    }
    if (!ReadAt(f, cell.offset, buffer, n)) {
        buffer[0] = '\0';
        return QE_ERR_STRING_READ;
    }
    buffer[n - 1] = '\0';
    q_fseek(f, at + 8, 0);
    return 0;
}

namespace {

// The newest shape record at path, or an error.
int NewestRecord(Q_FILE* f, const Q_PATH_ELEMENT* path, std::int64_t* record) {
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0) return found;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    // A value of another type is reported as not found, which lets qe_shape_version_count answer 0
    // for it.
    if (cell.type != QE_SHAPE) return QE_ERR_NOT_FOUND;
    *record = cell.offset;
    return 0;
}

}  // namespace

// Version 0 is the newest record, 1 the one before it, and so on back. The block returned belongs
// to the caller.
int read_shape_data(Q_FILE* f, int version, std::int64_t* size, HGLOBAL* block, const Q_PATH_ELEMENT* path) {
    *block = 0;
    *size = 0;
    std::int64_t record = 0;
    if (int rc = NewestRecord(f, path, &record); rc) return rc;
    std::uint8_t h[8];
    if (!ReadAt(f, record, h, 8)) return QE_ERR_SHAPE_HEADER_READ;
    // Each step back must be a record that exists, so a loop ends at version.
    for (int v = 0; v < version; ++v) {
        const std::uint32_t back = Be32(h);
        // Position 0 holds the root cell, so no record can lie there and a link of 0 marks the
        // oldest version. Asking for one further back gives not found.
        if (back == 0) return QE_ERR_NOT_FOUND;
        record = back;
        if (!ReadAt(f, record, h, 8)) return QE_ERR_SHAPE_HEADER_READ;
    }
    const std::int64_t n = Be32(h + 4);
    // A size the file cannot hold is not allocated.
    if (n > End(f) - record - 8) return QE_ERR_SHAPE_SHORT;
    BlockOwner b;
    // Allocates 16 bytes more than the shape, zero-filled, so even an empty shape gets a real
    // block. *size reports the shape alone.
    b.h = GlobalAlloc(GHND, static_cast<std::uint64_t>(n) + 16);
    void* p = GlobalLock(b.h);
    if (!p) return QE_ERR_SHAPE_SHORT;
    // When the data cannot be read the block is still handed over, with *size left at 0, so the
    // caller has it to free in spite of the error.
    if (!ReadAt(f, record + 8, p, n)) {
        *block = b.release();
        return QE_ERR_SHAPE_SHORT;
    }
    *size = n;
    *block = b.release();
    return 0;
}

// Counts the versions behind the newest one: a shape written three times gives 2, one written once
// gives 0. A missing shape also gives 0 and is not an error.
int qe_shape_version_count(Q_FILE* f, std::int32_t* count, const Q_PATH_ELEMENT* path) {
    *count = 0;
    std::int64_t record = 0;
    const int rc = NewestRecord(f, path, &record);
    if (rc == QE_ERR_NOT_FOUND) return 0;
    if (rc) return rc;
    // A chain longer than the file has records is a loop.
    const std::int64_t limit = End(f) / 8;
    for (std::int64_t steps = 0;; ++steps) {
        std::uint8_t h[8];
        if (!ReadAt(f, record, h, 8)) return QE_ERR_SHAPE_HEADER_READ;
        if (Be32(h) == 0) break;
        if (steps >= limit) return QE_ERR_SHAPE_HEADER_READ;
        record = Be32(h);
        ++*count;
    }
    return 0;
}

int get_whole_dict(Q_FILE* f, HGLOBAL* block, std::int32_t* count, std::int64_t* size, const Q_PATH_ELEMENT* path) {
    *block = 0;
    *count = 0;
    *size = 0;
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0) return found;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    if (cell.type != QE_DICT) return QE_ERR_NOT_FOUND;
    std::uint16_t capacity;
    if (ReadHeader(f, cell.offset, &capacity) != 0) return QE_ERR_HEADER_READ;
    // The block covers the full capacity, not just the slots in use, so *size is usually more than
    // 16 times *count. An empty capacity still gets 16 bytes.
    const std::int64_t bytes = 16LL * capacity;
    HGLOBAL h = GlobalAlloc(GHND, static_cast<std::uint64_t>(std::max<std::int64_t>(bytes, 16)));
    void* p = GlobalLock(h);
    if (!p) return 0;
    *block = h;
    *count = std::min<std::int32_t>(cell.count, capacity);
    *size = bytes;
    // The outputs are already set at this point, so a short read returns an error together with a
    // block that the caller has to free.
    if (!ReadAt(f, cell.offset + 16, p, bytes)) return QE_ERR_DICT_SHORT;
    return 0;
}

// Collects the integer keys and leaves out text keys, so *count can be lower than the number of
// entries. A value that is not a dictionary returns 0 with a zero block, so test the block before
// using it.
int get_int_dict_id_list(Q_FILE* f, std::int32_t* count, HGLOBAL* block, int sort, const Q_PATH_ELEMENT* path) {
    *count = 0;
    *block = 0;
    std::int64_t at = 0;
    const int found = search_item_from_top_and_seek(f, &at, path);
    if (found < 0) return found;
    Q_CELL_REF cell{};
    if (qe_read_cell(f, at, &cell) != 0) return QE_ERR_CELL_READ;
    if (cell.type != QE_DICT) return 0;
    std::uint16_t capacity;
    if (ReadHeader(f, cell.offset, &capacity) != 0) return QE_ERR_HEADER_READ;
    std::string slots(16 * static_cast<std::size_t>(cell.count), '\0');
    if (!ReadAt(f, cell.offset + 16, slots.data(), static_cast<std::int64_t>(slots.size()))) return QE_ERR_CELL_READ;
    HGLOBAL h = GlobalAlloc(GHND, std::max<std::uint64_t>(8ull * cell.count, 8));
    auto* out = static_cast<std::int64_t*>(GlobalLock(h));
    if (!out) return 0;
    std::int32_t n = 0;
    for (std::uint32_t i = 0; i < cell.count; ++i) {
        const auto* s = reinterpret_cast<const std::uint8_t*>(slots.data()) + 16 * i;
        // Keys come back unsigned: one stored as -1 is returned as 4294967295 and is sorted after
        // the small ones.
        if (s[0] == QE_INT) out[n++] = Be32(s + 4);
    }
    if (sort) std::sort(out, out + n);
    *count = n;
    *block = h;
    return 0;
}

void date_string_to_date_struct(const char* text, Q_DATE* date) {
    *date = Q_DATE{};
    if (!text || !*text) return;
    const std::size_t len = strnlen(text, 64);
    // Reads one fixed-width column of the text. Blanks, tabs and plus signs are skipped, a minus
    // is taken while the value is still 0, and any other character ends the field, so " 7" gives 7
    // and "1x" gives 1. Columns past the end of a short text give 0.
    auto field = [&](std::size_t from, std::size_t n) -> std::int16_t {
        std::int64_t v = 0;
        bool negative = false;
        for (std::size_t i = from; i < from + n && i < len; ++i) {
            const char c = text[i];
            if (c == '\t' || c == ' ' || c == '+') continue;
            if (c == '-' && v == 0) {
                negative = true;
                continue;
            }
            if (c < '0' || c > '9') break;
            v = v * 10 + (c - '0');
        }
        return static_cast<std::int16_t>(negative ? -v : v);
    };
    date->year = field(0, 4);
    date->month = field(4, 2);
    date->day = field(6, 2);
    date->hour = field(8, 2);
    date->minute = field(10, 2);
    date->second = field(12, 2);
}

void date_struct_to_date_string(const Q_DATE* d, char* text) {
    // Brings each part into the range its column can hold, negatives included: -1 with m = 100
    // gives 99. The text is therefore exactly 14 digits and the caller's buffer needs at least 15
    // bytes.
    auto mod = [](int v, int m) { return ((v % m) + m) % m; };
    std::snprintf(text, 15, "%04d%02d%02d%02d%02d%02d", mod(d->year, 10000), mod(d->month, 100), mod(d->day, 100),
                  mod(d->hour, 100), mod(d->minute, 100), mod(d->second, 100));
}

// Drops the last two decimal digits, so 2105 gives 21. Division rounds toward zero, so -50 gives
// 0.
std::int64_t q_get_ku_code_from_char_code(std::int64_t code) {
    return code / 100;
}

// Copies from the current position of each file, so callers seek both beforehand. On failure the
// chunks already written stay in the destination, and a count of 0 or less copies nothing.
int ff_copy(Q_FILE* source, Q_FILE* destination, std::int64_t count) {
    HGLOBAL hb = GlobalAlloc(GHND, kCopyChunk);
    auto* buf = static_cast<std::uint8_t*>(GlobalLock(hb));
    if (!buf) {
        GlobalFree(hb);
        return QE_ERR_NO_BUFFER;
    }
    int rc = 0;
    while (count > 0) {
        const std::int64_t k = std::min(kCopyChunk, count);
        if (q_fread(buf, 1, k, source) != k) {
            rc = QE_ERR_COPY_READ;
            break;
        }
        if (q_fwrite(buf, 1, k, destination) != k) {
            rc = QE_ERR_COPY_WRITE;
            break;
        }
        count -= k;
    }
    GlobalFree(hb);
    return rc;
}

// Rewinds both files before and after copying. The destination is not shortened, so it has to be
// opened emptied, as both callers here do.
int file_full_copy(Q_FILE* source, Q_FILE* destination) {
    q_fseek(source, 0, 0);
    q_fseek(destination, 0, 0);
    const int rc = ff_copy(source, destination, End(source));
    q_fseek(source, 0, 0);
    q_fseek(destination, 0, 0);
    return rc;
}

// A font that cannot be opened counts as nothing to back up and returns 0. The backup's name is
// the font's name with its extension replaced.
int q_file_backup(const char* name, const char* extension) {
    Q_FILE* src = q_fopen(name, "r");
    if (!src) return 0;
    char backup[268];
    std::snprintf(backup, sizeof backup, "%s", name);
    // At most 260 characters of the name are kept, which leaves the rest of the buffer for the
    // extension. Without a dot cut stays at the end, so the extension is appended.
    const std::size_t searched = strnlen(backup, 260);
    std::size_t cut = searched, sep = 0;
    bool haveSep = false;
    // The extension is looked for in the file's own name only: a dot in a
    // folder name must not send the backup up into another folder.
    for (std::size_t i = 0; i < searched; ++i)
        if (backup[i] == ':' || backup[i] == '\\' || backup[i] == '/') {
            sep = i;
            haveSep = true;
        }
    // The last dot after the last separator wins: "a.b.qf" becomes "a.b.bak", and "set.v2/kana"
    // becomes "set.v2/kana.bak".
    for (std::size_t i = haveSep ? sep + 1 : 0; i < searched; ++i)
        if (backup[i] == '.') cut = i;
    backup[cut] = '\0';
    const char* ext = extension && *extension ? extension : ".bak";
    const std::size_t used = std::strlen(backup);
    std::snprintf(backup + used, sizeof backup - used, "%s%s", ext[0] == '.' ? "" : ".", ext);
    Q_FILE* dst = q_fopen(backup, "w");
    if (!dst) return q_fclose(src);
    const int copied = file_full_copy(src, dst);
    const int closedBackup = q_fclose(dst);
    const int closedSource = q_fclose(src);
    // The first failure is returned, with the copy ahead of the two closes. The backup's close
    // comes next, since buffered data may fail to reach the disk only then.
    return copied ? copied : closedBackup ? closedBackup : closedSource;
}

namespace {

// Holds the state of one copy run between two open files, which it does not close. The maps
// translate source offsets into destination offsets, so an instance must not be reused for another
// pair of files.
struct Copier {
    Q_FILE* src;
    Q_FILE* dst;
    int keep;
    // Several cells may point at one string, array, dictionary or shape
    // record: the whole-dictionary write lets codes share what they hold.
    // Each part is copied once and every copy of a cell points at it, as in
    // the source, so a copy reads each part of the file about once (a
    // dictionary's value cells twice). Cells of a damaged file may point at
    // one another in loops, and the depth limit alone then lets the copy grow
    // exponentially: past twice the file it stops. The bytes of strings and
    // shapes have a budget of their own: a shape version that cells of
    // their own keep with fewer older versions than the chain has is copied
    // once for each, so those bytes may well outgrow the file.
    std::int64_t budget = 2 * End(src) + 4096;
    // For a source of 1 MiB this allows 80 MiB of string and shape bytes, while the structure is
    // held to 2 MiB and 4096 bytes.
    std::int64_t leafBudget = 64 * End(src) + (std::int64_t(16) << 20);
    // Keyed by where a part starts and how much of it a cell takes: its
    // count, or for a shape record how many older versions go with it.
    using Part = std::pair<std::int64_t, std::int64_t>;
    std::map<Part, std::int64_t> strings = {}, arrays = {}, dictionaries = {}, shapes = {};
    // A shape record copied with every older version it has: where, and how many.
    std::map<std::int64_t, std::pair<std::int64_t, int>> wholeShapes = {};

    // Takes the full amount or nothing. Comparing before subtracting keeps the budget from going
    // below zero.
    static bool Take(std::int64_t& from, std::int64_t bytes) {
        if (bytes < 0 || bytes > from) return false;
        from -= bytes;
        return true;
    }
    bool Spend(std::int64_t bytes) { return Take(budget, bytes); }
    bool SpendLeaf(std::int64_t bytes) { return Take(leafBudget, bytes); }

    // Writes the copied cell with its own type, second byte and count, changing just the offset to
    // where the part now lies.
    int PointAt(const Q_CELL_REF& cell, std::int64_t dstPos, std::int64_t at) {
        return WriteCell(dst, dstPos, cell.type, cell.second, cell.count, static_cast<std::uint32_t>(at))
                   ? 0
                   : QE_ERR_CELL_WRITE;
    }

    int CopyString(const Q_CELL_REF& cell, std::int64_t dstPos) {
        const Part part{cell.offset, cell.count};
        if (auto it = strings.find(part); it != strings.end()) return PointAt(cell, dstPos, it->second);
        if (!SpendLeaf(cell.count)) return QE_ERR_COPY_STRING_READ;
        const std::int64_t at = std::max(End(dst), dstPos + 8);
        char buf[512];
        for (std::int64_t done = 0; done < cell.count;) {
            const std::int64_t k = std::min<std::int64_t>(512, cell.count - done);
            if (!ReadAt(src, cell.offset + done, buf, k)) return QE_ERR_COPY_STRING_READ;
            if (!WriteAt(dst, at + done, buf, k)) return QE_ERR_COPY_STRING_WRITE;
            done += k;
        }
        // Recorded once all bytes are written, so later cells are not pointed at an incomplete
        // copy. The count is part of the key: a cell that takes fewer bytes from the same offset
        // gets its own copy.
        strings[part] = at;
        return PointAt(cell, dstPos, at);
    }

    // Copies the record at offset and up to keepOlder older ones, oldest
    // first; *placed is the new offset. Every writer puts a new record past
    // the one it links back to, so a link that does not go back is damage.
    // A record copied with all its older versions serves every cell that
    // keeps as many or more; one cut short by the versions kept serves only
    // cells that keep the same number.
    int CopyShapeBody(std::int64_t offset, int keepOlder, std::int64_t* placed) {
        struct Record {
            std::int64_t at, size;
            int left;  // how many older versions may go with it
        };
        std::vector<Record> chain;
        std::int64_t older = 0;
        // Whether every older version goes with the records gathered, and
        // how many lie behind the oldest of them.
        bool whole = true;
        // Starts one below zero because the write loop increments it before use, which gives the
        // oldest record 0 versions behind it.
        int behind = -1;
        for (std::int64_t at = offset;;) {
            // Counts down along the chain. With keepOlder 2 the newest record has 2 left, the next
            // 1 and the third 0, after which any older link is dropped.
            const int left = keepOlder - static_cast<int>(chain.size());
            // This chain was already copied in full and is short enough for what this cell keeps,
            // so the new records link to that copy instead of repeating it.
            if (auto it = wholeShapes.find(at); it != wholeShapes.end() && it->second.second <= left) {
                older = it->second.first;
                behind = it->second.second;
                break;
            }
            if (auto it = shapes.find(Part{at, left}); it != shapes.end()) {
                older = it->second;
                whole = false;
                break;
            }
            std::uint8_t h[8];
            if (!Spend(8) || !ReadAt(src, at, h, 8)) return QE_ERR_SHAPE_HEADER_READ;
            const std::int64_t size = Be32(h + 4);
            if (size > End(src) - at - 8 || !SpendLeaf(size)) return QE_ERR_SHAPE_SHORT;
            chain.push_back({at, size, left});
            const std::int64_t back = Be32(h);
            if (back == 0) break;
            if (left <= 0) {
                whole = false;
                break;
            }
            // Requiring each link to point lower makes the walk end, however damaged the file is.
            if (back >= at) return QE_ERR_SHAPE_HEADER_READ;
            at = back;
        }
        // Writing from the oldest up means the new offset of each link target is known when its
        // header is built. With newest A, then B and C, and keepOlder 1, B is written with link 0,
        // then A linking to B, and C is left out.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const std::int64_t e = End(dst);
            const std::int64_t at = e + 16 - (e % 16);
            std::uint8_t nh[8];
            PutBe32(nh, static_cast<std::uint32_t>(older));
            PutBe32(nh + 4, static_cast<std::uint32_t>(it->size));
            if (!WriteAt(dst, at, nh, 8)) return QE_ERR_SHAPE_HEADER_WRITE;
            // ff_copy works from the current positions. WriteAt has just left the destination
            // behind the new header, so only the source is moved here.
            if (q_fseek(src, it->at + 8, 0) != 0) return QE_ERR_COPY_READ;
            if (int rc = ff_copy(src, dst, it->size); rc) return rc;
            older = at;
            if (whole)
                wholeShapes[it->at] = {at, ++behind};
            else
                shapes[Part{it->at, it->left}] = at;
        }
        *placed = older;
        return 0;
    }

    // Copies one cell and whatever it refers to. Plain values travel inside the cell itself, while
    // the other types have their data placed first and the cell pointed at it afterwards.
    int CopyACell(std::int64_t srcPos, std::int64_t dstPos, int depth) {
        Q_CELL_REF c{};
        if (!Spend(8) || qe_read_cell(src, srcPos, &c) != 0) return QE_ERR_CELL_READ;
        switch (c.type) {
            case QE_EMPTY:
            case QE_INT:
            case QE_REAL:
            case QE_BOOL:
                return WriteCell(dst, dstPos, c.type, c.second, c.count, static_cast<std::uint32_t>(c.offset))
                           ? 0
                           : QE_ERR_CELL_WRITE;
            case QE_SHAPE: {
                std::int64_t placed = 0;
                if (int rc = CopyShapeBody(c.offset, keep, &placed); rc) return rc;
                return WriteCell(dst, dstPos, c.type, c.second, c.count, static_cast<std::uint32_t>(placed))
                           ? 0
                           : QE_ERR_CELL_WRITE;
            }
            case QE_ARRAY: {
                const Part part{c.offset, c.count};
                if (auto it = arrays.find(part); it != arrays.end()) return PointAt(c, dstPos, it->second);
                if (depth >= kMaxDepth) return QE_ERR_VALUE_TYPE;
                // Tested before space is reserved, so a false count cannot stretch the destination
                // beyond what the source could hold.
                if (c.offset + 8LL * c.count > End(src)) return QE_ERR_CELL_READ;
                const std::int64_t at = std::max(End(dst), dstPos + 8);
                // The whole array is reserved before its elements are copied. Their strings and
                // dictionaries are appended at the file end, which would otherwise fall inside the
                // array.
                if (!Reserve(dst, at + 8LL * c.count)) return QE_ERR_CELL_WRITE;
                for (std::int64_t i = 0; i < c.count; ++i)
                    if (int rc = CopyACell(c.offset + 8 * i, at + 8 * i, depth + 1); rc) return rc;
                arrays[part] = at;
                return PointAt(c, dstPos, at);
            }
            case QE_STRING: return CopyString(c, dstPos);
            case QE_DICT: return CopyDictionary(c, dstPos, depth + 1);
            default: return QE_ERR_VALUE_TYPE;
        }
    }

    int CopyDictionary(const Q_CELL_REF& c, std::int64_t dstPos, int depth) {
        const Part part{c.offset, c.count};
        if (auto it = dictionaries.find(part); it != dictionaries.end()) return PointAt(c, dstPos, it->second);
        if (depth > kMaxDepth) return QE_ERR_VALUE_TYPE;
        std::uint16_t capacity;
        if (ReadHeader(src, c.offset, &capacity) != 0) return QE_ERR_HEADER_READ;
        // A count above the capacity is damage, as its slots would run past the block. The budget
        // is charged for the full capacity because the copy keeps the spare slots.
        if (c.count > capacity || !Spend(16 + 16LL * capacity)) return QE_ERR_HEADER_READ;
        const std::int64_t p = NewDictPlace(End(dst), dstPos);
        if (!Reserve(dst, p + 16 + 16LL * capacity)) return QE_ERR_HEADER_WRITE;
        std::uint8_t h[16] = {};
        PutBe16(h, capacity);
        if (!WriteAt(dst, p, h, 16)) return QE_ERR_HEADER_WRITE;
        for (std::int64_t i = 0; i < capacity; ++i) {
            const std::int64_t s = c.offset + 16 + 16 * i, d = p + 16 + 16 * i;
            // Spare slots are written as zeros, so bytes left behind by deleted keys are not
            // carried over.
            if (i >= c.count) {
                const std::uint8_t zero[16] = {};
                if (!WriteAt(dst, d, zero, 16)) return QE_ERR_CELL_WRITE;
                continue;
            }
            Q_CELL_REF k{};
            if (qe_read_cell(src, s, &k) != 0) return QE_ERR_CELL_READ;
            // Keys may be text or plain values. Arrays, shapes and dictionaries are refused as
            // keys.
            if (k.type == QE_STRING) {
                if (int rc = CopyString(k, d); rc) return rc;
            } else if (k.type == QE_EMPTY || k.type == QE_INT || k.type == QE_REAL || k.type == QE_BOOL) {
                if (!WriteCell(dst, d, k.type, k.second, k.count, static_cast<std::uint32_t>(k.offset)))
                    return QE_ERR_CELL_WRITE;
            } else {
                return QE_ERR_KEY_TYPE;
            }
            if (int rc = CopyACell(s + 8, d + 8, depth); rc) return rc;
        }
        // Entered only after the contents are done. A dictionary that contains itself is therefore
        // not found here while being copied, and the depth limit ends the recursion.
        dictionaries[part] = p;
        return PointAt(c, dstPos, p);
    }
};

}  // namespace

// Each call starts with empty maps and a fresh budget, so a part shared by cells copied in two
// separate calls is written twice. The caller supplies a cell already read from the source.
int copy_dictionary(Q_FILE* source, Q_FILE* destination, const Q_CELL_REF* cell, std::int64_t destinationPosition,
                    int keep) {
    if (!source || !destination || !cell) return QE_ERR_HEADER_READ;
    return Copier{source, destination, keep}.CopyDictionary(*cell, destinationPosition, 0);
}

int copy_a_cell(Q_FILE* source, Q_FILE* destination, std::int64_t sourcePosition, std::int64_t destinationPosition,
                int keep) {
    if (!source || !destination) return QE_ERR_CELL_READ;
    return Copier{source, destination, keep}.CopyACell(sourcePosition, destinationPosition, 0);
}

int copy_string(Q_FILE* source, Q_FILE* destination, const Q_CELL_REF* cell, std::int64_t destinationPosition) {
    if (!source || !destination || !cell) return QE_ERR_COPY_STRING_READ;
    return Copier{source, destination, 0}.CopyString(*cell, destinationPosition);
}

// Copies the records only and returns the newest one's offset in *placed; writing a cell that
// points at it is left to the caller.
int copy_shape_body(Q_FILE* source, Q_FILE* destination, std::int64_t offset, int keep, std::int64_t* placed) {
    if (!source || !destination || !placed) return QE_ERR_SHAPE_HEADER_READ;
    return Copier{source, destination, keep}.CopyShapeBody(offset, keep, placed);
}

// The destination is opened emptied before the source is opened, so the two names must refer to
// different files. Data that the root no longer reaches is not carried over, which is what makes
// the copy smaller.
int qTvFileCopy(const char* source, const char* destination, int keep) {
    FileOwner dst(q_fopen(destination, "w+"));
    if (!dst) return QE_ERR_DEST_CREATE;
    FileOwner src(q_fopen(source, "r"));
    if (!src) return QE_ERR_SOURCE_OPEN;
    Q_CELL_REF root{};
    if (qe_read_cell(src.get(), 0, &root) != 0) return QE_ERR_CELL_READ;
    if (root.type != QE_DICT) return QE_ERR_ROOT;
    int rc = copy_dictionary(src.get(), dst.get(), &root, 0, keep);
    // Closed by hand instead of by its owner, because a close can still fail on buffered data and
    // that result has to be returned. release() prevents a second close.
    const int closed = q_fclose(dst.release());
    return rc ? rc : closed;
}

int q_shrink_file(const char* name, int makeBackup, int keep) {
    // The compacted copy is made in a folder of our own, then written beside
    // the font and renamed over it, so a failure never leaves the font cut short.
    char folder[] = "/tmp/nuvexshrinkXXXXXX";
    if (!mkdtemp(folder)) return QE_ERR_DEST_CREATE;
    const std::string temp = std::string(folder) + "/~p";
    // Clears the temporary folder on each return below. The file goes first, since rmdir removes
    // only an empty folder.
    struct Cleanup {
        const char* folder;
        std::string temp;
        ~Cleanup() {
            unlink(temp.c_str());
            rmdir(folder);
        }
    } cleanup{folder, temp};
    if (makeBackup) q_file_backup(name, nullptr);
    if (int rc = qTvFileCopy(name, temp.c_str(), keep); rc) return rc;
    // The second copy lies in the font's own folder because a rename cannot cross file systems,
    // and /tmp may be on another one.
    std::string beside = std::string(name) + ".~pXXXXXX";
    const int fd = mkstemp(beside.data());
    if (fd < 0) return QE_ERR_SHRINK_OPEN;
    struct stat st{};
    // mkstemp creates a file that only its owner can read and write, so the font's permission bits
    // are copied to it before it takes the font's place.
    if (stat(name, &st) == 0) fchmod(fd, st.st_mode & 07777);
    close(fd);
    FileOwner in(q_fopen(temp.c_str(), "r"));
    // The descriptor only claimed a unique name; the file is now reopened under that name, and
    // only if the compacted copy could be opened.
    FileOwner out(in ? q_fopen(beside.c_str(), "w") : nullptr);
    if (!in || !out) {
        unlink(beside.c_str());
        return QE_ERR_SHRINK_OPEN;
    }
    int rc = file_full_copy(in.get(), out.get());
    // Both files are closed before the rename, so an error that shows up at closing keeps the old
    // font in place.
    const int closedOut = q_fclose(out.release());
    const int closedIn = q_fclose(in.release());
    if (!rc) rc = closedOut ? closedOut : closedIn;
    // The rename swaps the file in one step, so anyone opening the font gets either the whole old
    // file or the whole new one. After a failure the copy beside it is removed.
    if (!rc && std::rename(beside.c_str(), name) != 0) rc = QE_ERR_SHRINK_OPEN;
    if (rc) unlink(beside.c_str());
    return rc;
}

}  // namespace ngxcore
