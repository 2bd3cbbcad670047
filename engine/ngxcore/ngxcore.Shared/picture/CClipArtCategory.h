#pragma once
// One clip-art category in memory: its catalogue file, header and items.
// An item is a QEK entry ("QEK,IDNAME,code,title") naming a built-in outline
// picture, or the path of a picture file.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace ngxcore {

extern const char16_t* const KstrCA_SelectedDataNoSection;

class CClipArtCategory {
public:
    CClipArtCategory() = default;
    ~CClipArtCategory() = default;

    void InitCategory(const std::u16string& path);
    bool PrepareCategory(bool qekOnly);
    // 0 header, 1 every item, 4 QEK items only, 3 and others nothing.
    void SerializeNxiFile(int32_t mode);
    bool SaveXML(const std::string& path);
    bool AddImageToCategory(std::list<std::u16string>& paths);
    bool RemoveImage(int32_t index);
    std::u16string GetPath(int32_t index) const;
    void SendBackSelection() { m_nSelectedNo = m_nSavedSelectedNo; }

    static bool IsQEKData(const std::u16string* text);
    static std::u16string QEKGetXOrderItem(const std::u16string& text, int32_t field);
    static std::u16string QEKGetIDName(const std::u16string& text) { return QEKGetXOrderItem(text, 2); }
    static std::u16string QEKGetDataTitle(const std::u16string& text) { return QEKGetXOrderItem(text, 4); }
    static int32_t QEKGetDataNO(const std::u16string& text);
    static bool CompareQEKPath(const std::u16string* a, const std::u16string* b);

    int32_t m_nOrder = -1;
    std::u16string m_filePath;
    int32_t m_nSelectedNo = -1;
    int32_t m_nSavedSelectedNo = 0;
    int32_t m_nCount = 0;
    std::u16string m_title;
    std::u16string m_thumbList;
    std::vector<std::u16string> m_items;
    bool m_bPrepared = false;
    bool m_bModified = false;
    int32_t m_nType = 0;
};

}  // namespace ngxcore
