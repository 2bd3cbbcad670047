#pragma once
// The pages of a label document. Each page is a whole label design of its
// own: paper, objects, background and cut lines under a page name (a "sheet"
// in the file). The page list owns the pages, keeps one of them current and
// names new ones.
#include "document/BkgrObj.h"
#include "document/Cutline.h"
#include "document/ObjectsWithin.h"
#include "objects/NxObjList.h"
#include "printer/sheet/LaySheet.h"

#include <libxml/tree.h>

#include <cstdint>
#include <list>
#include <string>

namespace ngxcore {

class CNgxCtrl;
class Ngx;

class CLayoutPage {
public:
    CLayoutPage() : CLayoutPage(1) {}
    explicit CLayoutPage(int number);
    CLayoutPage(const CLayoutPage&) = delete;
    CLayoutPage& operator=(const CLayoutPage&) = delete;
    virtual ~CLayoutPage();

    virtual bool SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save);
    virtual bool SerializeHeaderXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save);

    void Initialize(int number);
    // before: reinterpret_cast<CNxObj*>(-1) puts the object first, null last.
    void Add(CNxObj* obj, CNxObj* before);
    // Takes every entry of the object off the page; the object stays alive.
    void RemoveObject(CNxObj* obj);
    void SetActive(Ngx* root);
    uint32_t GetObjectCount(uint32_t code, uint32_t wParam, uint32_t lParam) const;
    void SetTitle(const char16_t* name) { m_strName = name ? name : u""; }

    // The default name of page number, from the string table's page-name format.
    static std::u16string DefaultName(int number);

    // The page's objects, back-most first. Whoever may change the list takes
    // it writable, which drops what is kept about it, just before the change
    // and not across a call that reads the union below; Add and RemoveObject
    // keep it instead.
    CNxObjList& Objects() {
        m_within.Forget();
        return m_objects;
    }
    const CNxObjList& Objects() const { return m_objects; }
    // The union of the rectangles of the objects that meet the area, kept
    // between calls (Ngx::GetWithinRect).
    uint32_t ObjectsWithin(const tagRECT* area, const Ngx* root, tagSIZE handle, CRect& out) {
        return m_within.Union(m_objects, area, root, handle, out);
    }

    // Whether the page holds the object, when what is kept tells; none when
    // only a walk of its objects would.
    std::optional<bool> Holds(const CNxObj* obj) const { return m_within.Holds(m_objects, obj); }

    CLayoutSheet m_sheet;
    CBkgrObj m_bkgr;
    CCutline m_cutline;
    std::u16string m_strName;

private:
    CObjectsWithin m_within;
    CNxObjList m_objects;
};

class CLayoutPageList {
public:
    static constexpr size_t kMaxPages = 16;

    explicit CLayoutPageList(Ngx* root);
    CLayoutPageList(const CLayoutPageList&) = delete;
    CLayoutPageList& operator=(const CLayoutPageList&) = delete;
    virtual ~CLayoutPageList();

    virtual bool SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save);

    void ResetPages();
    void RemovePageList();
    CLayoutPage* GetCurrentPage() const { return m_pCurrent; }
    CLayoutPage* FindPage(const char16_t* name) const;
    CLayoutPage* SetCurrentPage(const char16_t* name);
    // 0 renamed (or unchanged), 100 a refused character, 101 a duplicate name.
    int RenamePage(const char16_t* name);
    CLayoutPage* AddPage(CLayoutPage* source, bool copyContents, bool unused);
    void UpdateProperty(CLayoutPage*) {}
    void DeletePage(CLayoutPage* page);
    CLayoutPage* ChangePage(CLayoutPage* page);
    uint32_t GetObjectCount(uint32_t code, uint32_t wParam, uint32_t lParam) const;

    const std::list<CLayoutPage*>& Pages() const { return m_lstPages; }
    uint32_t NameCounter() const { return m_nNameCounter; }

private:
    void DeleteAll();
    void Activate(CLayoutPage* page);

    std::list<CLayoutPage*> m_lstPages;  // owned
    CLayoutPage* m_pCurrent = nullptr;
    uint32_t m_nNameCounter = 1;
    Ngx* m_pRoot;
};

}  // namespace ngxcore
