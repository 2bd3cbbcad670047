#pragma once
// A text run: a stretch of UTF-16 text in one font with one set of style
// values, the unit text-bearing objects are built from. A run may instead
// stand for one embedded object: it then holds the single placeholder
// U+007F and owns that inner object.
#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CPoint.h"
#include "base/GeometryRecords.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "fonts/FontMetricRecords.h"
#include "fonts/objects/NxFontInfo.h"
#include "objects/NxColor.h"

struct FT_FaceRec_;

namespace ngxcore {

class CLayoutSheet;
class CNgxCtrl;
class CNxObj;
class CTextObj;
class Ngx;
class NxCanvas;
class NxFont;
class NxArchive;

constexpr char16_t kParaEnd = 0x000D;
constexpr char16_t kObjectMark = 0x007F;

struct tag_SCRIPT_ANALYSIS {
    // Bits 0-9 the ICU script code, bit 10 right to left, bit 15 no glyph
    // index; the bidirectional level beside it.
    uint16_t word = 0;
    uint16_t level = 0;
    int Script() const { return word & 0x3FF; }
    int eScript() const { return Script(); }
    bool IsRTL() const { return (word & 0x400) != 0; }
};

struct tag_SCRIPT_ITEM {
    int32_t iCharPos = 0;
    tag_SCRIPT_ANALYSIS a;
};

struct tag_SCRIPT_VISATTR {
    uint16_t bits = 0;
};

struct tagGOFFSET {
    int32_t du = 0;
    int32_t dv = 0;
};

// One vertical-writing record of a glyph: its Vertical_Orientation class
// and the shift from its horizontal to its vertical origin (26.6).
struct tagGlyphData {
    int32_t orientation = 0;
    long dx = 0;
    long dy = 0;
};

// The run font's text metrics as measurement keeps them.
struct TMW {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    uint8_t tmItalic = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
    int32_t m_nLineWidth = 0;
    int32_t m_nStrikeoutPos = 0;
};

// The metrics of a run's glyphs by glyph id, at the run's font. A run
// holds a few dozen glyphs and is measured again at every size a fit tries,
// so they are kept in one sorted block rather than a node per glyph.
class CGlyphMetricsMap {
public:
    using Entry = std::pair<int32_t, _GLYPHMETRICS>;
    const _GLYPHMETRICS* find(int32_t glyph) const {
        const auto it = lower(glyph);
        return it != m_entries.end() && it->first == glyph ? &it->second : nullptr;
    }
    bool count(int32_t glyph) const { return find(glyph) != nullptr; }
    _GLYPHMETRICS& operator[](int32_t glyph) {
        auto it = lower(glyph);
        if (it == m_entries.end() || it->first != glyph)
            it = m_entries.insert(it, Entry{glyph, _GLYPHMETRICS{}});
        return it->second;
    }
    // The glyph's metrics, made by make() when the glyph has none yet.
    template <typename Make>
    const _GLYPHMETRICS& FindOrAdd(int32_t glyph, Make&& make) {
        auto it = lower(glyph);
        if (it == m_entries.end() || it->first != glyph) it = m_entries.insert(it, Entry{glyph, make()});
        return it->second;
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    void reserve(size_t glyphs) { m_entries.reserve(glyphs); }

private:
    std::vector<Entry>::const_iterator lower(int32_t glyph) const {
        return std::lower_bound(m_entries.begin(), m_entries.end(), glyph,
                                [](const Entry& e, int32_t g) { return e.first < g; });
    }
    std::vector<Entry>::iterator lower(int32_t glyph) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), glyph,
                                [](const Entry& e, int32_t g) { return e.first < g; });
    }
    std::vector<Entry> m_entries;
};

class CNxString : public std::vector<uint16_t> {
public:
    CNxString();
    explicit CNxString(const CNxFontInfo* font);
    explicit CNxString(CTextObj* owner);
    CNxString(const CNxString& other);
    CNxString& operator=(const CNxString& other);
    virtual ~CNxString();
    // Runs are cut and joined again at every layout: their storage is
    // handed back and forth through a list of free blocks rather than the
    // general heap, where blocks of a run's size are slow to take and give.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    virtual void Serialize(NxArchive&) {}

    void InitNxStringObj();

    // A copy of other's units from from on (count of them at most), as the
    // copy constructor makes it (text, font and placement; nothing
    // measured), in a run given back before where one is kept: layout cuts
    // and joins runs at every size a fit tries, and a kept run keeps the
    // storage of its tables. A copy the caller measures at once
    // (measuredNext) is left what measuring writes before it reads.
    static CNxString* MakeCopy(const CNxString& other, size_t from = 0, size_t count = SIZE_MAX,
                               bool measuredNext = false);
    // Gives a run that is no longer listed back: kept for MakeCopy when it
    // is a plain run without an inner object that never held a long
    // paragraph, else deleted.
    static void Recycle(CNxString* run);

    // ---- editing ----
    void AddString(int index, const uint16_t* chars, int count);
    void DeleteString(int start, int count);
    // Whether ch may be inserted before unit index (Thai sequence rules).
    int IsCharEnabled(int index, uint16_t ch) const;
    int Append(const CNxString& other);

    // ---- queries ----
    void GetText(std::u16string& out) const;
    int IsMBCodeIncluded() const;
    int IsPrintableCharIncluded() const;
    uint32_t GetBkColor() const { return static_cast<uint32_t>(m_BkColor); }
    bool IsObjectRun() const { return !empty() && front() == kObjectMark; }
    bool EndsParagraph() const { return !empty() && back() == kParaEnd; }
    // 1 ends with a paragraph mark, 2 an automatic line end, else 0.
    int IsLineEnd() const;
    std::u16string Text() const { return std::u16string(begin(), end()); }

    // ---- setters the owning object pushes down ----
    void SetFontSize(CSize size);
    void SetCharSpaceInt(int space) { m_nCharSpace = space; }
    void SetStringPos(int x, int y);
    void MoveTo(int dx, int dy);
    void SetBkColor(CNxObj* obj);
    void SetRoot(Ngx* doc);
    void SetFontRotate(int tenths);
    void SetFontOrient(int vertical);
    void SetFontInfo(const CNxFontInfo& font, long flags);
    void SetSheetInfo(CLayoutSheet* sheet);
    void SetLayoutSheet(CLayoutSheet* sheet);

    // Takes ownership of obj (null releases the current one).
    void SetInnerObj(CNxObj* obj);
    CNxObj* GetInnerObj() const { return m_pInnerObj; }

    // Writing, a length of 0 or more stands for the run's own: the text
    // object writes a run and the neighbours joined to it as one.
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save, int64_t length = -1);
    // Drops the fonts remembered from reading (the installed fonts changed).
    static void ForgetFontReads();
    // Reads the font element under node as CNxFontInfo does, remembering
    // the result for the fonts the same document repeats.
    static void ReadFont(CNgxCtrl& ctrl, xmlNodePtr node, CNxFontInfo& font);
    void WriteVer4(NxArchive&) {}
    void ReadVer4(NxArchive&) {}
    void ReadAfterVer3(NxArchive&) {}

    // Whether this run's font can show every character of it; in the
    // shaping file.
    bool IsFontEnable(const CNxFontInfo& font) { return IsFontEnable(font.elfLogFont); }
    // The same for the font lf alone, which is all of a font that is asked.
    bool IsFontEnable(const tagLOGFONT& lf);
    // The font the run is measured and drawn in for lf: when lf's face
    // cannot show the run, a face that can show its script takes its place.
    // The font is made in font and selected on canvas when there is one;
    // the font selected before is returned (null without a canvas).
    NxFont* ChangeCurrentFont(NxCanvas* canvas, NxFont& font, tagLOGFONT lf);
    // The font ChangeCurrentFont makes for lf, without making it.
    tagLOGFONT ChosenLogFont(tagLOGFONT lf);
    // What shaping gives a run before its extent is taken from it.
    struct ShapeOutputs {
        // The run's eight tables one after another in one block: a fit
        // keeps the shaping of every run at every size it tries, and a block
        // a table cost eight allocations a run.
        std::unique_ptr<std::byte[]> tables;
        uint32_t advances = 0, offsets = 0, logClusts = 0, glyphs = 0, glyphData = 0, glyphMetrics = 0,
                 glyphClusters = 0, glyphSafe = 0;
        TMW otm;
        tagLOGFONT fallback{};
        bool plain = false, replaced = false, scalable = false, fixedUpright = false;
        // The extent these glyphs gave at one character spacing: a run
        // found again at its size mostly has the spacing it had.
        // It is kept with the effect room, which also follows from the
        // run's effect, underline and turn, and the line ascent and descent
        // the run asks for (the line's are the larger of theirs and these).
        struct Extent {
            bool known = false;
            int32_t charSpace = 0, width = 0, overhangL = 0, overhangR = 0, height = 0, ascent = 0;
            int32_t effect = 0, underline = 0, rotate = 0;
            int32_t effectSize = 0, lineAscent = 0, lineDescent = 0;
        };
        mutable Extent extent;
    };
    // The bytes the process keeps of answers about runs' fonts (whether a
    // face shows a run, the face that replaces one, faces not found).
    static size_t KeptAnswerBytes();
    // Measures the run: shapes it and sets its extent. knownHash is the
    // run's ShapingKeyHash where the caller took it already, or 0.
    void RecalcStringSize(NxCanvas* canvas, int flag, size_t knownHash = 0);
    // The hash of the key the run is looked up by when measured without a
    // canvas, or 0 where it is not looked up (no cache in use, an empty or
    // object run).
    size_t ShapingKeyHash() const;
    // Measures the run as the units [from, from + size()) of whole, a run
    // measured in the same font and script: where HarfBuzz reports both
    // ends as places the text may be cut (shaping the piece alone gives the
    // same glyphs), the glyphs are taken from whole's shaping; otherwise the
    // run is measured afresh. whole may be the run itself, cut short, with
    // from 0.
    void RecalcStringSizeAsPart(const CNxString& whole, int from);
    // Cuts a measured run longer than twice units into pieces of about
    // units each, where its shaping may be cut, as a line end cuts it: the
    // run keeps the first piece and its end marks go to the last; the
    // others come back in order, each measured from the run's shaping.
    // runStart is the run's first character in its text. Line division
    // cuts a run at every line it ends, and the rest of a run of megabytes
    // taken at every line made a long word's lines cost its length each.
    std::vector<CNxString*> CutShapedPieces(int units, int runStart);
    // Whether a copy of the run's first n units, measured as a piece of the
    // run, takes its glyphs from the run's shaping: Own where it does, with
    // the glyphs [first, last) of the run's tables and the run's metrics;
    // OwnUnlessShown where it does unless the copy's own face shows it (the
    // run's face was replaced); Apart where only measuring the copy tells.
    enum class Head { Apart, Own, OwnUnlessShown };
    Head ShapedHead(int n, int& first, int& last) const;
    // Shapes in runFace; runFont is the font chosen for the run (its own
    // font when null), in which missing characters are looked up.
    void ShapeHorizontal(FT_FaceRec_* runFace = nullptr, const tagLOGFONT* runFont = nullptr);
    // Vertical runs of multi-byte fonts: vertical forms and upright metrics.
    void ShapeVertical(FT_FaceRec_* runFace = nullptr, const tagLOGFONT* runFont = nullptr);
    // With metricsKept, the metrics of the glyphs shaped in the run face are
    // already in the table (ShapeHorizontal wrote them as it measured them).
    void SetGlyphTbl(NxCanvas* canvas, int count, FT_FaceRec_* runFace = nullptr, bool metricsKept = false);
    // Empties the glyph caches when the font changed; the font the metrics
    // are taken in.
    tagLOGFONT PrepareGlyphCache();
    tagLOGFONT GetLogFont(int) const;
    static int IsFontChange(const tagLOGFONT& a, const tagLOGFONT& b);
    // A font asked for in the colour emoji face: by that face's name alone,
    // whatever the pitch of the font it comes from, in measuring and drawing
    // alike.
    static tagLOGFONT EmojiFont(tagLOGFONT lf);
    // The turned font's width (first) and height (second) for upright glyphs
    // of a font with an explicit character width.
    static void GetVerticalFontParam(const tagLOGFONT& lf, FT_FaceRec_* face, short avgWidth, long* first,
                                     long* second);
    // Written vertically by turning whole horizontal glyphs.
    bool IsSidewaysVertical() const;
    bool IsEmojiRun() const { return m_ScriptItem.a.Script() == 174; }
    void SetSizeParam(int glyphCount, const TMW& tm);
    void AdjustSizeByEffect();
    void RecalcChildObjSize();
    // The inner object's box along and across the run, as measuring reads
    // it: turned by the object's angle and by vertical writing.
    CSize InnerBoxExtent() const;
    void SetSizeFromChildObj();
    void RecalcFieldSize(NxCanvas* canvas, int, int refresh, NxFont* font);
    // Ties the run to its script item; the cluster map gets one entry a unit.
    void SetUniscribeParam(const tag_SCRIPT_ITEM* item);
    int InitUniscribeParam();
    int GetCharData(int glyph) const;
    int GlyphIndexToCharIndex(int glyph) const;
    int IsRightToLeft(int index) const;
    CRect GetEffectSize(int unit) const;
    int GetEffectUnit() const;

    // ---- measurement queries ----
    CSize GetStringMetrics(NxCanvas* canvas, int first, int last, int visual, int withSpacing) const;
    void GetGlyphMetrics(int index, _GLYPHMETRICS* out) const;
    CRect GetStringRect(NxCanvas* canvas);
    void GetCaretInfo(NxCanvas* canvas, int index, CSize* size, CPoint* position, int visual) const;
    int GetCaretPos(NxCanvas* canvas, int angle, CPoint point, int visual) const;
    int GetClusterPos(int index, int forward) const;
    int IsClusterBorder(int index) const;
    int IsCombinativeChar(int index, int visual) const;
    int IsOffsetZero(int index) const;
    void SetKintouSpace(const std::vector<uint32_t>* table, int start);
    int GetRealPos(int k) const;
    int GetCombinativeCharSize() const;
    int IsDisableKintou(int index, int logical) const;
    // The equal-spacing width after unit i, 0 outside the run. The entries
    // are kept unsigned, but justification of a line wider than its room
    // gives its gaps negative widths, which must stay negative here.
    int32_t KintouAt(int i) const {
        return i >= 0 && i < static_cast<int>(m_vecKintouSpace.size()) ? static_cast<int32_t>(m_vecKintouSpace[size_t(i)])
                                                                       : 0;
    }
    int IsCombinativeEmoji(int index, int) const;
    static int GetTTMaxPoint(const int* values, int count);
    // The glyph loader of drawing and of the arranged-text objects.
    static int GetGlyphData(FT_FaceRec_* face, tagLOGFONT* lf, _GLYPHMETRICS& gm, int& contourCount,
                            int* pointCounts, int code, unsigned format, int vertical, bool multiByte,
                            bool printing, CSize resolution);
    // The glyph substitutions of a face's "mort" table, every offset and
    // count checked against the table's length; empty when there is none.
    static std::map<uint32_t, uint32_t> ReadMortMap(const uint8_t* table, size_t length);
    static std::map<uint32_t, uint32_t> GetMortMap(FT_FaceRec_* face);
    // The advance of every unit, a cluster's on its first unit.
    std::vector<int> CharWidths() const;
    // The same into w, whose storage a caller asking for run after run keeps.
    void CharWidths(std::vector<int>& w) const;
    // Fits the run into target (along, across) by its point size and
    // character width; maxPoint bounds the size and keeps proportions.
    int ResizeString(NxCanvas* canvas, CSize target, int maxPoint);
    // The passes of the fit by point size and width: three rough passes in
    // proportion to the target (done when they end the fit, with their
    // result), then unit steps down until the run fits. An inner text
    // follows each step.
    int RecalcRoughSize(NxCanvas* canvas, CSize target, int maxPoint, int sideways, CTextObj* text, bool& done);
    int RecalcPreciseSize(NxCanvas* canvas, CSize target, int maxPoint, int sideways, CTextObj* text);

    // ---- drawing ----
    // Moves the pen (x, y) for a run of the given extent at angle theta
    // (radians): back by half the extent for a centred run, and across by
    // the middle of the line for vertical East Asian text. The integer form
    // answers the text alignment to draw with.
    void SetDrawOffset(double& x, double& y, const TMW& tmw, double theta, int extent) const;
    int SetDrawAlign(int& x, int& y, const TMW& tmw, double theta, int extent, int align) const;
    // The angle the run is drawn at, in tenths: its rotation, a quarter
    // more in vertical writing.
    int DrawAngle() const { return ((m_nRotate + (m_bVertical ? 900 : 0)) % 3600 + 3600) % 3600; }
    // Underline and strikeout of the whole run.
    void DrawLine(NxCanvas* canvas, uint32_t flags);
    // One line along the run at a distance toward its descent side.
    void DrawLineSub(NxCanvas* canvas, int offset);
    // The input method's underline under [from, to); style bit 1 first run,
    // bit 2 last run of the text.
    void DrawUnderLine(NxCanvas* canvas, int from, int to, int visual, int style);
    CRect DrawArea(NxCanvas* canvas, int from, int to, int outline, int visual);
    CRect GetSelectRect(NxCanvas* canvas, int from, int to, int visual) const;
    void Reverse(NxCanvas* canvas, int from, int to, int visual);
    // The frame of the frame-out effect, open toward the framed runs it
    // joins; 0 for a run without the effect.
    int DrawFrame(NxCanvas* canvas, uint32_t flags, int joinedBefore, int joinedAfter, Ngx* doc);
    void DrawFrameAngle0(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width, int left,
                         int right, int ascent, int descent, int base);
    void DrawFrameAngle90(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                          int left, int right, int ascent, int descent, int base);
    void DrawFrameAngle180(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                           int left, int right, int ascent, int descent, int base);
    void DrawFrameAngle270(NxCanvas* canvas, Ngx* doc, uint32_t flags, int before, int after, int width,
                           int left, int right, int ascent, int descent, int base);
    // Places the run at (along, across) of a line rectangle for an angle in
    // tenths; along plus the run's position offset.
    int SetStringPos(int angle, const CRect& line, int along, int across);
    // Makes (x, y) the run's origin for an angle in tenths and puts its inner
    // object beside it from there, wherever the object stood before: one
    // read from a file stands where it was saved, not beside the run.
    void SetStringOrigin(int angle, long x, long y);

    // Glyphs with their effect, then underline and strikeout.
    void DrawString(NxCanvas* canvas, uint32_t flags);
    // Glyphs through a clip of stripes 6 units apart every 18.
    void DrawHorizontal3(NxCanvas* canvas, uint32_t flags);
    void DrawTextByGlyph(NxCanvas* canvas, uint32_t flags);
    tagPOINTF SetCharOffset(NxCanvas* canvas, const _GLYPHMETRICS& gm, float& x, float& y, const TMW& tm,
                            int angle, float prevX, float prevY, int glyph, float& outX, float& outY,
                            tagPOINTF& outOrigin);
    void OffsetChar(float& x, float& y, const TMW& tm, int glyph, int, int angle, int flag) const;
    // OffsetChar with the unit each glyph's spacing is read at
    // (SpacingUnits): drawing advances past every glyph of the run, and
    // finding that unit in the cluster map glyph by glyph made a long run's
    // drawing cost its length squared.
    void OffsetChar(float& x, float& y, const TMW& tm, int glyph, int angle, int flag,
                    const std::vector<int>& spacingUnits) const;
    // For every glyph, the unit OffsetChar reads its spacing at: left to
    // right the first unit that begins the next glyph's cluster, right to
    // left the first unit of the glyph's own; -1 for none.
    std::vector<int> SpacingUnits() const;
    void SetFontAspect(NxCanvas* canvas, uint32_t flags, tagLOGFONT& lf, int mode) const;
    void SetFontAspect2(NxCanvas* canvas, uint32_t flags, tagLOGFONT& lf, int mode) const;
    void AdjustCalibration(uint32_t flags, CSize size, const TMW& tm, tagLOGFONT& lf) const;
    void SetOffsetByAngle(int w, int d, int angle, int& ox, int& oy) const;
    // The units whose cluster-map entry is the glyph, in order.
    std::u16string GetStringData(int glyph) const;
    // GetStringData of every glyph at once, for drawing, which asks it of
    // glyph after glyph: the units of glyph g are units[first[g]] up to
    // units[first[g + 1]].
    struct GlyphUnits {
        std::vector<int> first;
        std::u16string units;
        std::u16string Of(int glyph) const;
    };
    GlyphUnits AllStringData() const;
    // A glyph run drawn as a vertical multi-byte (upright CJK) run.
    bool IsVerticalCJK() const;

    // Effect painters; coordinates are device pixels from the glyph origin.
    void DrawPolygon(NxCanvas* canvas, float dx, float dy, tagPOINTF* points, int* counts, int contours,
                     int penWidth, uint32_t colour);
    void DrawShadowByGlyph(NxCanvas* canvas, int contours, int* counts, uint32_t ink, uint32_t paper, int w,
                           int m);
    void DrawSurroundByGlyph(NxCanvas* canvas, int contours, int* counts, uint32_t ink, uint32_t paper, int w,
                             int m);
    void DrawOutLineByGlyph(NxCanvas* canvas, int contours, int* counts, uint32_t ink, uint32_t paper, int w,
                            int m);
    void DrawShadowLightByGlyph(NxCanvas* canvas, int contours, int* counts, uint32_t ink, uint32_t paper,
                                int w, int m);
    void DrawFreeType(NxCanvas* canvas, int x, int y, FT_FaceRec_* face, uint32_t colour, int renderMode);
    void DrawTextByBitmap(NxCanvas* canvas, int x, int y, int width, int height, int scaleX, int scaleY,
                          FT_FaceRec_* face, uint32_t colour, int renderMode, int rotation);
    void DrawStripe(NxCanvas* canvas, CSize windowExt, CSize viewportExt, int x, int y, int w, int h,
                    NxCanvas* source);
    static int RoundValue(NxCanvas* canvas, int value, int minimum, uint32_t flags);

    // Reading never gives a run more units than this: the owning object sets
    // it to the characters it has left, so a damaged count allocates nothing.
    int64_t m_nCharLenLimit = 1 << 20;

    static uint16_t m_wFullSpace;
    static bool m_bIsPreview;
    // The one outline buffer of glyph loading, shared with drawing under the
    // engine's lock.
    static constexpr int kPointBuffSize = 40000;
    static tagPOINTF PointBuff[kPointBuffSize];

    CNxFontInfo m_FontInfo;
    uint32_t m_nTextAlign = 24;
    int32_t m_nRotate = 0;
    int32_t m_bVertical = 0;
    int32_t m_nCharSpace = 0;
    CNxColor m_BkColor{0xFFFFFF, 1};
    int32_t m_nSheetInfo = 0;

    int32_t m_nPosX = 0, m_nPosY = 0;
    int32_t m_nWidth = 0, m_nHeight = 0, m_nAscent = 0, m_nOverhangL = 0, m_nOverhangR = 0;
    int32_t m_nLineAscent = 0, m_nLineDescent = 0;

    tag_SCRIPT_ITEM m_ScriptItem;
    int32_t m_nItemIndex = -1;
    int32_t m_bViewLineEnd = 0, m_bLogLineEnd = 0;
    int32_t m_bViewParaEnd = 0, m_bLogParaEnd = 0;
    // Set by line division on the pieces after the first of a run it cut
    // (CutShapedPieces): the run goes on from the run before.
    bool m_bPieceOfRun = false;
    int32_t m_nPosFlag = 0;
    int32_t m_bKumiRun = 0, m_bChildSizeDirty = 0;
    std::vector<uint32_t> m_vecKintouSpace;
    int32_t m_nRTLOffset = 0;

    std::vector<tag_SCRIPT_VISATTR> m_vecVisAttr;
    std::vector<float> m_vecAdvance;
    std::vector<tagGOFFSET> m_vecGOffset;
    std::vector<uint16_t> m_vecLogClust;
    std::vector<int32_t> m_vecGlyph;
    std::vector<uint32_t> m_vecGlyphAux{0};
    std::vector<tagGlyphData> m_vecGlyphData;
    std::vector<_GLYPHMETRICS> m_vecGlyphMetrics;
    tagLOGFONT m_lfGlyphCache{};
    CGlyphMetricsMap m_mapGlyphCache;
    CGlyphMetricsMap m_mapVertGlyphCache;
    TMW m_otm;
    int32_t m_nEffectSize = 0;
    int32_t m_nCurAveCharWidth = 0;
    std::u16string m_vecEnableText;
    int32_t m_nEnableScript = -1;
    std::u16string m_strEnableFace;
    bool m_bEnableResult = false;
    // The font shaping really used; only its face name is kept.
    tagLOGFONT m_tmFallback{};
    // The first unit of each glyph, as shaping reported it.
    std::vector<int32_t> m_vecGlyphCluster;

private:
    // What the record holds besides the units: a piece takes it from the
    // whole it was cut from, with units of its own.
    struct ShapedFields {
        tagLOGFONT font{};  // the run's font as measuring asked for it
        uint16_t word = 0, level = 0;
        bool multiByte = false, preview = false;
        bool valid = false;
        bool replaced = false;  // another face stood in for the run's
        bool scalable = false;
        bool fixedUpright = false;  // fixed pitch, not italic: no overhangs
    };
    // What the last measurement shaped, so that pieces of the run can take
    // their glyphs from it. Valid only while the run keeps those units.
    struct ShapedRecord : ShapedFields {
        std::vector<uint16_t> units;
    };
    // IsFontEnable for a face name of faceLength units, measured by the
    // caller that reads it again.
    bool IsFontEnable(const tagLOGFONT& lf, size_t faceLength);
    // Whether the glyphs of [from, from + size()) of whole can be taken
    // from its shaping, and if so takes them.
    bool TakeShapedPart(const CNxString& whole, int from);
    // Whether units, as [from, from + n) of the run's shaping, may be cut
    // from it, and the glyphs [g0, g1) they have there.
    bool ShapedSpan(const uint16_t* units, int from, int n, int& g0, int& g1) const;
    // Whether the run asks for the shaping the record was made in.
    bool ShapedLike(const ShapedFields& w) const;
    // Extent, overhangs and effect room from the glyph table.
    void FinishStringSize(bool scalable, bool fixedUpright);
    // FinishStringSize after SetSizeParam.
    void FinishSizedString(bool scalable, bool fixedUpright);
    // The shaped tables into a kept shaping, and back from one; made part
    // of the measuring of every run found again, where it is defined, with
    // tables of other lengths than the run holds taken apart.
    void KeepShapeTables(ShapeOutputs& out) const;
    inline void TakeShapeTables(const ShapeOutputs& kept);
    template <size_t G>
    void TakeShapeTablesOf(const ShapeOutputs& kept);
    void TakeShapeTablesAnew(const ShapeOutputs& kept);
    // Keeps what the last measurement made its shaping record from.
    void RecordShaping(bool replaced, bool scalable, bool fixedUpright);
    // The same where the record already holds the run's logical font and
    // the multi-byte kind is known; made part of the measuring of every run
    // found again.
    inline void RecordShaping(bool replaced, bool scalable, bool fixedUpright, bool multiByte);
    void CopyInnerFrom(const CNxObj* source);
    // Empties the glyph arrays and gives every unit a zero cluster entry.
    void ClearGlyphTable();
    // The glyph arrays alone, the cluster map left as it is.
    void EmptyGlyphTables();

    CNxObj* m_pInnerObj = nullptr;  // owned
    ShapedRecord m_shaped;
    // Per glyph: 1 when the text may be cut before its cluster without
    // shaping either side again (HarfBuzz's safe-to-break).
    std::vector<uint8_t> m_vecGlyphSafe;
    // Set by horizontal shaping when every glyph came from plain shaping
    // of a scalable face, left to right, in cluster order: its pieces can
    // be cut from it.
    bool m_bShapedPlain = false;

    // Becomes what the copy constructor makes of other's units [from,
    // from + count), keeping the storage of its own tables; made part of
    // MakeCopy, which cuts the range to other.
    inline void ReuseAsCopyOf(const CNxString& other, size_t from, size_t count, bool measuredNext);
};

}  // namespace ngxcore
