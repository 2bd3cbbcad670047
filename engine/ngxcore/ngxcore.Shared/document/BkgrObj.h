#pragma once
// The page background. Until the background learns to draw its fills and
// patterns, it keeps the style:backGround element of a loaded page as it was
// read and writes it back unchanged, so no setting of a stored label is lost.
#include "base/CRect.h"

#include <libxml/tree.h>

#include <memory>

namespace ngxcore {

class CLayoutSheet;
class CNgxCtrl;
class INxCanvas;
class Ngx;

// What the document hands out of a page's background.
class IBkgrObj {
public:
    virtual ~IBkgrObj() = default;
};

class CBkgrObj : public IBkgrObj {
public:
    CBkgrObj() = default;
    CBkgrObj(const CBkgrObj&) = delete;
    CBkgrObj& operator=(const CBkgrObj& other);
    ~CBkgrObj() override = default;

    void SetRoot(Ngx* root) { m_pRoot = root; }
    void SetLayoutSheet(CLayoutSheet* sheet) { m_pSheet = sheet; }
    void MoveTo(const tagRECT& rect) { m_rect = rect; }
    void SetPrintRect(const tagRECT* rect) { m_rcPrint = rect ? CRect(*rect) : CRect(); }
    void SetSeamlessEnable(bool on) { m_bSeamless = on; }
    void Draw(INxCanvas*, uint32_t) {}
    void SetAdjustSpace() { m_bAdjustSpace = true; }
    void SetNeedBallon() { m_bNeedBallon = true; }
    void OnChangeMulticolorMedia() {}
    // Writes or reads the style:backGround child of a sheet element.
    bool SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save);

    bool IsAdjustSpace() const { return m_bAdjustSpace; }
    Ngx* GetRoot() const { return m_pRoot; }
    CLayoutSheet* GetLayoutSheet() const { return m_pSheet; }

private:
    struct DocFree {
        void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
    };
    Ngx* m_pRoot = nullptr;
    CLayoutSheet* m_pSheet = nullptr;
    CRect m_rect;
    CRect m_rcPrint;
    bool m_bSeamless = false;
    bool m_bAdjustSpace = false;
    bool m_bNeedBallon = false;
    // The element as read, in a document of its own; null when none was read.
    std::unique_ptr<xmlDoc, DocFree> m_stored;
};

}  // namespace ngxcore
