#pragma once
// A picture of the clip-art catalogue: one item of a category, as a rule a
// built-in outline picture ("QEK,IDNAME,code,title"). Its element is
// "image:clipart". All clip-art objects share one list of categories.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "objects/NxPanel.h"
#include "picture/CClipArtCategory.h"
#include "picture/CImageObj.h"
#include "picture/IClipartObj.h"

namespace ngxcore {

struct tagClipartCategoryInfo {
    const char16_t* idName;
    int32_t romDataId;
};

// The 54 ID names of the built-in outline data with their ROM data ids.
extern const tagClipartCategoryInfo g_ClipartCategoryInfo[54];

// The clip-art kind's panel: the common defaults and nothing of its own. No
// object uses it; clip art keeps the shared image panel of its base.
class CClipartPanel : public CNxPanel {
public:
    CClipartPanel() = default;
    ~CClipartPanel() override = default;
    void SaveProfile() override {}
    void LoadProfile() override { CNxPanel::LoadProfile(); }
    void Serialize(NxArchive&) override {}
};

class CClipartObj : public CImageObj, public IClipartObj {
public:
    CClipartObj();
    explicit CClipartObj(const CRect& rect, int32_t unused = 0);
    ~CClipartObj() override = default;

    void GetClassName(std::u16string& name) override { name = u"Clipart"; }
    bool IsAtrEnable(uint64_t group) override;
    INxObj* Clone() override;
    CClipartObj* Copy(CClipartObj& source);
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;
    bool UpdateOldImageAttributes(const void*) { return true; }

    // ---- IClipartObj ----
    void SetProperties(_ClipartProperty property) override;
    void GetProperties(_ClipartProperty& property) override;
    void GetCategoryList(std::vector<std::u16string>& titles) override;
    int32_t GetMaxIndex(std::u16string title) override;
    bool AddCategory(std::u16string title) override;
    bool RenameCategory(std::u16string newTitle, std::u16string title) override;
    bool DeleteCategory(std::u16string title) override;
    bool IsUserCategory(std::u16string title) override;
    bool AddFile(std::u16string title, std::u16string path) override;
    bool DeleteFile(std::u16string title, int32_t index) override;
    void DrawPart(INxCanvas* canvas, tagRECT& rect, std::u16string title, int32_t index) override;
    std::u16string GetFilePath(std::u16string title, int32_t index) override;

    void PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags);
    void DrawQEK(NxCanvas* canvas, CRect rect, uint32_t flags);
    void DrawImageFrame(NxCanvas* canvas, CRect& rect);
    bool GetCategoryNameFromData(const std::u16string& item, std::u16string& title, int32_t& index) const;
    bool MakeObjectFromFile(const char16_t* name, bool unused);
    bool InitObject(bool reanchor, std::u16string* unused = nullptr);
    void InitObjSize();
    static bool SelectUseClipartDialog(const char*, bool) { return false; }
    static uint32_t GetDataLength() { return 0; }
    static CClipArtCategory* GetCategoryFromTitle(const std::u16string& title, bool prepare);

    // ---- the category list shared by every clip-art object ----
    // Builds the list once: the categories of the user-data archive (may be
    // empty), then every catalogue of the language folder, sorted.
    static bool InitCategoryList(const std::string& archivePath);
    // Writes the user's categories into the archive.
    static bool GetCategoryList(const std::string& archivePath);
    static void SortCategories();
    static int32_t GetCategoryIndex(const std::u16string& title);
    static int32_t GetCategoryIndexFromPath(const std::u16string& path);
    static int32_t QEKStringIDtoNumericalID(const std::u16string& item);
    // Empties the list (categories are deleted) and the map; for tests and
    // the engine's end.
    static void ClearCategoryList();

    static std::vector<CClipArtCategory*> m_CategoryList;
    static std::map<std::u16string, int32_t> m_categoryIdMap;

    int32_t m_categoryId = -1;
    std::u16string m_categoryName;

protected:
    bool IsPictureName() const override { return false; }

private:
    void OnConstruction();
    void Reanchor();
};

int32_t QEKGetDataNO(const std::u16string& item);

}  // namespace ngxcore
