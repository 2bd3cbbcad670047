/*
 * Prepares the content of a repeated background fill and keeps the data that drawing reads. Text
 * goes through SetText, which shapes it into the glyph arrays; image bytes end up decoded in
 * m_pBmp, with m_pSource holding what is handed out or saved again. The faded, monochrome and
 * print-colour bitmaps are built from m_pBmp on demand and cached, so replacing the image must
 * also clear them. m_bTextPattern decides which half of the properties and of the XML is read or
 * written, and so must be set before either is loaded. One panel, made on first use, supplies the
 * default seamless mode.
 */
#include "arrange/UserPatternObj.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "fonts/objects/FontPanel.h"
#include "image/BmpHeader.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CImportImage.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "package/NgxCtrl.h"
#include "picture/PackageDataFile.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/PolyObj.h"

namespace ngxcore {

CNxPanel* CUserPatternObj::m_pUserPatternPanel = nullptr;

namespace {

IBkgrPattern* NewPattern(const CRect& rect) { return new CUserPatternObj(rect); }

// The page background makes its pattern through this area.
// The shared panel is forgotten when the engine deletes the panels at shutdown.
const bool kFactoryInstalled = [] {
    CBkgrObj::SetPatternFactory(&NewPattern);
    // Registers the address of the pointer rather than its value, because the panel itself is made
    // later, in GetUserPatternPanel.
    CNxPanelList::RegisterPanelPointer(&CUserPatternObj::m_pUserPatternPanel);
    return true;
}();

// Looks at the two signature bytes only, so a true result says nothing about the sizes in the
// headers. Empty or one-byte input stops at the size test.
bool IsBmpFile(const std::vector<unsigned char>& b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }

// The header of a BMP file image whose sizes fit its bytes.
bool ReadBmpFile(const std::vector<unsigned char>& b, BmpHeader& h) {
    return IsBmpFile(b) && ReadBmpHeader(b.data(), b.size(), h);
}

std::vector<unsigned char> ToVector(const ByteArray& bytes, size_t size) {
    if (!bytes || size == 0) return {};
    return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

// A decoded image as a BMP file image, or nothing.
std::vector<unsigned char> Decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return {};
    ByteArray bmp = CImportImage::ReadImageData(bytes.data(), uint32_t(bytes.size()));
    if (!bmp) return {};
    // The decoder returns a bare array without a length, so the length is read back from the BMP
    // header it wrote.
    return ToVector(bmp, BmpFileSize(bmp.get()));
}

// Bitmap bytes are used as they are only when their headers fit the bytes held.
std::vector<unsigned char> TrustedBitmap(const std::vector<unsigned char>& bytes) {
    // An empty result means refusal; callers test for it with empty().
    if (!IsTrustedBmpImage(bytes.data(), bytes.size())) return {};
    return bytes;
}

}  // namespace

void CUserPatternPanel::LoadProfile() {
    // The seamless choice is not kept in the profile, so each load goes back to -1, which lets
    // UpdateAttributes work the mode out from the printer.
    m_nSeamlessPanel = -1;
    CNxPanel::LoadProfile();
}

// Makes the panel on first use and returns the same one until the static pointer is reset. The
// profile is loaded before the panel is added to the engine's list, and the static_cast holds
// because this method stores a CUserPatternPanel there.
CUserPatternPanel* CUserPatternObj::GetUserPatternPanel() {
    (void)kFactoryInstalled;
    if (!m_pUserPatternPanel) {
        auto* panel = new CUserPatternPanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pUserPatternPanel = panel;
    }
    return static_cast<CUserPatternPanel*>(m_pUserPatternPanel);
}

CNxPanel* CUserPatternObj::GetPanel() { return GetUserPatternPanel(); }

CUserPatternObj::CUserPatternObj() { CommonInit(); }

CUserPatternObj::CUserPatternObj(const CRect& rect) : CFontObj(rect) { CommonInit(); }

void CUserPatternObj::CommonInit() {
    m_nLock = 0;
    m_pen.m_nStyle = 5;
    m_brush.m_nStyle = 1;
    // Takes every attribute from the panel. The null argument selects the shared panel, which is
    // created here if this is the first pattern.
    UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    // A pattern does not keep effect 6: it becomes 0 here and again after the font is read from
    // XML.
    if (m_fontCur.m_nEffect == 6) m_fontCur.m_nEffect = 0;
}

CUserPatternObj::~CUserPatternObj() {
    FreeBMPMemory();
    delete m_pGuidePoly;
}

// Puts the pattern settings back to their defaults and drops the image. The text, the file name,
// the font and the floating-point spacings stay as they are.
void CUserPatternObj::InitializeMember() {
    m_bTextPattern = true;
    m_nPatternId = 0;
    m_nAngle = 0;
    m_nColorDepth = m_nWatermarkDepth = 70;
    m_nTextColumnSpace = 20;
    m_nTextLineSpace = 10;
    m_nImageColumnSpace = m_nImageLineSpace = 0;
    m_nOffset = 75;
    m_nCharSpace = 0;
    m_bVertical = false;
    m_nSeamless = m_nSeamlessSetting = -1;
    m_bWatermark = false;
    m_bSeamlessEnable = true;
    m_rcSeamlessIcon = CRect();
    m_bAdjustSpace = true;
    m_bNeedBalloon = false;
    m_bToolTipShowed = false;
    // The guide polygon is owned: it is deleted, not dropped.
    delete m_pGuidePoly;
    m_pGuidePoly = nullptr;
    FreeBMPMemory();
    m_bGrayScale = false;
}

void CUserPatternObj::LoadTemplate(int type) {
    // Types 1 and 2 are the turned layouts, with angles 45 and 90 and offset 25; any other type
    // gives angle 0 and offset 75.
    m_nAngle = type == 1 ? 45 : type == 2 ? 90 : 0;
    m_nOffset = type == 1 || type == 2 ? 25 : 75;
    m_nColorDepth = 70;
    m_nTextColumnSpace = 20;
    m_nTextLineSpace = 10;
    m_nImageColumnSpace = m_nImageLineSpace = 0;
    m_nCharSpace = 0;
}

// ---- copying and attributes ----

CUserPatternObj* CUserPatternObj::Copy(CUserPatternObj* other) {
    // Copying onto itself must stop here, because CopyImageData frees this object's buffers before
    // it reads the other's. Null arrives from CopyPattern when the other pattern is of a different
    // class, and then nothing changes.
    if (!other || other == this) return this;
    CFontObj::Copy(*other);
    m_bTextPattern = other->m_bTextPattern;
    m_nPatternId = other->m_nPatternId;
    m_strFileName = other->m_strFileName;
    // Follows the base copy because SetText shapes with m_fontCur as it stands at that moment.
    SetText(other->m_strText, false);
    CopyImageData(other);
    CopyAttributes(other, 0xFFFFFFFFu);
    return this;
}

void CUserPatternObj::CopyPattern(IBkgrPattern* other) { Copy(dynamic_cast<CUserPatternObj*>(other)); }

CUserPatternObj* CUserPatternObj::Clone() {
    auto* copy = new CUserPatternObj();
    copy->Copy(this);
    return copy;
}

// The mask is ignored: all pattern attributes are copied together. A source of another class
// changes nothing and still returns true.
bool CUserPatternObj::CopyAttributes(CNxObj* source, uint64_t) {
    auto* o = dynamic_cast<CUserPatternObj*>(source);
    if (!o) return true;
    m_bWatermark = o->m_bWatermark;
    m_nColorDepth = o->m_nColorDepth;
    m_nTextColumnSpace = o->m_nTextColumnSpace;
    m_nTextLineSpace = o->m_nTextLineSpace;
    m_nImageColumnSpace = o->m_nImageColumnSpace;
    m_nImageLineSpace = o->m_nImageLineSpace;
    m_dTextColumnSpace = o->m_dTextColumnSpace;
    m_dTextLineSpace = o->m_dTextLineSpace;
    m_dImageColumnSpace = o->m_dImageColumnSpace;
    m_dImageLineSpace = o->m_dImageLineSpace;
    m_nCharSpace = o->m_nCharSpace;
    m_nOffset = o->m_nOffset;
    m_nAngle = o->m_nAngle;
    m_bVertical = o->m_bVertical;
    m_nSeamless = o->m_nSeamless;
    m_nSeamlessSetting = o->m_nSeamlessSetting;
    m_bSeamlessEnable = o->m_bSeamlessEnable;
    m_nWatermarkDepth = o->m_nWatermarkDepth;
    // The cached bitmap was faded for the old depth, and MakeCashBmp never replaces a cache that
    // is not empty.
    m_pCashBmp.clear();
    return true;
}

void CUserPatternObj::CopyImageData(CNxObj* other) {
    auto* o = dynamic_cast<CUserPatternObj*>(other);
    if (!o) return;
    // Frees first, so other must not be this object. The derived bitmaps are not copied; they are
    // rebuilt when next needed.
    FreeBMPMemory();
    if (IsBmpFile(o->m_pBmp)) m_pBmp = o->m_pBmp;
    m_pSource = o->m_pSource;
    m_nSourceSize = o->m_nSourceSize;
    m_bGrayScale = o->m_bGrayScale;
}

void CUserPatternObj::SetSeamlessMode() {
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    // Gives -1 while there is no root to ask, 1 when the low byte of the printer ID is 0x38, and 0
    // otherwise. An ID of 0x1238 gives 1, while 0x1240 or a missing sheet gives 0.
    m_nSeamless = m_pRoot ? (sheet && (sheet->GetPrinterID() & 0xFF) == 0x38 ? 1 : 0) : -1;
}

bool CUserPatternObj::UpdateAttributes(uint64_t mask, int64_t value, CObject* panel) {
    bool result = false;
    // Mask 0x80000000 concerns the seamless mode alone and skips the font attributes. 0xFFFFFFFF
    // covers both, and any other mask goes to the base class only.
    if (mask != 0x80000000u) result = CFontObj::UpdateAttributes(mask, value, panel);
    if (m_pen.m_nStyle != 5) m_pen.m_nStyle = 6;
    CObject* from = panel ? panel : GetPanel();
    auto* p = dynamic_cast<CUserPatternPanel*>(from);
    if ((mask == 0xFFFFFFFFu || mask == 0x80000000u) && p) {
        int32_t mode = p->m_nSeamlessPanel;
        // A panel value of -1 is resolved through SetSeamlessMode, which may itself answer -1 when
        // there is no root; the mode then stays undecided until a later update.
        if (mode == -1) {
            SetSeamlessMode();
            mode = m_nSeamless;
        }
        m_nSeamless = m_nSeamlessSetting = mode;
        return true;
    }
    return result;
}

bool CUserPatternObj::UpdatePanel(uint64_t mask, int64_t value, CObject* panel) {
    bool result = false;
    if (mask != 0x80000000u) result = CFontObj::UpdatePanel(mask, value, panel);
    auto* p = dynamic_cast<CUserPatternPanel*>(panel ? panel : GetPanel());
    if ((mask == 0xFFFFFFFFu || mask == 0x80000000u) && p) {
        // The reverse of UpdateAttributes. Once 0 or 1 is written here, patterns that read the
        // panel take that value instead of asking the printer, until the profile is loaded again.
        p->m_nSeamlessPanel = m_nSeamless;
        return true;
    }
    return result;
}

void CUserPatternObj::SetSeamlessEnable(bool on) {
    m_bSeamlessEnable = on;
    // Only the effective mode is switched off; m_nSeamlessSetting keeps the choice. Enabling again
    // does not bring m_nSeamless back by itself.
    if (!on) m_nSeamless = 0;
}

// ---- properties ----

void CUserPatternObj::SetProperties(const _UserPatternProperty& p) {
    // Only the fields of the current kind are written, so the spacings and content of the other
    // kind survive.
    if (m_bTextPattern) {
        SetText(p.text, false);
        m_nTextColumnSpace = p.columnSpace;
        m_nTextLineSpace = p.lineSpace;
        SetFontProperties(p.fontProperty);
    } else {
        FreeBMPMemory();
        // Set before the bytes are taken, because ImageKind falls back on the name's extension
        // when the bytes are not recognised. Without image data the pattern is left with a name
        // and no bitmap.
        m_strFileName = p.imageName;
        if (p.pImageData) TakeImageBytes(p.pImageData, p.imageSize);
        m_nImageColumnSpace = p.columnSpace;
        m_nImageLineSpace = p.lineSpace;
    }
    m_nAngle = p.patternAngle;
    m_nColorDepth = p.colorDepth;
    m_nOffset = p.offset;
    m_nCharSpace = p.charSpace;
    m_bVertical = p.vertical;
    m_bWatermark = p.watermark;
    // Overrides the depth copied above: a watermark works with depth 0, and m_nWatermarkDepth
    // holds the depth that gets saved.
    if (p.watermark) m_nColorDepth = 0;
    if (p.seamless) {
        m_nSeamlessSetting = m_nSeamless = 1;
        m_bAdjustSpace = true;
    } else {
        m_nSeamlessSetting = m_nSeamless = 0;
    }
}

void CUserPatternObj::GetProperties(_UserPatternProperty& p) {
    p.text = m_strText;
    p.imageName = m_strFileName;
    const std::vector<unsigned char>& bytes = !m_pSource.empty() ? m_pSource : m_pBmp;
    // With a buffer the caller's imageSize is its capacity: never copy more.
    const uint32_t capacity = p.pImageData ? p.imageSize : 0;
    p.imageSize = !m_pSource.empty() ? m_nSourceSize : IsBmpFile(m_pBmp) ? BmpFileSize(m_pBmp.data()) : 0;
    // A BMP header may state more bytes than are held, so the size is limited to the vector.
    p.imageSize = std::min<uint32_t>(p.imageSize, uint32_t(bytes.size()));
    if (p.pImageData) {
        p.imageSize = std::min(p.imageSize, capacity);
        if (p.imageSize) std::copy_n(bytes.data(), p.imageSize, p.pImageData);
    }
    CFontObj::GetProperties(p.fontProperty);
    p.columnSpace = m_bTextPattern ? m_nTextColumnSpace : m_nImageColumnSpace;
    p.lineSpace = m_bTextPattern ? m_nTextLineSpace : m_nImageLineSpace;
    p.patternAngle = m_nAngle;
    p.colorDepth = m_nColorDepth;
    p.offset = m_nOffset;
    p.charSpace = m_nCharSpace;
    p.vertical = m_bVertical;
    p.watermark = m_bWatermark;
    // An undecided mode of -1 is reported as not seamless.
    p.seamless = m_nSeamless > 0;
}

// Taken by value because the style name is replaced before use. The first style of the family is
// the fallback, and the first one matching both bold and italic wins; a font that is not found
// keeps the style name it came with.
void CUserPatternObj::SetFontProperties(_FontProperty p) {
    CNxFontInfoList list;
    CFontPanel::EnumFont(p.fontName, list, 1);
    if (!list.empty()) {
        p.fontStyle = std::u16string(list.front().elfStyle);
        for (const CNxFontInfo& f : list) {
            // Weight 500 still counts as regular, 700 as bold.
            const bool bold = f.elfLogFont.lfWeight > 500;
            if (bold == p.bBold && (f.elfLogFont.lfItalic != 0) == p.bItalic) {
                p.fontStyle = std::u16string(f.elfStyle);
                break;
            }
        }
    }
    CFontObj::SetProperties(p);
    // A copy is passed so that the argument does not alias m_fontCur while the font is being set.
    CNxFontInfo current = m_fontCur;
    SetFontInfo(current);
}

// ---- text ----

void CUserPatternObj::SetText(const std::u16string& text, bool) {
    // Bit 0 of the lock freezes the text. Copy, SetProperties and XML loading also come through
    // here, so they leave a locked text unchanged too.
    if (m_nLock & 1) return;
    // When shaping fails, GetUniscribeText leaves the arrays alone, so the glyphs of the old text
    // are dropped beforehand.
    m_vecGlyph.clear();
    m_strText = LineBreaksToSpaces(text);
    // Needs the new m_strText, which IsMBCodeIncluded examines, and comes before the shaping below
    // so that the glyphs belong to the final font.
    if (!m_fontCur.IsMBFont() && IsMBCodeIncluded()) ChangeFontToMBFont();
    GetUniscribeText(nullptr);
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
}

bool CUserPatternObj::IsMBCodeIncluded() const { return HasMultiByteUnits(m_strText); }

void CUserPatternObj::ChangeFontToMBFont() {
    CNxFontInfo mb = m_fontCur;
    GetMBFontInfo(mb);
    m_fontCur = mb;
    // Looks the font up again under its new face while keeping style and weight. Italic counts 1
    // and bold 2, so bold italic passes 3.
    m_fontCur.QueryEnumLogFont(m_fontCur.FaceName(),
                               unsigned((m_fontCur.IsItalic() ? 1 : 0) + (m_fontCur.IsBold() ? 2 : 0)), -1,
                               long(m_fontCur.elfLogFont.lfWeight));
    GetUniscribeText(nullptr);
}

// Shapes m_strText and publishes the results in the members that layout and drawing read. The
// canvas may be null, as it is when called from SetText. On failure the earlier results remain.
bool CUserPatternObj::GetUniscribeText(NxCanvas* canvas) {
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    if (!m_line.Shape(m_strText, m_fontCur.elfLogFont, rtl, canvas)) return false;
    m_vecGlyph = m_line.glyphs;
    m_vecAdvance = m_line.advances;
    m_vecGlyphOffset = m_line.offsets;
    m_vecClusterMap = m_line.clusterMap;
    m_firstItem = m_line.firstRun;
    // Stays set once any text has been shaped; a later unshaped result does not clear it.
    m_bGlyphIndex = m_bGlyphIndex || m_line.shaped;
    return true;
}

// ---- XML ----

void CUserPatternObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool save) {
    if (!parent) return;
    if (save) {
        xmlNodePtr d = ctx.CreateNode("style:userPatternDetail", parent);
        if (!d) return;
        ctx.SetAttributeBOOL("watermark", m_bWatermark, d);
        // Only mode 1 is written as true, so an undecided -1 comes back from the file as 0.
        ctx.SetAttributeBOOL("seamless", m_nSeamless == 1, d);
        ctx.SetAttributeBOOL("vertical", m_bTextPattern && m_bVertical, d);
        ctx.SetAttributeLong("angle", m_nAngle, d);
        ctx.SetAttributeLong("offset", m_nOffset, d);
        ctx.SetAttributeLong("charSpace", m_nCharSpace, d);
        // Under a watermark m_nColorDepth is normally 0, so the depth worth keeping is in
        // m_nWatermarkDepth. Loading mirrors this: a watermark saved with 70 returns with
        // watermark depth 70 and colour depth 0.
        ctx.SetAttributeLong("colorDepth", m_bWatermark ? m_nWatermarkDepth : m_nColorDepth, d);
        ctx.SetAttributeLong("lineSpace", m_bTextPattern ? m_nTextLineSpace : m_nImageLineSpace, d);
        ctx.SetAttributeLong("columnSpace", m_bTextPattern ? m_nTextColumnSpace : m_nImageColumnSpace, d);
        if (m_bTextPattern) {
            m_fontCur.SerializeXML(ctx, parent, true);
            ctx.CreateNodeData("nx:data", m_strText, parent);
        } else {
            SavePackageImage(ctx, d);
        }
        return;
    }
    // Comes first because SetText, further down, asks the root for the reading direction.
    if (ctx.m_pNgx) SetRoot(ctx.m_pNgx);
    m_strTempFolder = stringToU16string(ctx.GetCurrentTempFolder(), 0);
    xmlNodePtr d = ctx.GetNode("style:userPatternDetail", parent, 0);
    auto number = [&ctx, d](const char* name, int64_t def) {
        // Values outside 32 bits are held at the limit instead of wrapping: 5000000000 becomes
        // 2147483647.
        return int32_t(std::clamp<int64_t>(ctx.GetAttributeLong(name, d, def), INT32_MIN, INT32_MAX));
    };
    m_bWatermark = ctx.GetAttributeBOOL("watermark", d, false);
    m_nSeamless = m_nSeamlessSetting = ctx.GetAttributeBOOL("seamless", d, false) ? 1 : 0;
    m_bVertical = m_bTextPattern && ctx.GetAttributeBOOL("vertical", d, false);
    const int32_t depth = number("colorDepth", 100);
    m_nWatermarkDepth = depth;
    m_nColorDepth = m_bWatermark ? 0 : depth;
    m_nCharSpace = number("charSpace", 0);
    m_nOffset = number("offset", 0);
    m_nAngle = number("angle", 0);
    if (m_bTextPattern) {
        // The font is read before the text, since SetText shapes with it and may exchange it for a
        // multi-byte one.
        m_fontCur.SerializeXML(ctx, parent, false);
        if (m_fontCur.m_nEffect == 6) m_fontCur.m_nEffect = 0;
        m_nTextColumnSpace = number("columnSpace", 0);
        m_nTextLineSpace = number("lineSpace", 0);
        std::u16string text;
        ctx.GetNodeTypedValue("nx:data", text, parent);
        SetText(text, false);
    } else {
        m_nImageColumnSpace = number("columnSpace", 0);
        m_nImageLineSpace = number("lineSpace", 0);
        m_strFileName = ctx.GetAttributeString("fileName", d, u"");
        LoadPackageImage(ctx);
    }
}

// ---- image source ----

int CUserPatternObj::ImageKind(const std::vector<unsigned char>& bytes) const {
    const int kind = bytes.empty() ? -1 : CImportImage::GetFileTypeFromData(bytes.data(), uint32_t(bytes.size()));
    return kind != -1 ? kind : CImportImage::GetFileType(m_strFileName);
}

void CUserPatternObj::LoadPackageImage(CNgxCtrl& ctx) {
    // A name from label.xml opens only a plain member of the package's own folder.
    uint32_t size = 0;
    ByteArray file = ReadPackageDataFile(ctx, m_strFileName, size);
    if (!file) return;
    std::vector<unsigned char> bytes = ToVector(file, size);
    // Here the kind comes from the name alone, unlike in TakeImageBytes, which asks the bytes
    // first.
    const int kind = CImportImage::GetFileType(m_strFileName);
    // The old image is dropped only once the new file has been read, so a missing member leaves it
    // in place. A bitmap refused below leaves the pattern without an image.
    FreeBMPMemory();
    if (kind == 0 || kind == 6 || kind == 7) {
        // A bitmap whose headers claim more than the bytes held is refused whole,
        // also under a metafile's name: bytes that begin as a bitmap are drawn
        // and faded as one whatever the name said.
        if ((kind == 0 || IsBmpFile(bytes)) && TrustedBitmap(bytes).empty()) return;
        m_pSource = bytes;
        m_nSourceSize = size;
        m_pBmp = bytes;
    } else if (kind == 4) {
        m_pBmp = Decode(bytes);
        // The move empties bytes, so decoding has to come first. Keeping the JPEG itself lets it
        // be saved again without another round of compression.
        m_pSource = std::move(bytes);
        m_nSourceSize = size;
    } else {
        m_pBmp = Decode(bytes);
        if (IsBmpFile(m_pBmp)) {
            // For other formats the decoded bitmap becomes the source and the original bytes are
            // not kept. If decoding fails, both stay empty.
            m_pSource = m_pBmp;
            m_nSourceSize = uint32_t(m_pSource.size());
        }
    }
    m_bGrayScale = IsGrayScale();
}

void CUserPatternObj::SavePackageImage(CNgxCtrl& ctx, xmlNodePtr detail) {
    std::vector<unsigned char> bytes = !m_pSource.empty() ? m_pSource : IsBmpFile(m_pBmp) ? m_pBmp
                                                                                          : std::vector<unsigned char>{};
    if (bytes.empty()) return;
    std::u16string name;
    int kind = CImportImage::GetFileTypeFromData(bytes.data(), uint32_t(bytes.size()), &name);
    if (kind != 0 && kind != 4 && kind != 6 && kind != 7) {
        // Kinds other than bitmap, JPEG and the two metafiles, including unrecognised ones, are
        // written as a bitmap. Decoding may fail and return nothing, hence the second test for
        // empty below.
        bytes = Decode(bytes);
        name = u"bmp";
        kind = 0;
    }
    if (bytes.empty()) return;
    if (name.empty()) name = kind == 4 ? u"jpg" : u"bmp";
    const std::u16string file = WritePackageDataFile(ctx, bytes.data(), uint32_t(bytes.size()), name);
    // The attribute is written only when the member was, so the XML does not name a file that
    // could not be stored.
    if (!file.empty()) ctx.SetAttributeString("fileName", file, detail);
}

// Expects m_strFileName to be set already and data to hold size readable bytes. The source keeps
// the bytes exactly as given, while m_pBmp receives what can be drawn from them.
void CUserPatternObj::TakeImageBytes(const unsigned char* data, uint32_t size) {
    m_pSource.assign(data, data + size);
    m_nSourceSize = size;
    const int kind = ImageKind(m_pSource);
    if (kind == 0 || kind == 6 || kind == 7)
        m_pBmp = kind == 0 ? TrustedBitmap(m_pSource) : m_pSource;
    else
        m_pBmp = Decode(m_pSource);
    m_bGrayScale = IsGrayScale();
}

bool CUserPatternObj::ImportImage() {
    m_pBmp.clear();
    if (m_strFileName.empty()) return false;
    CImportImage import(m_strFileName.c_str(), true);
    ByteArray decoded = import.DoImport(false);
    if (!decoded) return false;
    m_pBmp = ToVector(decoded, BmpFileSize(decoded.get()));
    if (m_pBmp.empty()) return false;
    // A JPEG is kept as the file held it; anything else as its decoded bitmap.
    m_pSource = CImportImage::GetFileType(m_strFileName) == 4 ? GetFileData(m_strFileName)
                : IsBmpFile(m_pBmp)                          ? m_pBmp
                                                             : std::vector<unsigned char>{};
    m_nSourceSize = uint32_t(m_pSource.size());
    m_bGrayScale = IsGrayScale();
    // These copies derive from the previous image; MakeCashBmp in particular would keep a faded
    // copy that is not empty.
    m_pCashBmp.clear();
    m_pMonoBmp.clear();
    m_pPrintColorBmp.clear();
    const CSize size = GetDataSize();
    return !(IsBmpFile(m_pBmp) && (size.cx == 0 || size.cy == 0));
}

std::vector<unsigned char> CUserPatternObj::GetFileData(const std::u16string& path) {
    std::ifstream in(u16stringToString(path, 0), std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t CUserPatternObj::GetDataLength(const std::vector<unsigned char>* bitmap) const {
    const std::vector<unsigned char>& b = bitmap ? *bitmap : m_pBmp;
    BmpHeader h;
    return ReadBmpFile(b, h) ? BmpFileSize(b.data()) : 0;
}

int32_t CUserPatternObj::GetDataType(const std::vector<unsigned char>* bitmap) const {
    BmpHeader h;
    return ReadBmpFile(bitmap ? *bitmap : m_pBmp, h) ? 0 : -1;
}

CSize CUserPatternObj::GetDataSize() const {
    BmpHeader h;
    // The height in a BMP header is negative when the rows are stored top down, so its absolute
    // value is used.
    return ReadBmpFile(m_pBmp, h) ? CSize(h.width, h.AbsHeight()) : CSize(48, 48);
}

std::vector<unsigned char> CUserPatternObj::CopyData(const unsigned char* data, uint32_t count) {
    if (!data || count == 0) return {};
    return std::vector<unsigned char>(data, data + count);
}

// Scans m_pBmp until the first coloured pixel, so a grey image costs a full pass. Palette bitmaps
// are not examined and give false.
bool CUserPatternObj::IsGrayScale() const {
    BmpHeader h;
    if (!ReadBmpFile(m_pBmp, h)) return false;
    if (h.bitsPerPixel != 32 && h.bitsPerPixel != 24) return false;
    if (h.width <= 0 || h.height <= 0) return true;
    const size_t step = h.bitsPerPixel / 8;
    for (int32_t y = 0; y < h.AbsHeight(); ++y) {
        // Rows are padded to four bytes, so they are stepped by rowBytes: five 24-bit pixels take
        // 15 bytes but the next row starts after 16. The casts keep the product out of 32-bit
        // arithmetic.
        const size_t row = size_t(h.dataOffset) + size_t(y) * h.rowBytes;
        for (int32_t x = 0; x < h.width; ++x) {
            const size_t at = row + size_t(x) * step;
            if (at + 3 > m_pBmp.size()) return true;
            // Grey means equal blue, green and red; the fourth byte of a 32-bit pixel plays no
            // part.
            if (m_pBmp[at] != m_pBmp[at + 1] || m_pBmp[at] != m_pBmp[at + 2]) return false;
        }
    }
    return true;
}

void CUserPatternObj::FreeSource() {
    m_pSource.clear();
    m_nSourceSize = 0;
}

void CUserPatternObj::FreeMonoAndPrintColorBmp() {
    m_pMonoBmp.clear();
    // This override is what clears m_pPrintColorBmp.
    OnChangeMulticolorMedia();
}

// Empties the source as well as every derived bitmap, so new image bytes must be stored after this
// call.
void CUserPatternObj::FreeBMPMemory() {
    m_pBmp.clear();
    FreeCashBmp();
    FreeMonoAndPrintColorBmp();
    FreeSource();
}

void CUserPatternObj::MakeCashBmp() {
    // Depth 100 means no fading, so no copy is made and users fall back on m_pBmp. The cache does
    // not record its depth; a change of m_nColorDepth needs it cleared to take effect.
    if (!IsBmpFile(m_pBmp) || !m_pCashBmp.empty() || m_nColorDepth == 100) return;
    const uint32_t size = std::min<uint32_t>(BmpFileSize(m_pBmp.data()), uint32_t(m_pBmp.size()));
    m_pCashBmp.assign(m_pBmp.begin(), m_pBmp.begin() + size);
    ChangeColorDepth(m_pCashBmp);
}

void CUserPatternObj::ChangeColorDepth(std::vector<unsigned char>& bitmap) const {
    if (!IsBmpFile(bitmap)) return;
    // A depth read from a file may be any number; past 255 either way the
    // brightness change saturates every pixel, so it is held there.
    const int64_t strength = 128 - int64_t(m_nColorDepth) * 128 / 100;
    CBit_map::AddImageEffect(bitmap.data(), 36211, int(std::clamp<int64_t>(strength, -255, 255)), 1.0);
}

std::vector<unsigned char> CUserPatternObj::MakeMonoChromeBitmap(const std::vector<unsigned char>& in,
                                                                 const tagIMGPANEL* settings) {
    BmpHeader h;
    if (!IsBmpFile(in) || !ReadBmpHeader(in.data(), in.size(), h)) return {};
    if (h.bitsPerPixel == 1) return std::vector<unsigned char>(in.begin(), in.begin() + std::min<size_t>(h.fileSize, in.size()));
    // Only uncompressed pixels (0) and those with bit masks (3) are converted; run-length encoded
    // bitmaps give an empty result.
    if (h.compression != 0 && h.compression != 3) return {};
    tagIMGPANEL panel{};
    if (settings)
        panel = *settings;
    else
        CMonoChrome::SetDefValueToIMGPANEL(&panel);
    ByteArray mono = CMonoChrome(panel).ExchangeToMonoChrome(in.data());
    return ToVector(mono, mono ? BmpFileSize(mono.get()) : 0);
}

bool CUserPatternObj::SetColorToMonochromeBMP(NxCanvas* canvas, std::vector<unsigned char>& bitmap) const {
    BmpHeader h;
    if (!canvas || !ReadBmpHeader(bitmap.data(), bitmap.size(), h) || h.bitsPerPixel != 1 || h.paletteEntries < 2 ||
        h.paletteEntrySize != 4)
        return false;
    auto quad = [](uint32_t c, unsigned char* at) {
        // A colour value carries red in its low byte, while a palette entry is stored blue, green,
        // red, zero. Pure red, 0x0000FF, becomes 0, 0, 255, 0.
        at[0] = (c >> 16) & 0xFF, at[1] = (c >> 8) & 0xFF, at[2] = c & 0xFF, at[3] = 0;
    };
    // Which entry is the ink follows the pattern's own bitmap when it is 1-bit too.
    int dark = 0;
    const std::vector<unsigned char>& own = !m_pCashBmp.empty() ? m_pCashBmp : m_pBmp;
    BmpHeader o;
    if (ReadBmpHeader(own.data(), own.size(), o) && o.bitsPerPixel == 1 && o.paletteEntries >= 2 &&
        o.paletteEntrySize == 4) {
        // The palette follows the 14-byte file header and the info header.
        const unsigned char* p = own.data() + 14 + o.infoSize;
        // Compares the channel sums of the first two entries. White then black gives 765 against
        // 0, so entry 1 is the dark one; equal sums also choose 1.
        dark = p[0] + p[1] + p[2] < p[4] + p[5] + p[6] ? 0 : 1;
    }
    unsigned char* table = bitmap.data() + 14 + h.infoSize;
    quad(canvas->GetTextColor(), table + 4 * dark);
    quad(canvas->GetBkColor(), table + 4 * (1 - dark));
    return true;
}

// Chooses the bitmap to draw in stages: faded if there is a fade, then recoloured for a monochrome
// canvas, then converted to print colours. The result points at a member, so it must not be freed
// or kept across another call or a change of image.
const std::vector<unsigned char>* CUserPatternObj::GetDrawBmp(NxCanvas* canvas, DrawFlag flags) {
    MakeCashBmp();
    const std::vector<unsigned char>* current = !m_pCashBmp.empty() ? &m_pCashBmp : &m_pBmp;
    BmpHeader h;
    if ((flags & MonoDC) && canvas && !canvas->IsPrinting() && ReadBmpHeader(m_pBmp.data(), m_pBmp.size(), h) &&
        h.bitsPerPixel == 1) {
        m_pMonoBmp.clear();
        m_pPrintColorBmp.clear();
        // A 1-bit bitmap comes back as a copy, so writing the canvas colours into its palette
        // leaves m_pBmp and the faded cache untouched.
        m_pMonoBmp = MakeMonoChromeBitmap(*current, nullptr);
        if (SetColorToMonochromeBMP(canvas, m_pMonoBmp)) current = &m_pMonoBmp;
    }
    if ((flags & PrintColorShowMode) && ((flags & PAFImage) || (canvas && canvas->IsPrinting()))) {
        m_pPrintColorBmp.clear();
        // The conversion takes a writable pointer, so it gets its own copy. If it returns null,
        // the bitmap chosen so far is used.
        std::vector<unsigned char> input = *current;
        if (unsigned char* p = makePrintColorBitmap(input.data(), false)) {
            m_pPrintColorBmp.assign(p, p + BmpFileSize(p));
            delete[] p;
            // current may still point at the monochrome bitmap, which is why it is cleared only
            // after its bytes were copied into input and just before current is redirected.
            m_pMonoBmp.clear();
            current = &m_pPrintColorBmp;
        }
    }
    return current;
}

uint32_t CUserPatternObj::GetFillColor() {
    // Forces a new fade, so the colour matches the present depth even if the cache was made for
    // another one.
    m_pCashBmp.clear();
    MakeCashBmp();
    const std::vector<unsigned char>& b = !m_pCashBmp.empty() ? m_pCashBmp : m_pBmp;
    BmpHeader h;
    if (!IsBmpFile(b) || !ReadBmpHeader(b.data(), b.size(), h) || h.dataOffset + 3 > b.size()) return 0;
    const unsigned char* p = b.data() + h.dataOffset;
    // The first stored pixel lies as blue, green, red and is turned into a colour value with red
    // lowest: bytes 0x10, 0x20, 0x30 give 0x102030. The 0 returned above for an unusable bitmap is
    // also the value of black.
    return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
}

}  // namespace ngxcore
