// The common part of every object element: the "objectStyle" child with
// position, pen, brush, background, raster operation, rotation, anchor,
// name, locks, merge settings, database binding, link and mirroring.
#include "document/DBJoint.h"
#include "objects/NxObj.h"
#include "objects/NxObjRoot.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

// In the pen, brush and raster tables a name's position is its GDI number, so entries must not be
// moved or removed: NULL is pen style 5 and PATTERN is brush style 3.
const char* const CNxObj::m_penTable =
    "SOLID,DASH,DOT,DASHDOT,DASHDOTDOT,NULL,INSIDEFRAME,USERSTYLE,ALTERNATE";
const char* const CNxObj::m_brushTable =
    "SOLID,NULL,HATCHED,PATTERN,INDEXED,DIBPATTERN,DIBPATTERNPT,PATTERN8X8,DIBPATTERN8X8,MONOPATTERN";
// GDI numbers its raster operations from 1; the leading "0" fills the unused place, which puts
// BLACK at 1, MASKPEN at 9 and COPYPEN at 13.
const char* const CNxObj::m_ropTable =
    "0,BLACK,NOTMERGEPEN,MASKNOTPEN,NOTCOPYPEN,MASKPENNOT,NOT,XORPEN,NOTMASKPEN,MASKPEN,NOTXORPEN,NOP,"
    "MERGENOTPEN,COPYPEN,MERGEPENNOT,MERGEPEN,WHITE";
const char* const CNxObj::m_anchorTable =
    "NOWHERE,TOPLEFT,TOP,TOPRIGHT,LEFT,RIGHT,BOTTOMLEFT,BOTTOM,BOTTOMRIGHT,CENTER";
const char* const CNxObj::m_linkTable = "NONE,CHILD,PARENT,PARENTCHILD";
const char* const CNxObj::m_flipTable = "NONE,HORIZONTAL,VERTICAL,HORIZONTAL_VERTICAL";
const char* const CNxObj::m_userPatternTable = "NONE,TEXT,IMAGE";

namespace {

const char* const kTargetList = "LABELLIST,ADDRESSBOOK,DATABASE,USERINFO";
const char* const kMergeTypeList = "NONE,USERDEF,PRISET,FIELD";

// Fill method 1 becomes PATTERN (3), 2 becomes DIBPATTERN (5) and anything else NULL (1). The end
// of the XML read maps the other way, so the two must be changed together.
uint32_t BrushStyleOfFillMethod(int32_t fillMethod) {
    return fillMethod == 1 ? 3 : fillMethod == 2 ? 5 : 1;
}

void SetLength(CNgxCtrl& ctx, const char* name, int64_t value, xmlNodePtr node) {
    ctx.SetAttributeLength(name, value, node);
}

int64_t GetLength(CNgxCtrl& ctx, const char* name, xmlNodePtr node, const char16_t* def) {
    return ctx.GetAttributeLength(name, node, def);
}

}  // namespace

// Writing and reading share one method and must agree on names and tables. Any exception ends here
// without a report, so a read that fails midway leaves the fields set so far and the old values in
// the rest. Writing also changes the object, through its brush style.
void CNxObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    try {
        if (store) {
            xmlNodePtr style = ctx.CreateNode("objectStyle", node);
            SetLength(ctx, "x", m_rect.left, style);
            SetLength(ctx, "y", m_rect.top, style);
            SetLength(ctx, "width", m_rect.Width(), style);
            SetLength(ctx, "height", m_rect.Height(), style);

            if (xmlNodePtr pen = ctx.CreateNode("pen", style)) {
                ctx.SetAttributeEnum("style", int32_t(m_pen.m_nStyle), pen, m_penTable);
                SetLength(ctx, "widthX", m_pen.m_width.x, pen);
                SetLength(ctx, "widthY", m_pen.m_width.y, pen);
                ctx.SetAttributeColor("color", m_pen.m_rgbColor, pen);
                ctx.SetAttributeLong("printColorNumber", m_pen.m_nColorNumber, pen);
            }

            // The brush style saved is the one of the fill method, and the
            // object keeps it: the file and the object stay alike.
            m_brush.m_nStyle = BrushStyleOfFillMethod(m_nFillMethod);
            if (xmlNodePtr brush = ctx.CreateNode("brush", style)) {
                ctx.SetAttributeEnum("style", int32_t(m_brush.m_nStyle), brush, m_brushTable);
                ctx.SetAttributeColor("color", m_brush.m_rgbColor, brush);
                ctx.SetAttributeLong("printColorNumber", m_brush.m_nColorNumber, brush);
                ctx.SetAttributeLong("id", m_brush.m_nHatch, brush);
            }

            ctx.SetAttributeColor("backColor", m_bkColor.m_rgbColor, style);
            ctx.SetAttributeLong("backPrintColorNumber", m_bkColor.m_nColorNumber, style);
            ctx.SetAttributeEnum("ropMode", m_nROPMode, style, m_ropTable);
            ctx.SetAttributeLong("angle", m_nAngle, style);
            ctx.SetAttributeEnum("anchor", m_nAnchor, style, m_anchorTable);

            if (xmlNodePtr expanded = ctx.CreateNode("expanded", style)) {
                ctx.SetAttributeString("objectName", m_strObjectName, expanded);
                ctx.SetAttributeLong("ID", m_nAttributeId, expanded);
                ctx.SetAttributeLong("lock", m_nLock, expanded);
                // m_nMergeTarget packs target, type and ID into one number. It is written as three
                // attributes, which the read joins again with the matching setters.
                ctx.SetAttributeEnum("templateMergeTarget", CMergeTarget::GetTargetType(m_nMergeTarget),
                                     expanded, kTargetList);
                ctx.SetAttributeEnum("templateMergeType", CMergeTarget::GetMergeType(m_nMergeTarget),
                                     expanded, kMergeTypeList);
                ctx.SetAttributeLong("templateMergeID", CMergeTarget::GetMergeData(m_nMergeTarget), expanded);
                // A binding to a field the database no longer has is dropped.
                if (!m_strMergeField.empty() && m_pRoot &&
                    NxObjRoot::HasMergeField(m_pRoot, m_strMergeField)) {
                    // Without a document, or with a field it does not know, neither attribute is
                    // written, and the next read gives an empty name and offset 0.
                    ctx.SetAttributeString("dbMergeFieldStyleName", m_strMergeField, expanded);
                    ctx.SetAttributeLong("dbRecordOffset", m_nRecordOffset, expanded);
                }
                ctx.SetAttributeEnum("linkStatus", int32_t(m_nLinkState), expanded, m_linkTable);
                // Written even for the state NONE; the read then ignores it.
                ctx.SetAttributeLong("linkID", m_nLinkID, expanded);
            }
            ctx.SetAttributeEnum("flip", m_nFlip, style, m_flipTable);
            return;
        }

        // Set before the attributes are read, and needed later too: a write asks this document
        // whether the merge field exists.
        m_pRoot = ctx.m_pNgx;
        // A missing style does not end the read. The child nodes then stay null as well, and each
        // getter below is still called with its default.
        xmlNodePtr style = node ? ctx.GetNode("objectStyle", node, 0) : nullptr;
        const int64_t left = GetLength(ctx, "x", style, u"10pt");
        const int64_t top = GetLength(ctx, "y", style, u"10pt");
        const int64_t width = GetLength(ctx, "width", style, u"100pt");
        // The file holds a position and a size, the object holds edges: x 10pt and width 100pt
        // give a right edge at 110pt. The rectangle is assigned whole because its edges cannot be
        // written singly, and so it counts as one change.
        m_rect = tagRECT{left, top, left + width, top + GetLength(ctx, "height", style, u"100pt")};

        xmlNodePtr pen = style ? ctx.GetNode("pen", style, 0) : nullptr;
        // The default 5 is NULL, a pen that draws no line; the brush below likewise defaults to 1,
        // its own NULL.
        m_pen.m_nStyle = uint32_t(ctx.GetAttributeEnum("style", pen, m_penTable, 5));
        m_pen.m_width.x = GetLength(ctx, "widthX", pen, u"0.5pt");
        m_pen.m_width.y = GetLength(ctx, "widthY", pen, u"0.5pt");
        m_pen.m_rgbColor = ctx.GetAttributeColor("color", pen, 0);
        m_pen.m_nColorNumber = int32_t(ctx.GetAttributeLong("printColorNumber", pen, 1));

        xmlNodePtr brush = style ? ctx.GetNode("brush", style, 0) : nullptr;
        m_brush.m_nStyle = uint32_t(ctx.GetAttributeEnum("style", brush, m_brushTable, 1));
        m_brush.m_rgbColor = ctx.GetAttributeColor("color", brush, 0);
        m_brush.m_nColorNumber = int32_t(ctx.GetAttributeLong("printColorNumber", brush, 1));
        m_brush.m_nHatch = uint32_t(ctx.GetAttributeLong("id", brush, 0));

        m_bkColor.m_rgbColor = ctx.GetAttributeColor("backColor", style, 0xFFFFFF);
        m_bkColor.m_nColorNumber = int32_t(ctx.GetAttributeLong("backPrintColorNumber", style, 0));
        // The default 9 is MASKPEN, which the mapping below turns into 13, so a file without this
        // attribute ends with COPYPEN.
        m_nROPMode = ctx.GetAttributeEnum("ropMode", style, m_ropTable, 9);
        m_nAngle = int32_t(ctx.GetAttributeLong("angle", style, 0));
        m_nAnchor = uint8_t(ctx.GetAttributeEnum("anchor", style, m_anchorTable, 1));

        // Files store the "without fill" operations; objects draw with the
        // copying ones and say "no fill" through the brush.
        if (m_nROPMode == 8 || m_nROPMode == 9) {
            // NOTMASKPEN (8) becomes NOTCOPYPEN (4) and MASKPEN (9) becomes COPYPEN (13). The fill
            // method has to be worked out after the brush is read, since it depends on its style
            // and hatch.
            m_nROPMode = m_nROPMode == 8 ? 4 : 13;
            if (m_brush.m_nStyle == 3) {
                if (m_brush.m_nHatch != 0) {
                    m_nFillMethod = 1;
                } else {
                    // A pattern brush with id 0 names no pattern, so it becomes the NULL brush
                    // with fill method 0, the same pair BrushStyleOfFillMethod yields. With
                    // operation 9, style 3 and id 7 the branch above keeps style 3 and sets method
                    // 1.
                    m_brush.m_nStyle = 1;
                    m_nFillMethod = 0;
                }
            } else {
                // SOLID or HATCHED keeps its style here but gets fill method 0, so the next write
                // turns the style into NULL.
                m_nFillMethod = m_brush.m_nStyle == 5 ? 2 : 0;
            }
        } else {
            // For the other operations the hatch is not consulted: style 3 gives method 1 even
            // with id 0.
            m_nFillMethod = m_brush.m_nStyle == 5 ? 2 : m_brush.m_nStyle == 3 ? 1 : 0;
        }

        xmlNodePtr expanded = style ? ctx.GetNode("expanded", style, 0) : nullptr;
        m_strObjectName = ctx.GetAttributeString("objectName", expanded, u"");
        m_nAttributeId = uint16_t(ctx.GetAttributeLong("ID", expanded, 0));
        m_nLock = uint32_t(ctx.GetAttributeLong("lock", expanded, 0));
        const int target = ctx.GetAttributeEnum("templateMergeTarget", expanded, kTargetList, 0);
        const int type = ctx.GetAttributeEnum("templateMergeType", expanded, kMergeTypeList, 0);
        const int id = int(ctx.GetAttributeLong("templateMergeID", expanded, 0));
        // The calls nest from the inside out, target, then type, then ID, each working on the
        // number the previous one returned.
        m_nMergeTarget = CMergeTarget::SetMergeData(
            CMergeTarget::SetMergeType(CMergeTarget::SetTargetType(m_nMergeTarget, target), type), id);
        m_strMergeField = ctx.GetAttributeString("dbMergeFieldStyleName", expanded, u"");
        m_nRecordOffset = int32_t(ctx.GetAttributeLong("dbRecordOffset", expanded, 0));
        m_nLinkState = uint32_t(ctx.GetAttributeEnum("linkStatus", expanded, m_linkTable, 0));
        // An unlinked object always gets ID 0, whatever number the file carries.
        m_nLinkID = m_nLinkState != 0 ? uint32_t(ctx.GetAttributeLong("linkID", expanded, 0)) : 0;
        m_nFlip = ctx.GetAttributeEnum("flip", style, m_flipTable, 0);
        // Identifiers 20 to 24 of older files name the attributes 10 to 14.
        if (m_nAttributeId >= 20 && m_nAttributeId <= 24) m_nAttributeId -= 10;
    } catch (...) {
    }
}

void CNxObj::Serialize(NxArchive& ar) {
    // Derived from the fill method just as in the XML write, so both forms carry the same brush
    // style.
    m_brush.m_nStyle = BrushStyleOfFillMethod(m_nFillMethod);
    if (!ar.IsStoring()) return;
    // The order of these values is the format, and the casts choose the type each is written as,
    // so neither can change without changing the stored data.
    ar << m_rect << m_nAttributeId;
    m_pen.Serialize(ar);
    ar << m_brush.m_nStyle << m_brush.m_nHatch << uint16_t(m_nROPMode) << uint16_t(m_nAngle) << int32_t(0)
       << uint16_t(6) << uint8_t(m_nLock) << m_nAnchor << m_strObjectName << std::u16string() << m_nLinkState
       << m_nLinkID << m_nFlip << m_nRecordOffset;
}

}  // namespace ngxcore
