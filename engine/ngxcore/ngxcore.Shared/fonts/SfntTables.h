#pragma once
// Bounds-checked reading of OpenType (sfnt) data: the table directory of a
// font file or collection, the 'name' table and the OS/2 fields the catalogue
// keeps. Everything here is outside input; a short or lying table yields
// nothing rather than a read past its end.
#include <cstdint>
#include <string>
#include <vector>

namespace ngxcore {

constexpr uint32_t SfntTag(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint8_t(d);
}

// Big-endian fields of a byte block; reads past the end give 0.
uint16_t ReadU16BE(const std::vector<uint8_t>& bytes, size_t at);
uint32_t ReadU32BE(const std::vector<uint8_t>& bytes, size_t at);

struct SfntNameRecord {
    uint16_t platformID = 0;
    uint16_t encodingID = 0;
    uint16_t languageID = 0;
    uint16_t nameID = 0;
    size_t offset = 0;  // the record's string within the table
    size_t length = 0;
};

// The records of a 'name' table in table order; records whose string lies
// outside the table are dropped.
std::vector<SfntNameRecord> ParseNameTable(const std::vector<uint8_t>& table);
// The same into a list the caller keeps from table to table.
void ParseNameTable(const std::vector<uint8_t>& table, std::vector<SfntNameRecord>& out);

// A Windows-platform string: big-endian UTF-16 units (an odd last byte is dropped).
std::u16string DecodeUtf16BE(const std::vector<uint8_t>& bytes);
std::u16string DecodeUtf16BE(const uint8_t* bytes, size_t length);

// The OS/2 values the catalogue keeps.
struct SfntOS2 {
    uint16_t version = 0;
    uint16_t usWeightClass = 0;
    uint16_t usWidthClass = 0;
    uint16_t fsSelection = 0;
    uint8_t panoseProportion = 0;
    uint32_t ulUnicodeRange[4] = {};
    uint32_t ulCodePageRange[2] = {};
};

// False when the table is too short for the fields up to the code-page ranges
// (version 0 tables end before them and read them as 0).
bool ParseOS2Table(const std::vector<uint8_t>& table, SfntOS2& os2);

// The tables of one face of a font file (or of face `index` of a collection),
// read with pread and bounds-checked against the file's real size.
class SfntFile {
public:
    // Reads the directory, and right away (with the file still open) the
    // tables named in `preload`, which CopyTable then serves from memory.
    bool Open(const std::string& path, int faceIndex, const std::vector<uint32_t>& preload = {});
    const std::vector<uint32_t>& Tags() const { return m_tags; }
    bool HasTable(uint32_t tag) const;
    bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const;
    // The size and modification time (nanoseconds) the file had when opened.
    uint64_t FileSize() const { return m_fileSize; }
    int64_t ModificationNs() const { return m_mtimeNs; }

private:
    struct Record {
        uint32_t tag, offset, length;
    };
    bool ReadTable(int fd, const Record& r, std::vector<uint8_t>& bytes) const;

    std::string m_path;
    uint64_t m_fileSize = 0;
    int64_t m_mtimeNs = 0;
    std::vector<uint32_t> m_tags;
    std::vector<Record> m_records;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_preloaded;
};

}  // namespace ngxcore
