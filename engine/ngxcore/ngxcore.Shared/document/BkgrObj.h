#pragma once
// The background of one page: a rectangle behind every object, empty, filled
// with a pattern or texture brush by number, or filled with a repeated text
// or image pattern. The page owns it; it is never in an object list. The
// pattern object is a kind above the document, made through a factory that
// its own area installs.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "fonts/objects/FontProperty.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CLayoutSheet;
class CNgxCtrl;
class INxCanvas;
class NxArchive;
class Ngx;

struct _UserPatternProperty {
    std::u16string text;
    std::u16string imageName;
    unsigned char* pImageData = nullptr;  // not owned: the caller's bytes or buffer
    uint32_t imageSize = 0;
    int32_t patternAngle = 0;
    int32_t colorDepth = 70;
    int32_t columnSpace = 0;
    int32_t lineSpace = 0;
    int32_t offset = 75;
    int32_t charSpace = 0;
    bool vertical = false;
    bool seamless = false;
    bool watermark = false;
    _FontProperty fontProperty;
};

struct _BackgroundProperty {
    _DrawProperty drawProperty{};
    _UserPatternProperty userPatternProperty;
};

// What the background asks of its pattern.
class IBkgrPattern {
public:
    virtual ~IBkgrPattern() = default;
    virtual CNxObj* AsObject() = 0;
    virtual void CopyPattern(IBkgrPattern* other) = 0;
    virtual void SetTextPattern(bool text) = 0;
    virtual int32_t& PatternId() = 0;
    virtual void SetAdjustSpace() = 0;
    virtual bool IsAdjustSpace() const = 0;
    virtual void SetNeedBalloon() = 0;
    virtual void SetToolTipShowed() = 0;
    virtual void SetSeamlessEnable(bool on) = 0;
    virtual CRect& SeamlessIconRect() = 0;
    virtual void SetProperties(const _UserPatternProperty& p) = 0;
    virtual void GetProperties(_UserPatternProperty& p) = 0;
};

class IBkgrObj : public virtual INxObj {
public:
    virtual void SetProperties(const _BackgroundProperty& p) = 0;
    virtual void GetProperties(_BackgroundProperty& p) = 0;
};

class CBkgrObj : public CNxObj, public virtual IBkgrObj {
public:
    using PatternFactory = IBkgrPattern* (*)(const CRect& rect);
    // The pattern area installs its maker; without one a background has no
    // pattern and draws only its brushes.
    static void SetPatternFactory(PatternFactory factory);
    static PatternFactory GetPatternFactory();

    CBkgrObj();
    CBkgrObj(const CBkgrObj&) = delete;
    // What a new page copies: everything but the print rectangle.
    CBkgrObj& operator=(const CBkgrObj& other);
    ~CBkgrObj() override;

    void GetClassName(std::u16string& name) override { name = u"Background"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x100D) != 0; }
    INxObj* Clone() override;
    CBkgrObj* Copy(CBkgrObj* other);
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void Draw(INxCanvas* canvas, uint32_t flags) { Draw(canvas, DrawFlag(flags)); }
    using CNxObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    void SetRoot(Ngx* root) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    void OnChangeMulticolorMedia() override;
    // Writes or reads the style:backGround child of a sheet element.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) override;
    void Serialize(NxArchive& ar) override;

    void SetPrintRect(const tagRECT* rect) { m_rcPrint = rect ? CRect(*rect) : CRect(); }
    void SetAdjustSpace();
    void SetNeedBallon();
    void SetToolTipShowed();
    void SetSeamlessEnable(bool on);
    bool GetSeamlessFailed() const { return false; }
    void SetSeamlessIconRect(const CRect& rect);
    void GetSeamlessIconRect(tagRECT& rect) const;
    bool IsAdjustSpace() const;

    void SetProperties(const _BackgroundProperty& p) override;
    void GetProperties(_BackgroundProperty& p) override;
    void SetUserPatternProperties(const _UserPatternProperty& p);
    void GetUserPatternProperties(_UserPatternProperty& p);
    uint32_t GetBkgrColor();
    void LoadProfile();
    void SaveProfile() const;

    IBkgrPattern* m_pUserPattern = nullptr;
    CRect m_rcPrint;
    // The document asked for the spacing to be fitted again (whether or not
    // a pattern is there to do it).
    bool m_bAdjustRequested = false;

    static const CNxBrush m_DefLogbrush;
    static const CNxColor m_DefBkColor;

private:
    void CopyFrom(const CBkgrObj& other);
};

}  // namespace ngxcore
