#include "printer/model/NxDevInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/TextEncoding.h"
#include "files/JsonLoader.h"

namespace ngxcore {

std::string NxDevInfo::m_nxd_path;

namespace {

constexpr size_t kMaxPaperSlots = 99;

std::string paperKey(size_t slot) {
    char key[16];
    std::snprintf(key, sizeof key, "Paper%02zu", slot);
    return key;
}

// The number rule of the description format: text parsed from its start in
// the given base, integral JSON numbers taken as they are, anything else 0.
// Callers cut the result to their field's width.
long long jsonNumber(const Json::Value& v, int base) {
    if (v.isString()) return std::strtol(v.asCString(), nullptr, base);
    if (v.isInt()) return v.asInt();
    if (v.isUInt()) return v.asUInt();
    return 0;
}

// Every delimiter ends a segment, so a delimiter at the end leaves an empty
// last segment; only an empty text has no segments at all.
std::vector<std::string> splitAt(const std::string& text, char delim) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (size_t at = text.find(delim); at != std::string::npos; at = text.find(delim, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void putInt(unsigned char* dst, size_t width, long long value) {
    const auto bits = static_cast<uint32_t>(static_cast<unsigned long long>(value));
    if (width == 1) {
        const auto v = static_cast<uint8_t>(bits);
        std::memcpy(dst, &v, 1);
    } else if (width == 2) {
        const auto v = static_cast<uint16_t>(bits);
        std::memcpy(dst, &v, 2);
    } else {
        std::memcpy(dst, &bits, 4);
    }
}

void putWideText(unsigned char* dst, size_t units, const Json::Value& v) {
    const std::u16string text = v.isString() ? u8ToU16string(v.asCString()) : std::u16string();
    const size_t n = std::min(text.size(), units - 1);
    std::memcpy(dst, text.data(), n * sizeof(char16_t));
    const char16_t terminator = 0;
    std::memcpy(dst + n * sizeof(char16_t), &terminator, sizeof terminator);
}

void putNarrowText(unsigned char* dst, size_t bytes, const Json::Value& v) {
    const std::string text = getJsonString(v);
    const size_t n = std::min(text.size(), bytes - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

// Record fields are filled through their offsets: the records are packed, so
// their members may sit at addresses no reference to them could point at.
template <typename T>
void putList(unsigned char* dst, size_t bytes, const Json::Value& v) {
    T values[16];
    const size_t count = bytes / sizeof(T);
    std::memcpy(values, dst, count * sizeof(T));
    if (getJsonNumberArray<T>(values, v, count, ',', 10)) std::memcpy(dst, values, count * sizeof(T));
}

template <typename Block>
bool readPresetBlock(const Json::Value& v, Block& out) {
    if (!v.isString()) return false;
    const std::vector<std::string> parts = splitAt(v.asString(), ',');
    if (parts.size() < 5) return false;
    auto atoiLike = [](const std::string& s) {
        return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
    };
    out.byValue = static_cast<uint8_t>(atoiLike(parts[0]));
    for (size_t i = 0; i < 4; ++i) out.nValues[i] = static_cast<int16_t>(atoiLike(parts[i + 1]));
    return true;
}

template <typename Block>
void putPreset(unsigned char* dst, const Json::Value& v) {
    Block block;
    std::memcpy(&block, dst, sizeof block);
    if (readPresetBlock(v, block)) std::memcpy(dst, &block, sizeof block);
}

enum class Kind { Dec, Hex, Wide, Narrow, ListU16, ListI16, ListU8, Preset, Preset1 };

struct Field {
    const char* key;
    size_t offset;
    Kind kind;
    size_t size;  // bytes
};

#define FLD(R, f, kind)                              \
    Field {                                          \
#f, offsetof(R, f), Kind::kind, sizeof(R::f) \
    }

void fillFields(const Json::Value& obj, unsigned char* rec, const Field* fields, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Field& f = fields[i];
        const Json::Value& v = jsonMember(obj, f.key);
        unsigned char* dst = rec + f.offset;
        switch (f.kind) {
            case Kind::Dec:
                putInt(dst, f.size, jsonNumber(v, 10));
                break;
            case Kind::Hex:
                putInt(dst, f.size, jsonNumber(v, 16));
                break;
            case Kind::Wide:
                putWideText(dst, f.size / sizeof(char16_t), v);
                break;
            case Kind::Narrow:
                putNarrowText(dst, f.size, v);
                break;
            case Kind::ListU16:
                putList<unsigned short>(dst, f.size, v);
                break;
            case Kind::ListI16:
                putList<short>(dst, f.size, v);
                break;
            case Kind::ListU8:
                putList<unsigned char>(dst, f.size, v);
                break;
            case Kind::Preset:
                putPreset<PRESETBLKPOS>(dst, v);
                break;
            case Kind::Preset1:
                putPreset<PRESETBLKPOS1>(dst, v);
                break;
        }
    }
}

template <size_t N>
void fillFields(const Json::Value& obj, unsigned char* rec, const Field (&fields)[N]) {
    fillFields(obj, rec, fields, N);
}

// ---- model records ----

// Version 3 begins with the fields of version 1 at the same offsets.
static_assert(offsetof(NXMODEL_INFO_3, ndefaultresolution) == sizeof(NXMODEL_INFO_1));

#define MODEL_IDENTITY(R) FLD(R, byseriescode, Hex), FLD(R, bymodelcode, Hex), FLD(R, dmdevicename, Wide)

const Field kModel1[] = {
    MODEL_IDENTITY(NXMODEL_INFO_1),
    FLD(NXMODEL_INFO_1, dwdeviceability01, Hex),
    FLD(NXMODEL_INFO_1, dwdeviceability02, Hex),
    FLD(NXMODEL_INFO_1, dwheadpinnum, Dec),
    FLD(NXMODEL_INFO_1, wmincopies, Dec),
    FLD(NXMODEL_INFO_1, wmaxcopies, Dec),
    FLD(NXMODEL_INFO_1, wmincuteverynum, Dec),
    FLD(NXMODEL_INFO_1, wmaxcuteverynum, Dec),
    FLD(NXMODEL_INFO_1, ndefaultpapersize, Dec),
    FLD(NXMODEL_INFO_1, ndefaultpaperlength, Dec),
    FLD(NXMODEL_INFO_1, ndefaultpaperlengthres, Dec),
    FLD(NXMODEL_INFO_1, wresolutionnum, Dec),
    FLD(NXMODEL_INFO_1, wresolutions, ListU16),
};

const Field kModel2[] = {
    MODEL_IDENTITY(NXMODEL_INFO_2),
    FLD(NXMODEL_INFO_2, dwheadpinnum, Dec),
};

const Field kModel3Extra[] = {
    FLD(NXMODEL_INFO_3, ndefaultresolution, Dec),
    FLD(NXMODEL_INFO_3, nnxpaperresolution, Dec),
    FLD(NXMODEL_INFO_3, ndefaultpapermargin, Dec),
    FLD(NXMODEL_INFO_3, ndefaultpapermarginres, Dec),
    FLD(NXMODEL_INFO_3, ndefaultlandscape, Dec),
    FLD(NXMODEL_INFO_3, ndefaultreserve01, Dec),
    FLD(NXMODEL_INFO_3, ndefaultreserve02, Dec),
    FLD(NXMODEL_INFO_3, ndefaultreserve03, Dec),
    FLD(NXMODEL_INFO_3, ndefaultreserve04, Dec),
    FLD(NXMODEL_INFO_3, ndefaultreserve05, Dec),
    FLD(NXMODEL_INFO_3, dwoptionability01, Hex),
    FLD(NXMODEL_INFO_3, dwoptionability02, Hex),
    FLD(NXMODEL_INFO_3, dwdefaultenabledoptionability01, Hex),
    FLD(NXMODEL_INFO_3, dwdefaultenabledoptionability02, Hex),
    FLD(NXMODEL_INFO_3, dwcommandability01, Hex),
    FLD(NXMODEL_INFO_3, dwcommandability02, Hex),
    FLD(NXMODEL_INFO_3, nminpaperlength, Dec),
    FLD(NXMODEL_INFO_3, nmaxpaperlength, Dec),
    FLD(NXMODEL_INFO_3, nminmargin, Dec),
    FLD(NXMODEL_INFO_3, nmaxmargin, Dec),
    FLD(NXMODEL_INFO_3, dwbufferfullline, Dec),
    FLD(NXMODEL_INFO_3, dwbufferfullsize, Dec),
    FLD(NXMODEL_INFO_3, dwreserved03, Dec),
    FLD(NXMODEL_INFO_3, dwreserved04, Dec),
    FLD(NXMODEL_INFO_3, dwreserved05, Dec),
    FLD(NXMODEL_INFO_3, dwreserved06, Dec),
    FLD(NXMODEL_INFO_3, dwreserved07, Dec),
    FLD(NXMODEL_INFO_3, dwreserved08, Dec),
};

// Fills a model record of version 1 or 3; false, nothing written, without
// the "Model" and "Version" objects.
bool copyModel(const Json::Value& doc, unsigned char* pBuf, bool withVersion3Fields) {
    const Json::Value& model = jsonMember(doc, "Model");
    const Json::Value& version = jsonMember(doc, "Version");
    if (!model.isObject() || !version.isObject()) return false;
    fillFields(model, pBuf, kModel1);
    if (withVersion3Fields) fillFields(model, pBuf, kModel3Extra);
    const int modelVersion = makeVersion(getJsonString(jsonMember(version, "modelversion")));
    putInt(pBuf + offsetof(NXMODEL_INFO_1, dwmodelversion), 4, modelVersion);
    return true;
}

// ---- paper records ----

#define PAPER_NAMES(R) FLD(R, szpapername_mm, Wide), FLD(R, szpapername_inch, Wide)
#define PAPER_ABILITY(R) FLD(R, dwpaperability01, Hex), FLD(R, dwpaperability02, Hex)
// The fields of version 1 from the names to the clip insets.
#define PAPER_HEAD(R)                                                                                        \
    PAPER_NAMES(R), FLD(R, szpaperwidthstring_inch, Wide), FLD(R, szpaperlengthstring_inch, Wide),           \
        FLD(R, ntype, Hex), FLD(R, npapersize, Dec), FLD(R, npaperwidth, Dec), FLD(R, nimageareawidth, Dec), \
        FLD(R, npaperwidthres, Dec), FLD(R, nimageareawidthres, Dec), FLD(R, npaperlength, Dec),             \
        FLD(R, nimagearealength, Dec), FLD(R, npaperlengthres, Dec), FLD(R, nimagearealengthres, Dec),       \
        FLD(R, nphysicaloffsetx, Dec), FLD(R, nphysicaloffsety, Dec), FLD(R, wpinoffsetleft, Dec),           \
        FLD(R, wpinoffsetright, Dec), FLD(R, nmaxfeed, Dec), FLD(R, nmaxlength, Dec),                        \
        FLD(R, nminlength, Dec), FLD(R, wsplit, Dec), FLD(R, nclipinfoleft, Dec), FLD(R, nclipinfotop, Dec), \
        FLD(R, nclipinforight, Dec), FLD(R, nclipinfobottom, Dec)
// The sensor, die-cut and preset fields of versions 3, 4 and 6.
#define PAPER_MEDIA(R, PresetKind)                                                                          \
    FLD(R, nsensorid, Dec), FLD(R, byenergyrank, Dec), FLD(R, byrollwidmm, Dec), FLD(R, byheaddivide, Dec), \
        FLD(R, ndiestartplus, Dec), FLD(R, ndiestartrevplus, Dec), FLD(R, wdiestartfwdplus, Dec),           \
        FLD(R, nafterfeedplus, Dec), FLD(R, wpafmediaid, Dec), FLD(R, presetblkpos1_1, PresetKind),         \
        FLD(R, presetblkpos2_1, PresetKind), FLD(R, presetblkpos2_2, PresetKind),                           \
        FLD(R, presetblkpos3_1, PresetKind), FLD(R, presetblkpos3_2, PresetKind),                           \
        FLD(R, presetblkpos3_3, PresetKind), FLD(R, szsizemm, Narrow), FLD(R, szsizein, Narrow),            \
        FLD(R, mediaatrinfo, Dec)
#define PAPER_PITCH(R) FLD(R, lblpitchdot, Dec), FLD(R, marknochkvalu, Dec), FLD(R, reserved_12_, ListU8)

const Field kPaper1[] = {
    PAPER_HEAD(NXPAPER_INFO_1),
    FLD(NXPAPER_INFO_1, ncompatiblepapersizes, ListI16),
    PAPER_ABILITY(NXPAPER_INFO_1),
};

const Field kPaper2[] = {
    PAPER_NAMES(NXPAPER_INFO_2),
    FLD(NXPAPER_INFO_2, ntype, Hex),
    FLD(NXPAPER_INFO_2, npapersize, Dec),
    FLD(NXPAPER_INFO_2, npaperwidth, Dec),
    FLD(NXPAPER_INFO_2, npaperlength, Dec),
    FLD(NXPAPER_INFO_2, wsplit, Dec),
    FLD(NXPAPER_INFO_2, ncompatiblepapersizes, ListI16),
    PAPER_ABILITY(NXPAPER_INFO_2),
};

const Field kPaper3[] = {
    PAPER_NAMES(NXPAPER_INFO_3),
    FLD(NXPAPER_INFO_3, ntype, Hex),
    FLD(NXPAPER_INFO_3, npapersize, Dec),
    FLD(NXPAPER_INFO_3, npaperwidth, Dec),
    FLD(NXPAPER_INFO_3, npaperwidthres, Dec),
    FLD(NXPAPER_INFO_3, npaperlength, Dec),
    FLD(NXPAPER_INFO_3, nphysicaloffsetx, Dec),
    FLD(NXPAPER_INFO_3, nphysicaloffsety, Dec),
    PAPER_ABILITY(NXPAPER_INFO_3),
    PAPER_MEDIA(NXPAPER_INFO_3, Preset),
};

const Field kPaper4[] = {
    PAPER_NAMES(NXPAPER_INFO_4),
    FLD(NXPAPER_INFO_4, ntype, Hex),
    FLD(NXPAPER_INFO_4, npapersize, Dec),
    FLD(NXPAPER_INFO_4, npaperwidth, Dec),
    FLD(NXPAPER_INFO_4, npaperwidthres, Dec),
    FLD(NXPAPER_INFO_4, nimageareawidthres, Dec),
    FLD(NXPAPER_INFO_4, npaperlength, Dec),
    FLD(NXPAPER_INFO_4, nimagearealengthres, Dec),
    FLD(NXPAPER_INFO_4, nphysicaloffsetx, Dec),
    FLD(NXPAPER_INFO_4, nphysicaloffsety, Dec),
    PAPER_ABILITY(NXPAPER_INFO_4),
    PAPER_MEDIA(NXPAPER_INFO_4, Preset),
    PAPER_PITCH(NXPAPER_INFO_4),
};

const Field kPaper5[] = {
    PAPER_HEAD(NXPAPER_INFO_5),
    FLD(NXPAPER_INFO_5, nvirtualoffsetx, Dec),
    FLD(NXPAPER_INFO_5, nvirtualoffsety, Dec),
    FLD(NXPAPER_INFO_5, ncompatiblepapersizes, ListI16),
    PAPER_ABILITY(NXPAPER_INFO_5),
    FLD(NXPAPER_INFO_5, byreserved001, ListU8),
};

const Field kPaper6[] = {
    PAPER_MEDIA(NXPAPER_INFO_6, Preset1),
    FLD(NXPAPER_INFO_6, wpinoffsetleft, Dec),
    FLD(NXPAPER_INFO_6, nimageareawidthres, Dec),
    FLD(NXPAPER_INFO_6, nimagearealengthres, Dec),
    PAPER_PITCH(NXPAPER_INFO_6),
};

// Versions 1 to 5 are their field tables alone.
template <const auto& Fields>
void fillPaper(const Json::Value& p, unsigned char* rec) {
    fillFields(p, rec, Fields);
}

void fillPaper6(const Json::Value& p, unsigned char* rec) {
    fillFields(p, rec, kPaper6);
    const auto width = static_cast<int16_t>(jsonNumber(jsonMember(p, "npaperwidth"), 10));
    const auto length = static_cast<int16_t>(jsonNumber(jsonMember(p, "npaperlength"), 10));
    const auto ability = static_cast<uint32_t>(jsonNumber(jsonMember(p, "dwpaperability01"), 16));
    int widthMM;
    if (ability & 0x100)
        widthMM = (width + 10) / 10;
    else if (ability & 0x200)
        widthMM = width / 10;
    else
        widthMM = (width + 5) / 10;
    putInt(rec + offsetof(NXPAPER_INFO_6, bypaperwidthmm), 1, widthMM);
    putInt(rec + offsetof(NXPAPER_INFO_6, wpaperlengthmm), 2, (length + 5) / 10);
}

void fillPaper7(const Json::Value& p, unsigned char* rec) {
    fillPaper<kPaper5>(p, rec + offsetof(NXPAPER_INFO_7, info5));
    fillPaper6(p, rec + offsetof(NXPAPER_INFO_7, info6));
}

bool copyPapers(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf, unsigned int* pcbNeeded,
                const std::vector<std::string>& names, size_t recordSize,
                void (*fill)(const Json::Value&, unsigned char*)) {
    if (names.empty() || doc.isNull()) return false;
    const unsigned long long need = static_cast<unsigned long long>(recordSize) * names.size();
    if (need > std::numeric_limits<unsigned int>::max()) return false;
    if (!TrustArgs(pBuf, cbBuf, static_cast<unsigned int>(need), pcbNeeded)) return false;
    for (size_t i = 0; i < names.size(); ++i) fill(jsonMember(doc, names[i].c_str()), pBuf + i * recordSize);
    return true;
}

}  // namespace

// ---- free functions ----

bool TrustArgs(unsigned char* pBuf, unsigned int cbBuf, unsigned int cbNeed, unsigned int* pcbNeeded) {
    if (pcbNeeded) *pcbNeeded = cbNeed;
    return pBuf != nullptr && cbBuf >= cbNeed;
}

template <typename T>
bool getJsonNumberArray(T* pArray, const Json::Value& v, size_t nMax, char chDelim, int nBase) {
    if (!pArray || nMax == 0 || !v.isString()) return false;
    const std::vector<std::string> parts = splitAt(v.asString(), chDelim);
    for (size_t i = 0; i < parts.size() && i < nMax; ++i)
        pArray[i] = static_cast<T>(std::strtol(parts[i].c_str(), nullptr, nBase));
    return !parts.empty();
}
template bool getJsonNumberArray<unsigned short>(unsigned short*, const Json::Value&, size_t, char, int);
template bool getJsonNumberArray<short>(short*, const Json::Value&, size_t, char, int);
template bool getJsonNumberArray<unsigned char>(unsigned char*, const Json::Value&, size_t, char, int);

size_t getPaperNames(const Json::Value& doc, std::vector<std::string>& names, size_t nMax) {
    size_t appended = 0;
    for (size_t i = 0; i < std::min(nMax, kMaxPaperSlots); ++i) {
        std::string key = paperKey(i);
        if (jsonMember(doc, key.c_str()).isNull()) break;
        names.push_back(std::move(key));
        ++appended;
    }
    return appended;
}

bool getJsonPresetBlkPos(const Json::Value& v, PRESETBLKPOS& out) {
    return readPresetBlock(v, out);
}
bool getJsonPresetBlkPos1(const Json::Value& v, PRESETBLKPOS1& out) {
    PRESETBLKPOS1 block = out;
    if (!readPresetBlock(v, block)) return false;
    out = block;
    return true;
}

int makeVersion(const std::string& s) {
    uint32_t version = 0;
    size_t start = 0;
    for (int k = 0; k < 4 && start <= s.size(); ++k) {
        const size_t dot = s.find('.', start);
        const std::string segment =
            s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const auto value = static_cast<uint32_t>(std::strtol(segment.c_str(), nullptr, 16));
        version += value << (24 - 8 * k);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return static_cast<int>(version);
}

const char* getJsonCharPtr(const Json::Value& v, const char* pszDefault) {
    return v.isString() ? v.asCString() : pszDefault;
}

std::string getJsonString(const Json::Value& v) {
    return v.isString() ? v.asString() : std::string();
}

bool Copy_NXDJSON_to_NXMODEL_INFO_1(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded) {
    if (!TrustArgs(pBuf, cbBuf, sizeof(NXMODEL_INFO_1), pcbNeeded)) return false;
    return copyModel(doc, pBuf, false);
}

bool Copy_NXDJSON_to_NXMODEL_INFO_2(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded) {
    if (!TrustArgs(pBuf, cbBuf, sizeof(NXMODEL_INFO_2), pcbNeeded)) return false;
    const Json::Value& model = jsonMember(doc, "Model");
    if (!model.isObject()) return false;
    fillFields(model, pBuf, kModel2);
    return true;
}

bool Copy_NXDJSON_to_NXMODEL_INFO_3(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded) {
    if (!TrustArgs(pBuf, cbBuf, sizeof(NXMODEL_INFO_3), pcbNeeded)) return false;
    return copyModel(doc, pBuf, true);
}

bool Copy_NXDJSON_to_NXPAPER_INFO_1(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_1), fillPaper<kPaper1>);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_2(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_2), fillPaper<kPaper2>);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_3(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_3), fillPaper<kPaper3>);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_4(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_4), fillPaper<kPaper4>);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_5(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_5), fillPaper<kPaper5>);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_6(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_6), fillPaper6);
}
bool Copy_NXDJSON_to_NXPAPER_INFO_7(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names) {
    return copyPapers(doc, pBuf, cbBuf, pcbNeeded, names, sizeof(NXPAPER_INFO_7), fillPaper7);
}

// ---- NxDevInfo ----

NxDevInfo::NxDevInfo() = default;

NxDevInfo::NxDevInfo(std::istream& in) {
    create(in);
}

namespace {

// Measures the stream and rewinds it; false for an empty or unreadable one.
bool rewindNonEmpty(std::istream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0) return false;
    in.seekg(0, std::ios::beg);
    return static_cast<bool>(in);
}

// A failed parse leaves the document null, whatever the reader had produced.
bool parseDocument(std::istream& in, Json::Value& doc) {
    if (loadJsonStream(in, doc)) return true;
    doc = Json::Value();
    return false;
}

}  // namespace

bool NxDevInfo::create(std::istream& in) {
    if (!rewindNonEmpty(in)) return false;
    if (!parseDocument(in, m_json)) return false;
    return getPaperNames(m_json, m_vecPaperNames, kMaxPaperSlots) > 0;
}

bool NxDevInfo::addNxdPapers(std::istream& in) {
    Json::Value other;
    if (!rewindNonEmpty(in) || !parseDocument(in, other)) return false;
    if (!m_json.isObject() && !m_json.isNull()) return false;
    size_t next = 0;
    for (size_t slot = 0; slot < kMaxPaperSlots; ++slot) {
        const std::string key = paperKey(slot);
        if (!jsonMember(m_json, key.c_str()).isNull()) continue;
        const Json::Value& paper = jsonMember(other, paperKey(next).c_str());
        if (paper.isNull()) break;
        Json::Value copy(Json::objectValue);
        copyJsonChildValue(copy, paper);
        m_json[key] = std::move(copy);
        m_vecPaperNames.push_back(key);
        ++next;
    }
    return next > 0;
}

Json::Value* NxDevInfo::getJsonPaper(short nPaperID) {
    if (m_json.isNull()) return nullptr;
    for (const std::string& name : m_vecPaperNames) {
        const Json::Value& paper = jsonMember(m_json, name.c_str());
        if (paper.isNull()) continue;
        if (static_cast<short>(jsonNumber(jsonMember(paper, "npapersize"), 10)) == nPaperID)
            return const_cast<Json::Value*>(&paper);
    }
    return nullptr;
}

short NxDevInfo::getPaperLengthLimit(short nPaperID, const char* paperKey, const char* modelKey) {
    if (m_json.isNull()) return -1;
    const Json::Value& model = jsonMember(m_json, "Model");
    if (model.isNull()) return -1;
    const Json::Value* paper = getJsonPaper(nPaperID);
    if (!paper) return -1;
    const auto own = static_cast<short>(jsonNumber(jsonMember(*paper, paperKey), 10));
    if (own >= 1) return own;
    const auto modelWide = static_cast<short>(jsonNumber(jsonMember(model, modelKey), 10));
    return modelWide >= 1 ? modelWide : -1;
}

short NxDevInfo::getPaperMinLength(short nPaperID) {
    return getPaperLengthLimit(nPaperID, "nminlength", "nminpaperlength");
}

short NxDevInfo::getPaperMaxLength(short nPaperID) {
    return getPaperLengthLimit(nPaperID, "nmaxlength", "nmaxpaperlength");
}

bool NxDevInfo::NXD_GetModel(unsigned int nVersion, unsigned char* pBuf, unsigned int cbBuf,
                             unsigned int* pcbNeeded) {
    if (m_json.isNull()) return false;
    switch (nVersion) {
        case 1:
            return Copy_NXDJSON_to_NXMODEL_INFO_1(m_json, pBuf, cbBuf, pcbNeeded);
        case 2:
            return Copy_NXDJSON_to_NXMODEL_INFO_2(m_json, pBuf, cbBuf, pcbNeeded);
        case 3:
            return Copy_NXDJSON_to_NXMODEL_INFO_3(m_json, pBuf, cbBuf, pcbNeeded);
        default:
            return false;
    }
}

bool NxDevInfo::NXD_EnumPapers(unsigned int nVersion, unsigned char* pBuf, unsigned int cbBuf,
                               unsigned int* pcbNeeded, unsigned int* pnCount) {
    if (m_json.isNull()) return false;
    if (pnCount) *pnCount = static_cast<unsigned int>(m_vecPaperNames.size());
    switch (nVersion) {
        case 1:
            return Copy_NXDJSON_to_NXPAPER_INFO_1(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 2:
            return Copy_NXDJSON_to_NXPAPER_INFO_2(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 3:
            return Copy_NXDJSON_to_NXPAPER_INFO_3(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 4:
            return Copy_NXDJSON_to_NXPAPER_INFO_4(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 5:
            return Copy_NXDJSON_to_NXPAPER_INFO_5(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 6:
            return Copy_NXDJSON_to_NXPAPER_INFO_6(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        case 7:
            return Copy_NXDJSON_to_NXPAPER_INFO_7(m_json, pBuf, cbBuf, pcbNeeded, m_vecPaperNames);
        default:
            return false;
    }
}

}  // namespace ngxcore
