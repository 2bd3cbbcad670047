// Ink and paper colours of a printer, read from the media-colour file
// "nxemct.ini" of the printer-description folder.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/DecimalText.h"
#include "base/FormatString.h"
#include "base/TextEncoding.h"
#include "files/ProfileString.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/MediaColorItem.h"
#include "printer/model/NxDevInfo.h"

namespace ngxcore {

MediaColorTable g_mapColorData;

namespace {

constexpr unsigned kListBufferUnits = 4096;
constexpr unsigned kValueBufferUnits = 260;
// Only this many bytes of an entry's UTF-8 text take part in the splitting.
constexpr size_t kMaxEntryBytes = 259;
// What an entry's ratio becomes when it is missing from a fresh record or
// out of range, so that a colour handed out always has a usable ratio.
constexpr double kDefaultRatio = 0.3;

// Splits a NUL-separated list ended by an empty string.
std::vector<std::u16string> SplitList(const char16_t* buffer, unsigned length) {
    std::vector<std::u16string> items;
    unsigned i = 0;
    while (i < length && buffer[i] != 0) {
        std::u16string item(buffer + i);
        i += static_cast<unsigned>(item.size()) + 1;
        items.push_back(std::move(item));
    }
    return items;
}

// The file is read once; the section, key and value questions are then
// answered from its lines exactly as the profile reader answers them.
void LoadColorTable(MediaColorTable& table) {
    const std::string path = NxDevInfo::m_nxd_path + "/" + "nxemct.ini";
    std::vector<std::u16string> lines;
    if (!ReadProfileLinesT(path.c_str(), lines)) return;
    const char16_t empty[] = u"";
    std::vector<char16_t> sections(kListBufferUnits);
    unsigned n = GetProfileStringFromLinesT<char16_t>(nullptr, nullptr, empty, sections.data(),
                                                      kListBufferUnits, lines);
    std::vector<char16_t> keys(kListBufferUnits);
    char16_t value[kValueBufferUnits];
    for (const std::u16string& section : SplitList(sections.data(), n)) {
        unsigned k = GetProfileStringFromLinesT<char16_t>(section.c_str(), nullptr, empty, keys.data(),
                                                          kListBufferUnits, lines);
        for (const std::u16string& key : SplitList(keys.data(), k)) {
            value[0] = 0;
            unsigned v = GetProfileStringFromLinesT<char16_t>(section.c_str(), key.c_str(), empty, value,
                                                              kValueBufferUnits, lines);
            if (v == 0) continue;
            table[section + u"|" + key] = std::u16string(value, v);
        }
    }
}

// Copies at most capacity - 1 units and a terminator.
void CopyName(char16_t* dst, size_t capacity, const std::u16string& src) {
    size_t n = std::min(src.size(), capacity - 1);
    src.copy(dst, n);
    dst[n] = 0;
}

// The scratch record an entry is parsed into, so that nothing of the caller's
// item leaks into the answer.
_MEDIA_COLOR_ITEM FreshItem() {
    _MEDIA_COLOR_ITEM item{};
    item.dRatio = kDefaultRatio;
    return item;
}

std::u16string SectionName(const char* format, uint32_t modelID, bool withModel) {
    unsigned series = modelID & 0xFF;
    unsigned sub = (modelID >> 8) & 0xFF;
    std::string name = withModel ? FormatString(format, sub, series) : FormatString(format, series);
    return u8ToU16string(name.c_str());
}

}  // namespace

bool CNXPrinter::GetMediaColorItems(_MEDIA_COLOR_ITEM* pInk, _MEDIA_COLOR_ITEM* pPaper,
                                    SpecifiedElementForGetMCI by) {
    if (!m_pMapColorData) {
        // The table is filled once per process; a printer that found the file
        // missing or empty does not try again.
        if (g_mapColorData.empty()) LoadColorTable(g_mapColorData);
        m_pMapColorData = &g_mapColorData;
    }
    return GetMediaColorItemInFile(pInk, pPaper, by);
}

bool CNXPrinter::GetMediaColorItemInFile(_MEDIA_COLOR_ITEM* pInk, _MEDIA_COLOR_ITEM* pPaper,
                                         SpecifiedElementForGetMCI by) {
    if (!pInk && !pPaper) return false;
    const uint32_t id = m_NuvexInfo.dwModelID;
    // General, series, model: each later hit overwrites the item, so the most
    // specific section that has the colour wins.
    auto lookUp = [&](const char* prefix, _MEDIA_COLOR_ITEM* item) {
        const std::string p(prefix);
        const std::u16string sections[3] = {
            u8ToU16string((p + "****").c_str()),
            SectionName((p + "**%2X").c_str(), id, false),
            SectionName((p + "%2X%2X").c_str(), id, true),
        };
        bool found = false;
        for (const std::u16string& section : sections)
            if (GetMediaColorItemInSection(section, item, by)) found = true;
        return found;
    };
    bool ok = true;
    if (pInk && !lookUp("Ink", pInk)) ok = false;
    if (pPaper && !lookUp("Paper", pPaper)) ok = false;
    return ok;
}

bool CNXPrinter::GetMediaColorItemInSection(std::u16string section, _MEDIA_COLOR_ITEM* item,
                                            SpecifiedElementForGetMCI by) {
    switch (by) {
        case ByID:
            return GetMediaColorItemByIdInSection(std::move(section), item);
        case ByRGB:
            return GetMediaColorItemByRgbInSection(std::move(section), item);
        default:
            return false;
    }
}

bool CNXPrinter::GetMediaColorItemByIdInSection(std::u16string section, _MEDIA_COLOR_ITEM* item) {
    if (!item || !m_pMapColorData) return false;
    const std::string key = FormatString("|%d", static_cast<int>(item->byID));
    auto it = m_pMapColorData->find(section + u8ToU16string(key.c_str()));
    if (it == m_pMapColorData->end()) return false;
    _MEDIA_COLOR_ITEM parsed = FreshItem();
    if (!StringToMediaColorItem(it->second.c_str(), &parsed) || parsed.szAltName[0] == 0) return false;
    parsed.byID = item->byID;
    *item = parsed;
    return true;
}

bool CNXPrinter::GetMediaColorItemByRgbInSection(std::u16string section, _MEDIA_COLOR_ITEM* item) {
    if (!item || !m_pMapColorData) return false;
    for (int id = 0; id <= 255; ++id) {
        const std::string key = FormatString("|%d", id);
        auto it = m_pMapColorData->find(section + u8ToU16string(key.c_str()));
        if (it == m_pMapColorData->end()) continue;
        _MEDIA_COLOR_ITEM parsed = FreshItem();
        if (!StringToMediaColorItem(it->second.c_str(), &parsed)) continue;
        if (parsed.nType >= 2 || parsed.rgb != item->rgb) continue;
        parsed.byID = static_cast<uint8_t>(id);
        *item = parsed;
        return true;
    }
    return false;
}

bool CNXPrinter::StringToMediaColorItem(const char16_t* text, _MEDIA_COLOR_ITEM* item) {
    if (!text || !item) return false;
    const std::u16string whole(text);

    size_t semi = whole.find(u';');
    if (semi != std::u16string::npos) {
        size_t end = whole.find(u';', semi + 1);
        std::u16string alt = whole.substr(semi + 1, end == std::u16string::npos ? end : end - semi - 1);
        CopyName(item->szAltName, std::size(item->szAltName), alt);
    }

    std::string utf8 = u16stringToString(whole, 0);
    if (utf8.size() > kMaxEntryBytes) utf8.resize(kMaxEntryBytes);
    std::vector<std::string> fields;
    const char* delimiters = ", \t";
    size_t pos = utf8.find_first_not_of(delimiters);
    while (pos != std::string::npos) {
        size_t end = utf8.find_first_of(delimiters, pos);
        fields.push_back(utf8.substr(pos, end == std::string::npos ? end : end - pos));
        pos = end == std::string::npos ? end : utf8.find_first_not_of(delimiters, end);
    }
    auto number = [&](size_t i, int base) -> long {
        return i < fields.size() ? std::strtol(fields[i].c_str(), nullptr, base) : 0;
    };
    const long red = number(0, 10);
    const long green = number(1, 10);
    const long blue = number(2, 10);
    item->nType = static_cast<int32_t>(number(3, 16));
    if (fields.size() > 6) CopyName(item->szName, std::size(item->szName), u8ToU16string(fields[6].c_str()));
    if (fields.size() > 7) {
        double ratio = NumberOfText(fields[7].c_str(), nullptr);
        item->dRatio = (ratio > 0 && ratio <= 1) ? ratio : kDefaultRatio;
    }
    item->rgb = static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
                static_cast<uint32_t>(blue & 0xFF) << 16;
    return true;
}

bool CNXPrinter::EnumMediaColorItems(MediaColorItemList* list, MediaCategory category) {
    if (!list) return false;
    list->clear();
    const bool ink = category == CategoryInk;
    MediaColorItemList& cache = ink ? m_vecInkColorItems : m_vecPaperColorItems;
    if (!cache.empty()) {
        *list = cache;
        return true;
    }
    for (int id = 0; id <= 255; ++id) {
        _MEDIA_COLOR_ITEM item = FreshItem();
        item.byID = static_cast<uint8_t>(id);
        bool found =
            ink ? GetMediaColorItems(&item, nullptr, ByID) : GetMediaColorItems(nullptr, &item, ByID);
        if (!found) continue;
        list->push_back(item);
        cache.push_back(item);
    }
    return !list->empty();
}

}  // namespace ngxcore
