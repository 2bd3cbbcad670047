/*
 * Finds the tables of one face in a font file and decodes a few of them. SfntFile::Open reads the
 * face's directory, keeps its records and loads the preload tables while the file is open.
 * CopyTable later answers from those copies, or opens the path again for a table that was not
 * kept. Table offsets and lengths are checked against the file size before a read, and the
 * big-endian readers return 0 past the end. The name and OS/2 parsers work on table bytes alone
 * and need no SfntFile.
 */
#include "fonts/SfntTables.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ngxcore {

namespace {

// Closes the descriptor on every way out of a function. Do not copy one, as both copies would
// close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// Loops because pread may return fewer bytes than asked. An error or the end of the file gives
// false, with out still at its full length, so callers must go by the result.
bool ReadAt(int fd, uint64_t offset, size_t length, std::vector<uint8_t>& out) {
    out.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Up to `length` bytes from the start of the file; fewer only at its end.
bool ReadSome(int fd, uint64_t length, std::vector<uint8_t>& out) {
    out.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, out.data() + done, length - done, static_cast<off_t>(done));
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return true;
}

// The first read of a font file.
constexpr uint64_t kHeadBlock = 1024;

// Tables of real fonts are far below this; a directory claiming more is broken.
constexpr uint32_t kMaxTableLength = 64u << 20;
constexpr uint16_t kMaxTables = 512;
constexpr uint32_t kMaxFacesInCollection = 4096;

}  // namespace

uint16_t ReadU16BE(const std::vector<uint8_t>& b, size_t at) {
    // Subtracting only once at is known to lie within the block avoids the wrap that at + 2 could
    // suffer.
    if (at > b.size() || b.size() - at < 2) return 0;
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

uint32_t ReadU32BE(const std::vector<uint8_t>& b, size_t at) {
    if (at > b.size() || b.size() - at < 4) return 0;
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::vector<SfntNameRecord> ParseNameTable(const std::vector<uint8_t>& table) {
    std::vector<SfntNameRecord> out;
    ParseNameTable(table, out);
    return out;
}

void ParseNameTable(const std::vector<uint8_t>& table, std::vector<SfntNameRecord>& out) {
    out.clear();
    if (table.size() < 6) return;
    const uint16_t count = ReadU16BE(table, 2);
    const size_t storage = ReadU16BE(table, 4);
    // The count is only a claim, so the reservation is capped by the records that fit: a 30-byte
    // table claiming 65535 reserves 2.
    out.reserve(std::min<size_t>(count, (table.size() - 6) / 12));
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + 12 * i;
        if (at + 12 > table.size()) break;
        SfntNameRecord r;
        r.platformID = ReadU16BE(table, at);
        r.encodingID = ReadU16BE(table, at + 2);
        r.languageID = ReadU16BE(table, at + 4);
        r.nameID = ReadU16BE(table, at + 6);
        const size_t length = ReadU16BE(table, at + 8);
        const size_t offset = storage + ReadU16BE(table, at + 10);
        if (offset > table.size() || table.size() - offset < length) continue;
        r.offset = offset;
        r.length = length;
        out.push_back(r);
    }
}

std::u16string DecodeUtf16BE(const uint8_t* bytes, size_t length) {
    std::u16string s;
    s.reserve(length / 2);
    for (size_t i = 0; i + 1 < length; i += 2) s += static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
    return s;
}

std::u16string DecodeUtf16BE(const std::vector<uint8_t>& bytes) {
    return DecodeUtf16BE(bytes.data(), bytes.size());
}

bool ParseOS2Table(const std::vector<uint8_t>& t, SfntOS2& os2) {
    // Version 0 tables may end right after usLastCharIndex (offset 68).
    if (t.size() < 68) return false;
    os2 = SfntOS2{};
    os2.version = ReadU16BE(t, 0);
    os2.usWeightClass = ReadU16BE(t, 4);
    os2.usWidthClass = ReadU16BE(t, 6);
    os2.panoseProportion = t[32 + 3];
    for (int i = 0; i < 4; ++i) os2.ulUnicodeRange[i] = ReadU32BE(t, 42 + 4 * i);
    os2.fsSelection = ReadU16BE(t, 62);
    os2.ulCodePageRange[0] = ReadU32BE(t, 78);
    os2.ulCodePageRange[1] = ReadU32BE(t, 82);
    return true;
}

// Each failure returns before the first record is stored, so a failed Open leaves an object
// without tags or tables.
bool SfntFile::Open(const std::string& path, int faceIndex, const std::vector<uint32_t>& preload) {
    m_tags.clear();
    m_records.clear();
    m_preloaded.clear();
    m_path = path;
    Fd f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (f.fd < 0 || fstat(f.fd, &st) != 0 || faceIndex < 0) return false;
    m_fileSize = static_cast<uint64_t>(st.st_size);
    m_mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

    // Most fonts keep their directory, and often their OS/2 table, within the
    // first kilobyte: one read serves them, and further reads are made only
    // for what lies beyond it.
    std::vector<uint8_t> block;
    if (!ReadSome(f.fd, std::min<uint64_t>(m_fileSize, kHeadBlock), block)) return false;
    const auto fetch = [&](uint64_t offset, size_t length, std::vector<uint8_t>& out) {
        // Only a range wholly inside the block is served from it; one that straddles its end is
        // read from the file in full.
        if (offset <= block.size() && block.size() - offset >= length) {
            out.assign(block.begin() + std::ptrdiff_t(offset), block.begin() + std::ptrdiff_t(offset + length));
            return true;
        }
        return ReadAt(f.fd, offset, length, out);
    };
    std::vector<uint8_t> head;
    if (!fetch(0, 12, head)) return false;
    uint64_t dirOffset = 0;
    if (ReadU32BE(head, 0) == SfntTag('t', 't', 'c', 'f')) {
        const uint32_t faces = ReadU32BE(head, 8);
        if (faces > kMaxFacesInCollection || static_cast<uint32_t>(faceIndex) >= faces) return false;
        std::vector<uint8_t> entry;
        // Face offsets follow the 12-byte collection header, four bytes each: face 2 has its entry
        // at 20.
        if (!fetch(12 + 4 * static_cast<uint64_t>(faceIndex), 4, entry)) return false;
        dirOffset = ReadU32BE(entry, 0);
        // From here head holds the face's own header, from which the table count is read below.
        if (!fetch(dirOffset, 12, head)) return false;
    } else if (faceIndex != 0) {
        return false;
    }
    const uint16_t numTables = ReadU16BE(head, 4);
    if (numTables == 0 || numTables > kMaxTables) return false;
    std::vector<uint8_t> dir;
    if (!fetch(dirOffset + 12, 16 * static_cast<size_t>(numTables), dir)) return false;
    m_tags.reserve(numTables);
    m_records.reserve(numTables);
    for (size_t i = 0; i < numTables; ++i) {
        // Each 16-byte entry is tag, checksum, offset and length; the checksum at 4 is passed
        // over.
        Record r{ReadU32BE(dir, 16 * i), ReadU32BE(dir, 16 * i + 8), ReadU32BE(dir, 16 * i + 12)};
        m_tags.push_back(r.tag);
        m_records.push_back(r);
    }
    for (const auto& r : m_records) {
        for (uint32_t tag : preload) {
            if (r.tag != tag) continue;
            // The sum is made in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in
            // 32 bits and pass. A table refused here does not fail Open.
            if (r.length > kMaxTableLength || uint64_t(r.offset) + r.length > m_fileSize) continue;
            std::vector<uint8_t> bytes;
            if (fetch(r.offset, r.length, bytes)) m_preloaded.emplace_back(tag, std::move(bytes));
        }
    }
    return true;
}

bool SfntFile::ReadTable(int fd, const Record& r, std::vector<uint8_t>& bytes) const {
    if (r.length > kMaxTableLength || uint64_t(r.offset) + r.length > m_fileSize) return false;
    return ReadAt(fd, r.offset, r.length, bytes);
}

// Asks the directory alone, so a true answer does not promise that CopyTable can read the table.
bool SfntFile::HasTable(uint32_t tag) const {
    for (const auto& r : m_records)
        if (r.tag == tag) return true;
    return false;
}

bool SfntFile::CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const {
    bytes.clear();
    for (const auto& [t, data] : m_preloaded) {
        if (t != tag) continue;
        bytes = data;
        return true;
    }
    // The first record with the tag decides; if its read fails, no later duplicate is tried.
    for (const auto& r : m_records) {
        if (r.tag != tag) continue;
        Fd f{open(m_path.c_str(), O_RDONLY | O_CLOEXEC)};
        return f.fd >= 0 && ReadTable(f.fd, r, bytes);
    }
    return false;
}

}  // namespace ngxcore
