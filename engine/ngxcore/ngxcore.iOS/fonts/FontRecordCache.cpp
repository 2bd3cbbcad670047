/*
 * Keeps font facts in one binary file, so that they can be looked up by path and face without
 * opening the fonts. Serialise and Parse are the two halves of the format and must change
 * together, along with the version number. Load reads the file into m_bytes and parses it into
 * m_records, whose paths and tables are views into that buffer, so buffer and views live and die
 * together. Find answers from those records, while Save writes the list it is given and leaves the
 * loaded records alone.
 */
#include "FontRecordCache.h"

#include "fonts/SfntTables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace ngxcore {

namespace {

constexpr char kMagic[8] = {'N', 'X', 'F', 'O', 'N', 'T', 'R', 'C'};
// 3: a face's Mongolian is its Mongolian-script orthography; the bits
// version 2 kept for it are void.
constexpr uint32_t kVersion = 3;
// Far above any real font's: a field beyond them marks the file as damaged.
constexpr uint32_t kMaxPath = 4096;
constexpr uint32_t kMaxTable = 16u << 20;
constexpr uint32_t kMaxRecords = 1u << 20;
// Stands in the length field of a missing table, which keeps it distinct from a table of 0 bytes.
// It lies far above kMaxTable, so no accepted length can be mistaken for it.
constexpr uint32_t kAbsent = 0xFFFFFFFFu;

// Writes little-endian fields into a buffer sized beforehand.
struct Writer {
    // Nothing here checks for room: the size given to the constructor must cover all that is
    // written, which Serialise works out in advance.
    std::vector<uint8_t> out;
    size_t pos = 0;
    explicit Writer(size_t size) : out(size) {}
    void U32(uint32_t v) {
        uint8_t* p = out.data() + pos;
        p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
        pos += 4;
    }
    void U64(uint64_t v) {
        U32(uint32_t(v));
        U32(uint32_t(v >> 32));
    }
    void Bytes(const void* p, size_t n) {
        // An empty view may carry a null pointer, which memcpy must not be given even for 0 bytes.
        if (n) std::memcpy(out.data() + pos, p, n);
        pos += n;
    }
    void Table(bool present, std::span<const uint8_t> t) {
        U32(present ? uint32_t(t.size()) : kAbsent);
        if (present) Bytes(t.data(), t.size());
    }
};

// Reads little-endian fields from [p, end); any read past the end fails.
struct Reader {
    // What Bytes and Table hand out points into the buffer being read, so it must outlive the
    // results.
    const uint8_t* p;
    const uint8_t* end;
    bool U32(uint32_t& v) {
        if (end - p < 4) return false;
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        v = uint64_t(hi) << 32 | lo;
        return true;
    }
    bool Bytes(size_t n, const uint8_t*& at) {
        // Compares with the bytes left instead of computing p + n, which a damaged length could
        // carry past the buffer.
        if (size_t(end - p) < n) return false;
        at = p;
        p += n;
        return true;
    }
    bool Table(bool& present, std::span<const uint8_t>& t) {
        uint32_t n;
        if (!U32(n)) return false;
        present = n != kAbsent;
        // A missing table is a successful read; t is left as the caller had it.
        if (!present) return true;
        const uint8_t* at;
        if (n > kMaxTable || !Bytes(n, at)) return false;
        t = {at, n};
        return true;
    }
};

std::string CacheHome() {
    // Relative values are passed over, as they would make the cache depend on the working
    // directory. With neither variable usable the result is empty, and DefaultPath then returns an
    // empty path too.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache";
    return {};
}

}  // namespace

// Builds a small name table holding only the Windows-platform records of one name ID, with their
// strings packed behind them. Two names of 20 and 10 bytes give a storage start of 6 + 24 = 30,
// string offsets 0 and 20, and 60 bytes in all.
std::vector<uint8_t> NameTableOf(const std::vector<uint8_t>& full, uint16_t nameId) {
    std::vector<SfntNameRecord> kept;
    for (const SfntNameRecord& r : ParseNameTable(full))
        if (r.platformID == 3 && r.nameID == nameId && r.length <= 0xFFFF) kept.push_back(r);
    std::vector<uint8_t> out;
    // Font tables are big-endian, unlike the fields of the cache file around them.
    auto u16 = [&](size_t v) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    };
    const size_t storage = 6 + 12 * kept.size();
    u16(0);
    u16(kept.size());
    u16(storage);
    size_t offset = 0;
    for (const SfntNameRecord& r : kept) {
        u16(r.platformID), u16(r.encodingID), u16(r.languageID), u16(r.nameID), u16(r.length), u16(offset);
        offset += r.length;
    }
    // The strings must stay addressable by 16-bit offsets; far more names
    // than any font has would not, and then the font keeps none.
    if (storage > 0xFFFF || offset > 0xFFFF) return NameTableOf({}, nameId);
    // Must go through the records in the same order as the loop above, whose running offsets
    // assume it.
    for (const SfntNameRecord& r : kept)
        out.insert(out.end(), full.begin() + std::ptrdiff_t(r.offset),
                   full.begin() + std::ptrdiff_t(r.offset + r.length));
    return out;
}

std::string FontRecordCache::DefaultPath() {
    const std::string home = CacheHome();
    return home.empty() ? std::string() : home + "/nuvex/font-records.cache";
}

// The view borrows the record's path and tables, so the record must stay alive and unchanged while
// the view is in use.
FontRecordView ViewOf(const FontFileRecord& r) {
    return {r.path, r.faceIndex, r.size, r.mtimeNs, r.hasOS2, r.hasNames, r.os2, r.familyNames, r.languages};
}

std::vector<uint8_t> FontRecordCache::Serialise(const std::vector<const FontFileRecord*>& records) {
    std::vector<FontRecordView> views;
    views.reserve(records.size());
    for (const FontFileRecord* r : records) views.push_back(ViewOf(*r));
    return Serialise(views);
}

std::vector<uint8_t> FontRecordCache::Serialise(const std::vector<FontRecordView>& records) {
    // The fixed part is 8 bytes of magic plus version, count and check sum, 20 in all. Each
    // record's fixed fields take 36 bytes and 40 are allowed: a 10-byte path without tables
    // reserves 50 and writes 46.
    size_t total = sizeof kMagic + 12;
    for (const FontRecordView& r : records)
        total += 40 + r.path.size() + (r.hasOS2 ? r.os2.size() : 0) + (r.hasNames ? r.familyNames.size() : 0);
    Writer w(total);
    w.Bytes(kMagic, sizeof kMagic);
    w.U32(kVersion);
    w.U32(uint32_t(records.size()));
    for (const FontRecordView& r : records) {
        w.U32(uint32_t(r.path.size()));
        w.Bytes(r.path.data(), r.path.size());
        w.U32(uint32_t(r.faceIndex));
        w.U64(r.size);
        w.U64(uint64_t(r.mtimeNs));
        w.Table(r.hasOS2, r.os2);
        w.Table(r.hasNames, r.familyNames);
        w.U32(r.languages);
    }
    // A check sum over everything before it catches a file cut or changed
    // in a way the field checks alone would let through.
    const uLong sum = crc32(0L, w.out.data(), uInt(w.pos));
    w.U32(uint32_t(sum));
    // Cuts off what the estimate left over; the check sum has to be the last four bytes, since
    // Parse looks for it there.
    w.out.resize(w.pos);
    return w.out;
}

// Copies each view into a record that owns its data, so the result may outlive bytes. Nothing is
// added to out unless the whole input parsed.
bool FontRecordCache::Parse(const std::vector<uint8_t>& bytes, std::vector<FontFileRecord>& out) {
    out.clear();
    std::vector<FontRecordView> views;
    if (!Parse(bytes.data(), bytes.size(), views)) return false;
    for (const FontRecordView& v : views) {
        FontFileRecord& r = out.emplace_back();
        r.path = v.path;
        r.faceIndex = v.faceIndex;
        r.size = v.size;
        r.mtimeNs = v.mtimeNs;
        r.hasOS2 = v.hasOS2;
        r.hasNames = v.hasNames;
        r.os2.assign(v.os2.begin(), v.os2.end());
        r.familyNames.assign(v.familyNames.begin(), v.familyNames.end());
        r.languages = v.languages;
    }
    return true;
}

// Produces views into bytes without copying. A failure midway can leave the records read so far in
// out, so callers must go by the return value; Load clears them.
bool FontRecordCache::Parse(const uint8_t* bytes, size_t length, std::vector<FontRecordView>& out) {
    out.clear();
    if (length < sizeof kMagic + 12 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    // The last four bytes are the check sum and are not part of what it covers. It is verified
    // before any field is believed.
    const size_t body = length - 4;
    Reader sum{bytes + body, bytes + length};
    uint32_t stored = 0;
    if (!sum.U32(stored) || stored != uint32_t(crc32(0L, bytes, uInt(body)))) return false;

    Reader r{bytes + sizeof kMagic, bytes + body};
    uint32_t version, count;
    // The count is limited before it sizes the reserve below, so a bad value cannot ask for a huge
    // allocation.
    if (!r.U32(version) || version != kVersion || !r.U32(count) || count > kMaxRecords) return false;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        FontRecordView rec;
        uint32_t length, index;
        uint64_t size, mtime;
        const uint8_t* at;
        if (!r.U32(length) || length == 0 || length > kMaxPath || !r.Bytes(length, at)) return false;
        rec.path = std::string_view(reinterpret_cast<const char*>(at), length);
        // Only absolute paths are accepted, and a zero byte would end the name early once it is
        // used as a C string.
        if (rec.path[0] != '/' || rec.path.find('\0') != std::string_view::npos) return false;
        // The bound of 65535 also lets the index convert to a signed number unchanged.
        if (!r.U32(index) || index > 0xFFFF || !r.U64(size) || !r.U64(mtime)) return false;
        rec.faceIndex = int32_t(index);
        rec.size = size;
        rec.mtimeNs = int64_t(mtime);
        if (!r.Table(rec.hasOS2, rec.os2) || !r.Table(rec.hasNames, rec.familyNames) || !r.U32(rec.languages))
            return false;
        out.push_back(rec);
    }
    // The records must end exactly at the check sum; bytes left over mean that count and contents
    // disagree.
    return r.p == r.end;
}

bool FontRecordCache::Load() {
    // Records and index go first because they point into m_bytes, which is replaced further down.
    // Pointers returned by Find before this call are no longer valid.
    m_records.clear();
    m_index.clear();
    m_next = 0;
    if (m_file.empty()) return false;
    const int fd = open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // One read into a buffer that is not zero-filled first.
    struct stat st;
    // Limits the file to 1048576 * 64 bytes, or 64 MiB, before memory is taken for it. An empty
    // file or anything but a regular one is refused.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              uint64_t(st.st_size) <= uint64_t(kMaxRecords) * 64;
    const size_t length = ok ? size_t(st.st_size) : 0;
    m_bytes.reset(ok ? new (std::nothrow) uint8_t[length] : nullptr);
    ok = ok && m_bytes;
    // A read may return less than asked, so the loop goes on from got. A return of 0 before length
    // is reached means the file shrank meanwhile, and the load fails.
    for (size_t got = 0; ok && got < length;) {
        const ssize_t n = read(fd, m_bytes.get() + got, length - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            got += size_t(n);
    }
    close(fd);
    ok = ok && Parse(m_bytes.get(), length, m_records);
    if (!ok) {
        m_records.clear();
        m_bytes.reset();
        return false;
    }
    return true;
}

// Expects lookups in the order of the file and tries the record after the last hit first, which
// needs no hashing. With records A, B, C, D, asking for A and B leaves m_next at 2; D then misses
// at C, is found through the index and moves m_next to 4. Though const, it changes m_next and
// m_index, so calls from several threads on one object need a lock around them.
const FontRecordView* FontRecordCache::Known(std::string_view path, int32_t faceIndex) const {
    if (m_next < m_records.size() && m_records[m_next].faceIndex == faceIndex &&
        m_records[m_next].path == path)
        return &m_records[m_next++];
    // The index is built at the first lookup out of order, so a run in file order never pays for
    // it. If a path and face occur twice, the later record takes the entry.
    if (m_index.empty() && !m_records.empty()) {
        m_index.reserve(m_records.size());
        for (const FontRecordView& r : m_records) m_index[Key{r.path, r.faceIndex}] = &r;
    }
    const auto it = m_index.find(Key{path, faceIndex});
    if (it == m_index.end()) return nullptr;
    // Both pointers lie in m_records, so their difference is the record's position.
    m_next = size_t(it->second - m_records.data()) + 1;
    return it->second;
}

const FontRecordView* FontRecordCache::Find(std::string_view path, int32_t faceIndex, uint64_t size,
                                            int64_t mtimeNs) const {
    // The cursor moves on even when the record then proves out of date, which keeps the next
    // lookup in step with the file.
    const FontRecordView* r = Known(path, faceIndex);
    return r && Current(*r, size, mtimeNs) ? r : nullptr;
}

bool FontRecordCache::Save(const std::vector<const FontFileRecord*>& records) const {
    std::vector<FontRecordView> views;
    views.reserve(records.size());
    for (const FontFileRecord* r : records) views.push_back(ViewOf(*r));
    return Save(views);
}

// Writes a temporary file and renames it over the old one, so a reader finds either the earlier
// cache or the complete new one. On failure the earlier file stays as it was.
bool FontRecordCache::Save(const std::vector<FontRecordView>& records) const {
    if (m_file.empty()) return false;
    const size_t slash = m_file.rfind('/');
    // The path needs a folder part: a bare file name, or a file directly under the root, is
    // refused.
    if (slash == std::string::npos || slash == 0) return false;
    const std::string folder = m_file.substr(0, slash);
    // The cache folder and its parent, private to the user as caches are.
    const size_t parent = folder.rfind('/');
    // Results are ignored because the folders usually exist already; if one is truly missing,
    // mkstemp fails below. Only these two levels are created.
    if (parent != std::string::npos && parent > 0) mkdir(folder.substr(0, parent).c_str(), 0700);
    mkdir(folder.c_str(), 0700);

    const std::vector<uint8_t> bytes = Serialise(records);
    // Placed beside the target, since rename cannot cross file systems. mkstemp overwrites the X's
    // in this string, and the rename and unlink below rely on the resulting name.
    std::string temp = m_file + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    size_t put = 0;
    bool ok = true;
    while (ok && put < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            put += size_t(n);
    }
    // A delayed write error may surface only at close, so this comes before the rename puts the
    // file in place.
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), m_file.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

}  // namespace ngxcore
