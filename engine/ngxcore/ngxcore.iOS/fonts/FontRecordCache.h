#pragma once
// What the catalogue reads from each system font file (its OS/2 table, the
// family-name records of its name table and the catalogue's languages it
// covers), kept between runs so that a start with unchanged
// fonts opens none of them. Records are keyed by path and face index and only
// trusted while the file keeps its size and modification time. The cache file
// comes from disk like any other input: every field is checked when read, and
// one that does not hold throws the whole cache away (it is then rebuilt).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ngxcore {

// One face's record: held (FontFileRecord, for what is read from a font and
// written) or as views into the loaded cache file's bytes, which the cache
// keeps (FontRecordView, so reading one makes no copies).
template <typename Text, typename Bytes>
struct BasicFontRecord {
    Text path;
    int32_t faceIndex = 0;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    bool hasOS2 = false, hasNames = false;
    Bytes os2;
    // A name table of only the Windows-platform family-name records (ID 1).
    Bytes familyNames;
    uint32_t languages = 0;  // bits of the catalogue's language list
};
using FontFileRecord = BasicFontRecord<std::string, std::vector<uint8_t>>;
using FontRecordView = BasicFontRecord<std::string_view, std::span<const uint8_t>>;

FontRecordView ViewOf(const FontFileRecord& r);

// A name table holding only the Windows-platform records of nameId, in the
// order of the full table.
std::vector<uint8_t> NameTableOf(const std::vector<uint8_t>& full, uint16_t nameId);

class FontRecordCache {
public:
    // The cache file "$XDG_CACHE_HOME/nuvex/font-records.cache" (the cache
    // folder falls back to ~/.cache); empty when neither is known.
    static std::string DefaultPath();

    explicit FontRecordCache(std::string file) : m_file(std::move(file)) {}
    // The index points into the records.
    FontRecordCache(const FontRecordCache&) = delete;
    FontRecordCache& operator=(const FontRecordCache&) = delete;

    // Reads the cache file; false (and nothing kept) when it is missing, of
    // another version or damaged.
    bool Load();
    // The record of the face whatever the file's size and time, or null: the
    // caller stats the file only for faces the cache knows.
    // Faces asked for in the order the cache was written are found without
    // a lookup; any other order builds the index on first need.
    const FontRecordView* Known(std::string_view path, int32_t faceIndex) const;
    // Whether the record was taken from a file of this size and time.
    static bool Current(const FontRecordView& r, uint64_t size, int64_t mtimeNs) {
        return r.size == size && r.mtimeNs == mtimeNs;
    }
    bool Has(std::string_view path, int32_t faceIndex) const { return Known(path, faceIndex) != nullptr; }
    // The record of the face, when the file still has the size and time seen.
    const FontRecordView* Find(std::string_view path, int32_t faceIndex, uint64_t size,
                               int64_t mtimeNs) const;
    // Writes the given records to a temporary file beside the cache file and
    // renames it into place; false when that fails (the old file is kept).
    bool Save(const std::vector<FontRecordView>& records) const;
    bool Save(const std::vector<const FontFileRecord*>& records) const;

    // The bytes Save writes and Load accepts.
    static std::vector<uint8_t> Serialise(const std::vector<FontRecordView>& records);
    static std::vector<uint8_t> Serialise(const std::vector<const FontFileRecord*>& records);
    // Records that copy what they hold, and records that point into `bytes`.
    static bool Parse(const std::vector<uint8_t>& bytes, std::vector<FontFileRecord>& out);
    static bool Parse(const uint8_t* bytes, size_t length, std::vector<FontRecordView>& out);

    size_t Size() const { return m_records.size(); }
    const std::vector<FontRecordView>& Records() const { return m_records; }

private:
    // Views into the loaded bytes, which never change after Load: a lookup
    // builds no string.
    struct Key {
        std::string_view path;
        int32_t faceIndex;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string_view>()(k.path) ^
                   (size_t(uint32_t(k.faceIndex)) * 0x9E3779B97F4A7C15ull);
        }
    };

    std::string m_file;
    std::unique_ptr<uint8_t[]> m_bytes;
    std::vector<FontRecordView> m_records;
    mutable size_t m_next = 0;
    mutable std::unordered_map<Key, const FontRecordView*, KeyHash> m_index;
};

}  // namespace ngxcore
