/*
 * Keeps a clip-art category in memory and moves it to and from its catalogue file through
 * CClipArtCtrl. InitCategory reads the header, including the item count, and PrepareCategory later
 * loads the items with the help of that count. Additions and removals then change the list, the
 * count and the modified flag together, and SaveXML writes the result to a path the caller names.
 */
#include "picture/CClipArtCategory.h"

#include <algorithm>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "picture/CClipArtCtrl.h"

namespace ngxcore {

const char16_t* const KstrCA_SelectedDataNoSection = u"ClipartSection\\SelectedDataNo";

void CClipArtCategory::InitCategory(const std::u16string& path) {
    m_filePath = path;
    SerializeNxiFile(0);
    m_nSelectedNo = 0;
    m_nSavedSelectedNo = 0;
}

bool CClipArtCategory::PrepareCategory(bool qekOnly) {
    // Loading appends to m_items, so a second pass would double the list; the flag prevents it.
    if (m_bPrepared) return true;
    SerializeNxiFile(qekOnly ? 4 : 1);
    // A catalogue without a file list reports a count of -1, which becomes 0 here.
    if (m_nCount < 1) m_nCount = m_nSelectedNo = 0;
    m_bPrepared = true;
    return true;
}

void CClipArtCategory::SerializeNxiFile(int32_t mode) {
    if (mode == 3) return;
    CClipArtCtrl file;
    // A file that does not load leaves the fields as they were.
    if (!file.Load(m_filePath)) return;
    const std::u16string title = file.GetTitle(), thumbs = file.GetThumbList();
    const int32_t type = file.GetType(), order = file.GetOrder(), count = file.GetDataPathCount();
    if (mode == 0) {
        m_title = title;
        m_nType = type;
        m_nOrder = order;
        m_nCount = count;
        m_thumbList = thumbs;
        return;
    }
    if ((mode != 1 && mode != 4) || m_nCount <= 0) return;
    for (int32_t i = 0; i < m_nCount; ++i) {
        std::u16string path;
        if (!file.GetDataPath(i, path)) continue;
        // Skipped items still count in m_nCount, so m_items can be shorter than the count. GetPath
        // therefore checks its index against both.
        if (mode == 4 && !IsQEKData(&path)) continue;
        m_items.push_back(std::move(path));
    }
}

bool CClipArtCategory::SaveXML(const std::string& path) {
    if (path.empty()) return false;
    const std::u16string wide = stringToU16string(path, 0);
    CClipArtCtrl file;
    if (!file.CreateNewFile(wide, m_title, uint32_t(m_nType), m_nOrder, m_thumbList, 0)) return false;
    for (const std::u16string& item : m_items) file.AddDataPath(item);
    return file.Save();
}

// Strikes the items already held from the caller's list, which afterwards names just the ones
// added. Returns false when none remain.
bool CClipArtCategory::AddImageToCategory(std::list<std::u16string>& paths) {
    for (const std::u16string& item : m_items) paths.remove(item);
    if (paths.empty()) return false;
    for (const std::u16string& p : paths) {
        m_items.push_back(p);
        ++m_nCount;
    }
    m_bModified = true;
    return true;
}

bool CClipArtCategory::RemoveImage(int32_t index) {
    // Built-in QEK entries cannot be removed.
    if (index < 0 || size_t(index) >= m_items.size() || IsQEKData(&m_items[size_t(index)])) return false;
    m_items.erase(m_items.begin() + index);
    --m_nCount;
    m_bModified = true;
    return true;
}

std::u16string CClipArtCategory::GetPath(int32_t index) const {
    if (index < 0 || index >= m_nCount || size_t(index) >= m_items.size()) return {};
    return m_items[size_t(index)];
}

bool CClipArtCategory::IsQEKData(const std::u16string* text) {
    return text && text->compare(0, 3, u"QEK") == 0 && text->size() >= 3;
}

// Fields count from 1, and a field past the end gives the last one: in "QEK,A,7,Tree" field 3 is
// "7" and field 5 is "Tree".
std::u16string CClipArtCategory::QEKGetXOrderItem(const std::u16string& text, int32_t field) {
    std::u16string rest = text;
    for (int32_t i = 1;; ++i) {
        const size_t comma = rest.find(u',');
        if (i >= field) return comma == std::u16string::npos ? rest : rest.substr(0, comma);
        if (comma == std::u16string::npos) return rest;
        rest.erase(0, comma + 1);
    }
}

int32_t CClipArtCategory::QEKGetDataNO(const std::u16string& text) {
    return atoi_u16(QEKGetXOrderItem(text, 3).c_str());
}

// Compares all but the last field, so "QEK,A,7,Tree" matches "QEK,A,7,Baum". Paths that are not
// QEK entries never match, even when equal.
bool CClipArtCategory::CompareQEKPath(const std::u16string* a, const std::u16string* b) {
    if (!IsQEKData(a) || !IsQEKData(b)) return false;
    auto head = [](const std::u16string& s) {
        const size_t comma = s.rfind(u',');
        return comma == std::u16string::npos ? s : s.substr(0, comma);
    };
    return head(*a) == head(*b);
}

}  // namespace ngxcore
