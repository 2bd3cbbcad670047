#include "NxSystemFontsFC.h"

#include "NxFontCascadeFC.h"

#include "FontRecordCache.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>

#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <unordered_map>
#include <vector>

namespace ngxcore {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct StrListDeleter {
    void operator()(FcStrList* l) const { FcStrListDone(l); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's comparison of two language tags: equal, same language in
// another territory, or another language ("und" matching nothing).
enum class LangMatch { kOther, kTerritory, kEqual };

LangMatch CompareLang(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const auto end = [](char c) { return c == '-' || c == '\0'; };
    bool undefined = lower(a[0]) == 'u' && lower(a[1]) == 'n' && lower(a[2]) == 'd' && end(a[3]);
    LangMatch result = LangMatch::kOther;
    for (const char* s = a;;) {
        const char c1 = lower(*s++), c2 = lower(*b++);
        if (c1 != c2) {
            if (!undefined && end(c1) && end(c2)) result = LangMatch::kTerritory;
            return result;
        }
        if (!c1) return undefined ? result : LangMatch::kEqual;
        if (c1 == '-' && !undefined) result = LangMatch::kTerritory;
        if (undefined && s - a == 4) undefined = false;
    }
}

// One multi-valued object of a pattern: found once, its values then read by
// position without looking the object's name up again.
class Values {
public:
    Values(FcPattern* p, const FcPatternIter* found) : m_pattern(p) {
        if (found) {
            m_iter = *found;
            m_count = FcPatternIterValueCount(p, &m_iter);
        }
    }
    int Count() const { return m_count; }
    const char* String(int i) {
        FcValue v;
        if (i < 0 || i >= m_count ||
            FcPatternIterGetValue(m_pattern, &m_iter, i, &v, nullptr) != FcResultMatch ||
            v.type != FcTypeString)
            return nullptr;
        return reinterpret_cast<const char*>(v.u.s);
    }

private:
    FcPattern* m_pattern;
    FcPatternIter m_iter{};
    int m_count = 0;
};

// The index of the name a listing would put first: the one in the default
// language, else one of its territories, else English, else the first.
int DefaultLangIndex(Values& langs, const char* defaultLang) {
    int territory = -1, english = -1;
    for (int i = 0; i < langs.Count(); ++i) {
        const char* l = langs.String(i);
        if (!l) continue;
        const LangMatch m = CompareLang(l, defaultLang);
        if (m == LangMatch::kEqual) return i;
        if (m == LangMatch::kTerritory && territory < 0) territory = i;
        if (english < 0 && CompareLang(l, "en") == LangMatch::kEqual) english = i;
    }
    return territory > 0 ? territory : english > 0 ? english : 0;
}

// The entry of a multi-valued name in the wanted language, else the one a
// listing puts first. The patterns are fontconfig's own, in file order, so
// the entries are visited in the order a listing gives them: the default
// language's first, then the rest.
const char* LocalisedName(Values names, Values langs, const char* language, const char* defaultLang) {
    if (names.Count() == 0) return "";
    int first = defaultLang ? DefaultLangIndex(langs, defaultLang) : 0;
    if (first >= names.Count()) first = 0;
    for (int k = -1; k < names.Count(); ++k) {
        const int i = k < 0 ? first : k;
        if (k == first) continue;
        const char* lang = langs.String(i);
        if (lang && std::strcmp(language, lang) == 0) {
            const char* name = names.String(i);
            return name ? name : "";
        }
    }
    const char* name = names.String(first);
    return name ? name : "";
}

// The objects of one of fontconfig's patterns that the catalogue reads,
// found in one walk over the pattern rather than a name lookup for each; the
// single values are read as FcPatternGet* reads the first one.
class PatternObjects {
public:
    enum Object {
        kFamily,
        kFamilyLang,
        kStyle,
        kStyleLang,
        kFullName,
        kFullNameLang,
        kPostScriptName,
        kFile,
        kIndex,
        kWeight,
        kSlant,
        kSpacing,
        kLang,
        kFontFormat,
        kVariable,
        kObjects
    };

    explicit PatternObjects(FcPattern* p) : m_pattern(p) {
        FcPatternIter it;
        FcPatternIterStart(p, &it);
        if (!FcPatternIterIsValid(p, &it)) return;
        do {
            const int o = Lookup(FcPatternIterGetObject(p, &it));
            if (o >= 0 && !m_found[o]) {
                m_iter[o] = it;
                m_found[o] = true;
            }
        } while (FcPatternIterNext(p, &it));
    }

    Values Get(Object o) const { return Values(m_pattern, m_found[o] ? &m_iter[o] : nullptr); }
    const char* String(Object o) const {
        FcValue v;
        return First(o, v) && v.type == FcTypeString ? reinterpret_cast<const char*>(v.u.s) : nullptr;
    }
    int Integer(Object o, int fallback) const {
        FcValue v;
        if (!First(o, v)) return fallback;
        if (v.type == FcTypeInteger) return v.u.i;
        if (v.type == FcTypeDouble) return int(v.u.d);
        return fallback;
    }
    bool Bool(Object o, FcBool& b) const {
        FcValue v;
        if (!First(o, v) || v.type != FcTypeBool) return false;
        b = v.u.b;
        return true;
    }
    const FcLangSet* LangSet(Object o) const {
        FcValue v;
        return First(o, v) && v.type == FcTypeLangSet ? v.u.l : nullptr;
    }

private:
    bool First(Object o, FcValue& v) const {
        if (!m_found[o]) return false;
        FcPatternIter it = m_iter[o];
        return FcPatternIterGetValue(m_pattern, &it, 0, &v, nullptr) == FcResultMatch;
    }
    // A pattern holds some thirty objects, most of which the catalogue does
    // not read; the lengths tell nearly all of them apart.
    static int Lookup(const char* name) {
        static constexpr std::pair<std::string_view, Object> kNames[] = {
            {FC_FAMILY, kFamily},
            {FC_FAMILYLANG, kFamilyLang},
            {FC_STYLE, kStyle},
            {FC_STYLELANG, kStyleLang},
            {FC_FULLNAME, kFullName},
            {FC_FULLNAMELANG, kFullNameLang},
            {FC_POSTSCRIPT_NAME, kPostScriptName},
            {FC_FILE, kFile},
            {FC_INDEX, kIndex},
            {FC_WEIGHT, kWeight},
            {FC_SLANT, kSlant},
            {FC_SPACING, kSpacing},
            {FC_LANG, kLang},
            {FC_FONTFORMAT, kFontFormat},
            {FC_VARIABLE, kVariable}};
        if (!name) return -1;
        const std::string_view n(name);
        for (const auto& [object, o] : kNames)
            if (n == object) return o;
        return -1;
    }

    FcPattern* m_pattern;
    FcPatternIter m_iter[kObjects];
    bool m_found[kObjects] = {};
};

// The weight trait scale (-1.0 to 1.0) at the middle of each weight class's band.
double WeightTraitFor(double openTypeWeight) {
    static const double kTraits[] = {-0.8, -0.6, -0.4, 0.0, 0.2, 0.3, 0.4, 0.5, 0.7};
    int band = static_cast<int>(std::lround(openTypeWeight / 100.0)) - 1;
    if (band < 0) band = 0;
    if (band > 8) band = 8;
    return kTraits[band];
}

// Fonts support hundreds of languages, of which the catalogue looks at a few
// dozen: ask for those rather than listing them all. The answer is kept as a
// bit per language, bit i for kCatalogueLanguages[i].
const char* const kCatalogueLanguages[] = {
    "en", "el", "ru", "hy", "he", "ar", "hi", "bn", "pa", "gu", "or",    "ta",    "te",    "kn",    "ml",
    "th", "lo", "ka", "ko", "ja", "bo", "si", "my", "km", "mn", "zh-cn", "zh-sg", "zh-tw", "zh-hk", "zh-mo"};

// The catalogue's "mn" stands for Mongolian in its own script. fontconfig
// knows that only as the Mongolian of China ("mn-cn"), and no font is an
// exact match for a plain "mn": asked so, no face ever covered the script.
const char* FontconfigLanguage(const char* language) {
    return std::strcmp(language, "mn") == 0 ? "mn-cn" : language;
}

uint32_t CatalogueLanguageBits(const FcLangSet* langs) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < std::size(kCatalogueLanguages); ++i)
        if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(
                                        FontconfigLanguage(kCatalogueLanguages[i]))) == FcLangEqual)
            bits |= 1u << i;
    return bits;
}

// Most faces share their language set with others of their family: the
// bits are worked out once per distinct set.
class CatalogueLanguageMemo {
public:
    CatalogueLanguageMemo() = default;
    CatalogueLanguageMemo(const CatalogueLanguageMemo&) = delete;
    CatalogueLanguageMemo& operator=(const CatalogueLanguageMemo&) = delete;
    ~CatalogueLanguageMemo() {
        for (auto& [hash, sets] : m_sets)
            for (auto& [set, bits] : sets) FcLangSetDestroy(set);
    }
    uint32_t Bits(const FcLangSet* langs) {
        auto& sets = m_sets[FcLangSetHash(langs)];
        for (const auto& [set, bits] : sets)
            if (FcLangSetEqual(set, langs)) return bits;
        const uint32_t bits = CatalogueLanguageBits(langs);
        if (FcLangSet* copy = FcLangSetCopy(langs)) sets.emplace_back(copy, bits);
        return bits;
    }

private:
    std::unordered_map<FcChar32, std::vector<std::pair<FcLangSet*, uint32_t>>> m_sets;
};

std::vector<std::string> CatalogueLanguages(uint32_t bits) {
    std::vector<std::string> out;
    out.reserve(size_t(__builtin_popcount(bits)));
    for (uint32_t i = 0; i < std::size(kCatalogueLanguages); ++i)
        if (bits & (1u << i)) out.emplace_back(kCatalogueLanguages[i]);
    return out;
}

class SystemFontFC : public NxSystemFont {
public:
    SystemFontFC(const PatternObjects& p, const char* file, int index, const std::string& language,
                 const char* defaultLang) {
        using O = PatternObjects;
        m_family = LocalisedName(p.Get(O::kFamily), p.Get(O::kFamilyLang), "en", defaultLang);
        m_fullName = LocalisedName(p.Get(O::kFullName), p.Get(O::kFullNameLang), "en", defaultLang);
        m_styleAttribute = LocalisedName(p.Get(O::kStyle), p.Get(O::kStyleLang), "en", defaultLang);
        m_style = language == "en"
                      ? m_styleAttribute
                      : LocalisedName(p.Get(O::kStyle), p.Get(O::kStyleLang), language.c_str(), defaultLang);
        const char* postScript = p.String(O::kPostScriptName);
        m_postScript = postScript ? postScript : "";
        m_file = file;
        m_index = index & 0xFFFF;
        const int weight = p.Integer(O::kWeight, FC_WEIGHT_REGULAR);
        const int slant = p.Integer(O::kSlant, FC_SLANT_ROMAN);
        const int spacing = p.Integer(O::kSpacing, FC_PROPORTIONAL);
        if (slant != FC_SLANT_ROMAN) m_traits |= kTraitItalic;
        if (weight >= FC_WEIGHT_BOLD) m_traits |= kTraitBold;
        if (spacing == FC_MONO) m_traits |= kTraitMonoSpace;
        m_weightTrait = WeightTraitFor(FcWeightToOpenTypeDouble(weight));
    }

    // The languages from fontconfig's pattern; the tables come from the font
    // file (ReadFontRecord) or from the cache.
    void ReadLanguages(const PatternObjects& p, CatalogueLanguageMemo& memo) {
        if (const FcLangSet* langs = p.LangSet(PatternObjects::kLang)) m_languageBits = memo.Bits(langs);
    }
    const std::string& File() const { return m_file; }

    // The tables just read from the font file, served from the record the
    // cache is given, as from a cached one; `owner` holds that record.
    void UseFreshRecord(std::shared_ptr<const void> owner, const FontFileRecord* record) {
        m_opened = record != nullptr;
        if (!record) return;
        m_owner = std::move(owner);
        m_ownView = ViewOf(*record);
        m_record = &m_ownView;
    }
    uint32_t LanguageBits() const { return m_languageBits; }

    // The tables from a cached record of an unchanged file: nothing is opened
    // unless a table beyond the two the catalogue reads is asked for.
    void UseRecord(std::shared_ptr<const FontRecordCache> cache, const FontRecordView& record) {
        m_cache = std::move(cache);
        m_record = &record;
        m_languageBits = record.languages;
        m_opened = true;
    }

    const std::string& FamilyName() const override { return m_family; }
    const std::string& FullName() const override { return m_fullName; }
    const std::string& LocalizedStyleName() const override { return m_style; }
    const std::string& StyleAttribute() const override { return m_styleAttribute; }
    const std::string& PostScriptName() const override { return m_postScript; }
    // Kept as bits: the catalogue asks once per font.
    std::vector<std::string> SupportedLanguages() const override {
        return CatalogueLanguages(m_languageBits);
    }
    uint32_t SymbolicTraits() const override { return m_traits; }
    bool WeightTrait(double& w) const override {
        w = m_weightTrait;
        return true;
    }
    std::vector<uint32_t> TableTags() const override {
        if (!m_opened || !OpenFile()) return {};
        return m_sfnt.Tags();
    }
    bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const override {
        if (!m_opened) return false;
        if (m_record && tag == kOS2) {
            if (m_record->hasOS2) bytes.assign(m_record->os2.begin(), m_record->os2.end());
            return m_record->hasOS2;
        }
        return OpenFile() && m_sfnt.CopyTable(tag, bytes);
    }
    bool CopyNameRecords(uint16_t nameId, std::vector<uint8_t>& table) const override {
        if (m_record && nameId == 1) {
            if (m_record->hasNames) table.assign(m_record->familyNames.begin(), m_record->familyNames.end());
            return m_opened && m_record->hasNames;
        }
        return CopyTable(kName, table);
    }
    const std::string& FilePath() const override { return m_file; }
    // The font file itself, for what the cache does not hold; opened once.
    bool OpenFile() const {
        if (!m_sfntRead) {
            m_sfntRead = true;
            m_sfntOpen = m_sfnt.Open(m_file, m_index);
        }
        return m_sfntOpen;
    }
    int FaceIndex() const override { return m_index; }
    bool Usable() const { return m_opened && !m_family.empty(); }

private:
    std::string m_family, m_fullName, m_style, m_styleAttribute, m_postScript, m_file;
    int m_index = 0;
    uint32_t m_traits = 0;
    double m_weightTrait = 0;
    uint32_t m_languageBits = 0;
    static constexpr uint32_t kOS2 = SfntTag('O', 'S', '/', '2');
    static constexpr uint32_t kName = SfntTag('n', 'a', 'm', 'e');
    // Opened on first need when the tables came from the cache.
    mutable SfntFile m_sfnt;
    mutable bool m_sfntRead = false;
    mutable bool m_sfntOpen = false;
    std::shared_ptr<const FontRecordCache> m_cache;
    std::shared_ptr<const void> m_owner;
    FontRecordView m_ownView;
    const FontRecordView* m_record = nullptr;
    bool m_opened = false;
};

// What the catalogue reads of one face's file: its OS/2 table and the family
// names of its name table (the languages come from fontconfig). Touches
// nothing but `record`, so faces may be read side by side.
bool ReadFontRecord(const std::string& file, int index, FontFileRecord& record) {
    static constexpr uint32_t kOS2 = SfntTag('O', 'S', '/', '2');
    static constexpr uint32_t kName = SfntTag('n', 'a', 'm', 'e');
    SfntFile sfnt;
    if (!sfnt.Open(file, index, {kOS2, kName})) return false;
    record.path = file;
    record.faceIndex = index;
    record.size = sfnt.FileSize();
    record.mtimeNs = sfnt.ModificationNs();
    record.hasOS2 = sfnt.CopyTable(kOS2, record.os2);
    std::vector<uint8_t> name;
    record.hasNames = sfnt.CopyTable(kName, name);
    if (record.hasNames) record.familyNames = NameTableOf(name, 1);
    return true;
}

// Reads the records of the faces no cache held while the listing goes on.
// The reads are system calls on files the page cache mostly holds already, so
// a few threads share them, started once enough faces wait to pay for them;
// the listing thread reads what is left when it is done.
class FontRecordReader {
public:
    struct Face {
        const std::string* file;
        int index;
        FontFileRecord record;
        bool opened = false;
    };

    FontRecordReader() = default;
    FontRecordReader(const FontRecordReader&) = delete;
    FontRecordReader& operator=(const FontRecordReader&) = delete;
    ~FontRecordReader() { Finish(); }

    // The face is read by the time Finish returns; its entry stays put.
    Face& Add(const std::string& file, int index, uint32_t languages) {
        std::unique_lock lock(m_mutex);
        Face& face = m_faces.emplace_back();
        face.file = &file;
        face.index = index;
        face.record.languages = languages;
        const size_t waiting = m_faces.size() - m_next;
        lock.unlock();
        if (m_helpers.size() < m_maxHelpers && waiting >= kFacesPerHelper * (m_helpers.size() + 1)) {
            try {
                m_helpers.emplace_back([this] { Work(true); });
            } catch (const std::system_error&) {
                // the listing thread reads what no helper takes
            }
        }
        // Waking a helper is a system call of its own: faces are handed
        // over a few at a time.
        if (waiting % kFacesPerWake == 0) m_wake.notify_all();
        return face;
    }

    void Finish() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        Work(false);
        for (std::thread& h : m_helpers) h.join();
        m_helpers.clear();
    }

private:
    static constexpr size_t kFacesPerHelper = 16;
    static constexpr size_t kFacesPerWake = 8;
    static constexpr size_t kMaxHelpers = 4;

    // A helper only pays on a core of its own: with one core the thread's
    // start and the hand-overs are all it adds.
    static size_t HelpersForCores() {
        cpu_set_t cpus;
        if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return kMaxHelpers;
        const size_t cores = size_t(CPU_COUNT(&cpus));
        return cores <= 1 ? 0 : std::min(kMaxHelpers, cores - 1);
    }
    const size_t m_maxHelpers = HelpersForCores();

    // A helper waits for faces until the listing is done; the listing
    // thread only takes what is there.
    void Work(bool helper) {
        for (;;) {
            Face* face;
            {
                std::unique_lock lock(m_mutex);
                if (helper) m_wake.wait(lock, [&] { return m_done || m_next < m_faces.size(); });
                if (m_next == m_faces.size()) return;
                face = &m_faces[m_next++];
            }
            face->opened = ReadFontRecord(*face->file, face->index, face->record);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Face> m_faces;  // entries never move
    size_t m_next = 0;
    bool m_done = false;
    std::vector<std::thread> m_helpers;
};

int64_t ModificationNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A file's time moves in the file system's clock ticks (milliseconds, or
// seconds on some file systems): a file written again within the tick it was
// read in keeps its time, and at the same size its record would pass as
// current. A record is kept only once its file's time is this far past, so
// a file still being written is read again at the next start.
constexpr int64_t kSettleNs = 3'000'000'000;

int64_t SettledBeforeNs() {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - kSettleNs;
}

// The size and time of font files, asked of each file's folder: fonts come
// folder by folder, and a name looked up in an open folder spares the walk
// down the whole path. The faces of one file share one answer.
class FileStats {
public:
    FileStats() = default;
    FileStats(const FileStats&) = delete;
    FileStats& operator=(const FileStats&) = delete;
    ~FileStats() {
        if (m_folderFd >= 0) close(m_folderFd);
    }

    bool Get(std::string_view file, struct stat& st) {
        if (m_haveLast && file == m_lastFile) {
            st = m_last;
            return m_lastOk;
        }
        const size_t slash = file.rfind('/');
        bool ok;
        if (slash == std::string_view::npos || slash == 0) {
            ok = stat(std::string(file).c_str(), &st) == 0;
        } else {
            const std::string_view folder = file.substr(0, slash);
            if (folder != m_folder) {
                if (m_folderFd >= 0) close(m_folderFd);
                m_folder.assign(folder);
                m_folderFd = open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            }
            // The file's name is the tail of fontconfig's string, so it ends
            // where the path does.
            const char* name = file.data() + slash + 1;
            ok = m_folderFd >= 0 ? fstatat(m_folderFd, name, &st, 0) == 0
                                 : stat(std::string(file).c_str(), &st) == 0;
        }
        m_lastFile.assign(file);
        m_last = st;
        m_lastOk = ok;
        m_haveLast = true;
        return ok;
    }

private:
    std::string m_folder;
    int m_folderFd = -1;
    std::string m_lastFile;
    struct stat m_last {};
    bool m_lastOk = false;
    bool m_haveLast = false;
};

// The faces taken so far, by file and index: an open-addressing table in one
// small block, as the catalogue asks once per installed face. The file names
// are fontconfig's own strings, alive while the listing is read.
class SeenFaces {
public:
    // True the first time a face is offered.
    bool Insert(const char* file, int index) {
        if ((m_count + 1) * 2 > m_slots.size()) Rehash(m_slots.empty() ? 512 : m_slots.size() * 2);
        return Place({file, uint32_t(Hash(file, index)), index});
    }

private:
    struct Slot {
        const char* file = nullptr;
        uint32_t hash = 0;
        int32_t index = 0;
    };
    static size_t Hash(const char* file, int index) {
        return std::hash<std::string_view>()(file) ^ (size_t(uint32_t(index)) * 0x9E3779B97F4A7C15ull);
    }
    bool Place(const Slot& face) {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = face.hash & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (!s.file) {
                s = face;
                ++m_count;
                return true;
            }
            if (s.hash == face.hash && s.index == face.index && std::strcmp(s.file, face.file) == 0)
                return false;
        }
    }
    void Rehash(size_t size) {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_count = 0;
        for (const Slot& s : old)
            if (s.file) Place(s);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct StrSetDeleter {
    void operator()(FcStrSet* s) const { FcStrSetDestroy(s); }
};

// The language fontconfig's listings put first, as it orders names.
std::string DefaultLanguage() {
    std::unique_ptr<FcStrSet, StrSetDeleter> langs(FcGetDefaultLangs());
    if (!langs) return "en";
    std::unique_ptr<FcStrList, StrListDeleter> list(FcStrListCreate(langs.get()));
    const FcChar8* first = list ? FcStrListNext(list.get()) : nullptr;
    return first ? reinterpret_cast<const char*>(first) : "en";
}

// Every face the pattern matches, with the language whose names come first
// in it (null: the pattern lists them in the order a listing gives).
// FcFontList would copy every pattern and build a hash table of them only to
// hand back the same faces; for the whole catalogue the configuration's own
// patterns are read instead, which costs nothing per font beyond what the
// catalogue reads.
template <typename Visit>
void ForEachFace(FcPattern* pattern, const std::string& defaultLang, Visit visit) {
    if (FcPatternObjectCount(pattern) == 0) {
        // As a listing does: fonts installed or removed since the last
        // rescan interval are picked up.
        if (!FcInitBringUptoDate()) return;
        std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigReference(nullptr));
        if (!config) return;
        for (const FcSetName which : {FcSetSystem, FcSetApplication}) {
            FcFontSet* set = FcConfigGetFonts(config.get(), which);
            for (int i = 0; set && i < set->nfont; ++i) visit(set->fonts[i], defaultLang.c_str());
        }
        return;
    }
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME,
        FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_LANG, FC_FONTFORMAT, FC_VARIABLE, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern, objects.get()));
    for (int i = 0; set && i < set->nfont; ++i) visit(set->fonts[i], nullptr);
}

// With a cache, the fonts whose files have not changed take their tables from
// it, and it is written back when anything was read from a file or a record
// went stale.
std::vector<std::unique_ptr<NxSystemFont>> List(FcPattern* pattern, const std::string& language,
                                                const std::string& cacheFile) {
    std::vector<std::unique_ptr<NxSystemFont>> fonts;
    std::shared_ptr<FontRecordCache> cache;
    if (!cacheFile.empty()) {
        cache = std::make_shared<FontRecordCache>(cacheFile);
        cache->Load();
    }
    if (cache) fonts.reserve(cache->Size());
    // The faces in listing order, and those of them whose files are read.
    std::vector<std::unique_ptr<SystemFontFC>> listed;
    std::vector<std::pair<SystemFontFC*, FontRecordReader::Face*>> pending;
    const auto reader = std::make_shared<FontRecordReader>();
    std::vector<const FontFileRecord*> read;
    std::vector<const FontRecordView*> kept;
    if (cache) kept.reserve(cache->Size());
    FileStats stats;
    if (!FcInit()) return fonts;
    const std::string defaultLang = DefaultLanguage();
    SeenFaces seen;
    CatalogueLanguageMemo languages;
    ForEachFace(pattern, defaultLang, [&](FcPattern* face, const char* firstLang) {
        const PatternObjects p(face);
        using O = PatternObjects;
        // Only sfnt faces have the tables the catalogue reads; a variable
        // font's named instances are the one face already listed.
        const char* format = p.String(O::kFontFormat);
        if (!format || (std::strcmp(format, "TrueType") != 0 && std::strcmp(format, "CFF") != 0)) return;
        FcBool variable = FcFalse;
        if (p.Bool(O::kVariable, variable) && variable) return;
        const int index = p.Integer(O::kIndex, 0);
        if ((index >> 16) != 0) return;
        const char* file = p.String(O::kFile);
        if (!file) return;
        // A face listed twice (the same file in the system's and the
        // application's fonts) is one font, as a listing gives it.
        if (!seen.Insert(file, index)) return;
        auto font = std::make_unique<SystemFontFC>(p, file, index, language, firstLang);
        // Only a face the cache knows needs asking whether its file changed;
        // one read from its file takes the size and time it was read with.
        const FontRecordView* record = cache ? cache->Known(file, font->FaceIndex()) : nullptr;
        if (record) {
            struct stat st;
            if (!stats.Get(file, st) ||
                !FontRecordCache::Current(*record, uint64_t(st.st_size), ModificationNs(st)))
                record = nullptr;
        }
        if (record) {
            font->UseRecord(cache, *record);
            kept.push_back(record);
        } else {
            font->ReadLanguages(p, languages);
            FontRecordReader::Face& face = reader->Add(font->File(), font->FaceIndex(), font->LanguageBits());
            pending.emplace_back(font.get(), &face);
        }
        listed.push_back(std::move(font));
    });
    reader->Finish();
    const int64_t settled = SettledBeforeNs();
    for (auto& [font, face] : pending) {
        font->UseFreshRecord(reader, face->opened ? &face->record : nullptr);
        if (cache && face->opened && face->record.mtimeNs < settled) read.push_back(&face->record);
    }
    for (auto& font : listed)
        if (font->Usable()) fonts.push_back(std::move(font));
    if (cache && (!read.empty() || kept.size() != cache->Size())) {
        std::vector<FontRecordView> records;
        records.reserve(kept.size() + read.size());
        for (const FontRecordView* r : kept) records.push_back(*r);
        for (const FontFileRecord* r : read) records.push_back(ViewOf(*r));
        cache->Save(records);
    }
    return fonts;
}

}  // namespace

NxSystemFontSourceFC::NxSystemFontSourceFC(std::string languageTag) : m_language(std::move(languageTag)) {}

std::vector<std::unique_ptr<NxSystemFont>> NxSystemFontSourceFC::AvailableFonts() {
    PatternPtr all(FcPatternCreate());
    return List(all.get(), m_language, FontRecordCache::DefaultPath());
}

std::unique_ptr<NxSystemFont> NxSystemFontSourceFC::FontWithFullName(const std::string& fullName) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FULLNAME, reinterpret_cast<const FcChar8*>(fullName.c_str()));
    // One face: reading its file is cheaper than reading the cache.
    auto fonts = List(pattern.get(), m_language, std::string());
    for (auto& f : fonts)
        if (f->FullName() == fullName) return std::move(f);
    return nullptr;
}

void InstallSystemFontSource() {
    NxFontFamilies::SetSystemFontSource(std::make_shared<NxSystemFontSourceFC>());
    // The faces a character falls back to come from the same fonts, in the
    // order fontconfig gives them. A program that takes the engine's parts
    // from their archives links the fallback's file only through this call:
    // without it, a character the chosen face lacks drew as nothing.
    InstallFontCascadeSource();
}

namespace {
// In the engine library the system fonts are there from the start.
const bool g_installed = (InstallSystemFontSource(), true);
}  // namespace

}  // namespace ngxcore
