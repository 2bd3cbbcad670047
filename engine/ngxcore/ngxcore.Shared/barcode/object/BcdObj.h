#pragma once
// The barcode label object: its data, protocol and the parameter set of every
// symbology, and the result of the last encoding (the linear pattern, postal
// bars, or the modules of up to sixteen two-dimensional symbols). Every change
// of data or settings ends in SetInfo, which checks and re-encodes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "barcode/linear/BcdStrct.h"
#include "barcode/object/BcdParams.h"
#include "barcode/object/BcdPanel.h"
#include "barcode/object/IBcdObj.h"
#include "barcode/object/LazyTable.h"
#include "objects/NxObj.h"

namespace ngxcore {

class NxCanvas;
class NxFont;

struct _BCDNUMBERINGTBL {
    int32_t bgn = -1;
    int32_t end = -1;
};

struct _BCDNUMBERINGSTRING {
    std::string digitFirst, digitLast, upperFirst, upperLast, lowerFirst, lowerLast, wideSpace;
};

// One encoded PDF417 symbol (or a composite component): rows of module bits.
struct BcdPdf417Symbol {
    static constexpr int kMaxRows = 90;
    static constexpr int kRowBytes = 150;
    int32_t rows = 0;
    int32_t width = 0;
    uint8_t bits[kMaxRows * kRowBytes] = {};
    bool Module(int r, int c) const { return (bits[r * kRowBytes + c / 8] >> (c % 8)) & 1; }
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

class CBcdObj : public CNxObj, public IBcdObj {
public:
    CBcdObj();
    explicit CBcdObj(const CRect& rect);
    ~CBcdObj() override;

    // ---- label object ----
    void GetClassName(std::u16string& name) override { name = u"Barcode"; }
    INxObj* Clone() override;
    bool Rotate(int32_t angle) override;
    int64_t QueryObject(uint32_t code, uint64_t flags, int64_t param) override;
    void Numbering(int32_t steps) override;
    void SetText(const std::u16string& text, bool) override;
    void SetPosProperties(_PosProperty property) override;
    CNxPanel* GetPanel() override;
    bool UpdateAttributes(uint64_t mask, int64_t param, CObject* source) override;
    bool UpdatePanel(uint64_t mask, int64_t param, CObject* target) override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) override;
    void Serialize(NxArchive&) override {}
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t mode, int32_t anchor, const tagRECT& other) override;
    bool MoveTo(int32_t dx, int32_t dy) override { return CNxObj::MoveTo(dx, dy); }
    void GetText(std::u16string& text, bool flag) const override;
    // Bits 12 and 13 of the label-object attributes are not offered for barcodes.
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x7F) != 0; }
    bool LoadUserInformation(bool) override { return false; }

    // ---- barcode interface ----
    void SetProperties(_BarcodeProperty property) override;
    void GetProperties(_BarcodeProperty& property) override;
    // Checks a text on a copy of the object: true when it would make a symbol.
    bool CheckData(const std::u16string& text) override;

    void InitObj();
    CBcdObj* Copy(const CBcdObj& other);
    bool IsAvailable() const { return true; }
    void GetNumStr();
    // The object's rectangle in printer dots.
    CRect GetRect() const;

    // ---- checks ----
    bool CheckData(unsigned protocol, const std::string& text, std::string& accepted, bool checkLength,
                   int startstopCode, int extra, bool extraFlag);
    bool CheckDataLength(unsigned protocol, int length, int extra) const;
    static bool CheckProtocol(unsigned) { return true; }
    static int MBCStoLangID(int codePage);
    void ClearQrcodeInfo(bool all);
    void ClearAzteccodeInfo(bool all) {
        if (all) aztecSymbolCount = 0;
    }

    // ---- data entry ----
    // Takes a data text with "[>" "<]" numbering marks into data or wideData
    // and the numbering areas.
    bool SetBcdData(const std::u16string& text);
    bool SetText2(const std::u16string& text) {
        const bool marks = SetBcdData(text);
        return SetInfo() && marks;
    }
    // The data text with its numbering marks.
    std::u16string GetBcdDataText() const;
    // Appends the numbering marks that stand before position i of data n
    // characters long; next and open carry the walk on to the next position,
    // and a last call with i = n closes an area that runs to the end.
    void AppendNumberingMarks(std::u16string& out, int i, int n, int& next, bool& open) const;
    // Pins the settings a record's protocol fixes (the ones it allows no choice of) in its linear block.
    static void SetProtocolFixedValue(_BarcodeProperty& property);
    // Whether the marker "[>" (start) or "<]" stands at pos of text.
    static bool CheckNumCode(const std::u16string& text, int pos, bool start);
    // Whether the width setting of the protocol is its smallest one.
    bool IsMinimum() const;
    // With a fixed length: false when the data (without marks) is longer than allowed.
    bool CheckDataLength2(const std::u16string& text) const;

    // ---- setup ----
    bool SetInfo();
    int SetBcdInfo(std::string text);
    int SetNewpostInfo(std::string text);
    int SetImbInfo(std::string text);
    bool SetQrcodeInfo(const std::u16string& text);
    bool SetDataMatrixInfo(std::string text);
    bool SetPdf417Info(std::string text);
    bool SetAztecCodeInfo(std::string text);
    bool SetMaxicodeInfo(std::string text);
    bool SetRssInfo(std::string text);
    bool SetGs1CompositeInfo(std::string text);
    static std::string RemoveKakko(const std::string& text);
    static std::string RemoveKakkoEndingFields(const std::string& text, const std::string& fnc1);
    static int GetCheckDegit(const tagBCDSTRCT* record);
    int ChangeMacroCode(std::string& text) const;

    // ---- resolution ----
    int GetBasePrinterResolution() const;
    int GetPrinterResolution(int direction, bool base) const;
    bool IsHighResolution() const;
    int GetDmWidthEx(int cellSize, int resolution) const;
    int GetDmHeightEx(int cellSize, int resolution) const;
    int GetQrWidthEx(int cellSize, int resolution) const;
    int GetQrHeightEx(int cellSize, int resolution) const;
    int GetAztecWidthEx(int cellSize, int resolution) const;
    int GetAztecHeightEx(int cellSize, int resolution) const;
    // The same extents for a total width or height in modules the caller gives.
    int GetQrWidth2Ex(int cellSize, int resolution, int modules) const;
    int GetQrHeight2Ex(int cellSize, int resolution, int modules) const;
    int GetAztecWidth2Ex(int cellSize, int resolution, int modules) const;
    int GetAztecHeight2Ex(int cellSize, int resolution, int modules) const;
    int GetPdfWidthEx(int moduleWidth, int resolution) const;
    int GetPdfHeightEx(int aspect, int resolution) const;

    // ---- two-dimensional data preparation ----
    // Copies text into out (room for 2 * size + 1 bytes) turning "[NUL]" into 0
    // and, for Aztec Code (789) and GS1 Composite (788), "[FNC1]" and 0x1B into
    // their escape pairs; returns the bytes written (a 0 byte follows them).
    static int ChangeNullCode(const std::string& text, std::string& out, unsigned protocol);
    // 1 single byte, 2 lead byte, 3 trail byte of a double-byte character.
    static int GetCodeType(const std::string& text, int index, int codePage);
    static int InterfaceCodePage();
    // The interface language keeps its 8-bit text in UTF-8.
    static bool InterfaceIsUtf8();
    // Bytes of the character that starts at `at` of 8-bit two-dimensional
    // data: a double-byte pair of `codePage`, a whole UTF-8 sequence when
    // `utf8`, else one byte.
    static size_t CharacterLength(const std::string& text, size_t at, int codePage, bool utf8);
    static bool CheckNullCode(const std::string& text, int position);
    static bool CheckNullCode(const std::u16string& text, int position);
    static bool CheckFnc1Code(const std::string& text, int position);
    static bool CheckFnc1Code(const std::u16string& text, int position);

    // ---- escaped notation ----
    static std::string ReplaceCtlCode(unsigned char byte);
    static std::string ChangeCtlCodePAF(const std::string& data);
    static std::string ChangeCtlCodePAFRev(const std::string& text);
    static std::string ChangeCtlCodePAF2D(const std::string& data);
    static std::string ChangeCtlCodePAFRev2D(const std::string& text);
    static std::u16string ChangeCtlCodePAF2D(const std::u16string& data);
    static std::u16string ChangeCtlCodePAFRev2D(const std::u16string& text);
    int W2ANumTbl(const std::u16string& text, int codePage, _BCDNUMBERINGTBL* out) const;
    int A2WNumTbl(const std::string& text, int codePage, _BCDNUMBERINGTBL* out) const;

    // ---- numbering ----
    int ExecNumbering(int position, int direction);

    // ---- drawing ----
    double GetResolutionAspect(int direction, NxCanvas* canvas) const;
    // True when Draw has put the canvas in printer dots for this object: the draw
    // mode is on or the canvas prints, and the printer is within the width tables.
    bool IsRealDrawing(NxCanvas* canvas) const;
    // True when this object's printer is finer than the width tables reach.
    bool IsBeyondWidthTables(NxCanvas* canvas) const;
    void DrawBack(NxCanvas* canvas, CRect rect);
    void DrawBcdObj(NxCanvas* canvas, DrawFlag flags, CRect& rect, int multiplier, double xScale,
                    double yScale);
    void DrawBcdChar(NxCanvas* canvas, CRect& rect, DrawFlag flags, int multiplier, double xScale,
                     double yScale);
    static void DrawText(NxCanvas* canvas, CRect* rect, std::u16string text, double xScale, double yScale);
    bool GetBcdFont(NxFont& font, int height, bool rotate, int width) const;
    tagBCDSTRCT* RemoveCtlcodeUnderchar();
    void DrawQrcodeObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale);
    void DrawDataMatrixObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale);
    void DrawAztecCodeObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale);
    void DrawPdf417Obj(NxCanvas* canvas, CRect& rect, double xScale, double yScale);
    void DrawMaxicode(NxCanvas* canvas, CRect& rect, int resolution);
    static void DrawHexagon(NxCanvas* canvas, int x, int y, int resolution, bool vertical);
    void DrawRss(const CBcdRssData& set, NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale,
                 double yScale);
    void DrawBcdCharRss(const CBcdRssData& set, NxCanvas* canvas, CRect& rect, DrawFlag flags,
                        const std::u16string& text, double xScale, double yScale, int moduleWidth);
    void DrawGs1Composite(NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale, double yScale);
    void DrawNewpostObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale);
    void DrawImbObj(NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale, double yScale);
    int GetPdfCell(int symbol) const;
    int GetPdfRow(int symbol) const;
    int MtstPdfcell(int symbol, int column, int row) const;

    // ---- sizing ----
    int GetBarWidth2Ex(int barWidth, int resolution);
    // The linear extent in dots of a pattern width and multiplier already chosen.
    int GetBarWidth2(int patternWidth, int multiplier, double scale) const;
    // The linear extent in units of a bar width in the draw mode, storing its pattern variant.
    int LinearExtent(int barWidth);
    int GetRssWidthEx(int barWidth) const;
    int GetGs1CompositeWidthEx(int barWidth) const;
    // The cell size and extents of the protocol's matrix symbol (QR Code, Data Matrix, Aztec Code).
    int32_t& CellSize();
    int SymbolWidthEx(int cell, int resolution) const;
    int SymbolHeightEx(int cell, int resolution) const;
    // Right and bottom of a rectangle placed at its left and top, fitted to the symbol.
    void PlaceFitted(CRect& next, CSize fit);
    // Stores a DataBar or composite bar width and gives the symbol's size for a height asked.
    CSize DataBarSize(int barWidth, int height);
    CSize SetSize(int width, int height);
    // keepVersion: the QR version or Aztec symbol size stays as it is, only
    // re-encoded (a rectangle of the object's own size, which is no drag).
    CSize SetSize2(int width, int height, int handle, bool keepVersion = false);
    bool CheckQrInfo();
    bool CheckAztecInfo();

    // ---- export ----
    std::u16string CreateExportString(bool header) const;
    static std::string CreateMin(const std::string& text);
    static std::string CreateMax(const std::string& text);
    static std::u16string CreateMin(const std::u16string& text);
    static std::u16string CreateMax(const std::u16string& text);

    int PatternKind() const { return barPattern ? barPattern->nProtocol : 0; }
    bool ModuleAt(int symbol, int row, int column) const {
        return symbolMatrices.ModuleAt(symbol, row, column);
    }
    unsigned Protocol() const { return unsigned(barcodeData.protocol); }
    bool IsWideProtocol() const { return Protocol() == kProtoQrcode || Protocol() == kProtoMicroQr; }

    // The one barcode panel, a CBcdPanel; the document model's panel list owns
    // it and clears this pointer when it deletes it.
    static CNxPanel* m_pBcdPanel;
    static const char* const strProtocolTable;
    static const std::string e_strNul;
    static const std::string e_strFnc1;
    static constexpr int kMaxNumberingAreas = 250;
    static constexpr int kMaxSymbols = 16;

    _BCDNUMBERINGSTRING numberingString;
    // The numbered runs of the data, 2 KB of table: made on first use, so a
    // label of barcodes without numbering keeps none. Without the table every
    // area reads as unset.
    class NumberingAreas {
    public:
        _BCDNUMBERINGTBL& operator[](int k) { return m_table.Made()[k]; }
        const _BCDNUMBERINGTBL& operator[](int k) const { return data()[k]; }
        _BCDNUMBERINGTBL* data() { return m_table.Made(); }
        const _BCDNUMBERINGTBL* data() const { return m_table.Get() ? m_table.Get() : Unset(); }
        // Every area unset again.
        void Clear() { m_table.Reset(); }
        // Area k unset again, when any is set.
        void Clear(int k) {
            if (m_table.Get()) m_table.Made()[k] = _BCDNUMBERINGTBL{};
        }

    private:
        static const _BCDNUMBERINGTBL* Unset() {
            static const _BCDNUMBERINGTBL unset[kMaxNumberingAreas];
            return unset;
        }
        LazyTable<_BCDNUMBERINGTBL, kMaxNumberingAreas> m_table;
    };
    NumberingAreas numberingAreas;
    int32_t numberingAreaCount = 0;
    std::u16string wideData;
    std::string data;
    // The last numbering step: the data it found and the data it left. A
    // series steps each label on and back again, and counting down is not
    // the inverse of counting up (a space grown into a digit counts down to
    // a zero): a step undoing the last one puts back what that one found,
    // while the data is what it left. Not stored.
    struct NumberingStep {
        int32_t steps = 0;
        std::string data, dataAfter;
        std::u16string wideData, wideDataAfter;
    };
    std::optional<NumberingStep> lastNumbering;
    // The database data the object was merged from; carried over by Copy.
    std::string dbData;
    std::string GetDBData() const { return dbData; }
    CBcdData barcodeData;
    std::unique_ptr<tagBCDSTRCT> barPattern;
    std::vector<uint32_t> patternLengths;
    std::unique_ptr<uint8_t[]> postalBars;
    int32_t postalBarCount = 0;
    std::unique_ptr<int16_t, FreeDeleter> imbBars;
    CBcdRssData databarData;
    CBcdPdf417Data pdf417Data;
    int32_t pdf417Width = 0;
    int32_t pdf417Rows = 0;
    CBcdMaxicodeData maxiCodeData;
    CBcdQrcodeData qrcodeData;
    int32_t symbolCount = 0;
    struct SymbolRange {
        int32_t version = 0;
        int32_t length = 0;
    } symbolRanges[kMaxSymbols];
    int32_t matrixWidth = 0;
    int32_t matrixHeight = 0;
    int32_t symbolSides[kMaxSymbols] = {};
    // The module rows of each symbol, 64 KB: made only once a kind that
    // draws from them is encoded, so a label of linear barcodes keeps none.
    class SymbolMatrices {
    public:
        using Symbol = uint8_t[177][23];
        Symbol& operator[](int symbol) { return m_table.Made()[symbol]; }
        bool ModuleAt(int symbol, int row, int column) const {
            const Symbol* symbols = m_table.Get();
            return symbols && ((symbols[symbol][row][column / 8] >> (column % 8)) & 1);
        }

    private:
        LazyTable<Symbol, kMaxSymbols> m_table;
    };
    SymbolMatrices symbolMatrices;
    std::vector<BcdPdf417Symbol> pdf417Symbols;
    CBcdDataMatrixData dataMatrixData;
    int32_t dmSymbolColumns[kMaxSymbols] = {};
    int32_t dmSymbolRows[kMaxSymbols] = {};
    CBcdAztecCodeData aztecCodeData;
    int32_t aztecSymbolCount = 0;
    int32_t aztecWidth = 0;
    int32_t aztecHeight = 0;
    int32_t aztecSide = 0;
    std::unique_ptr<int16_t[]> aztecModules;
    CBcdGs1CompositeData gs1CompositeData;

private:
    // Set while the position properties place the rectangle as typed.
    bool typedPlacement = false;
    // Sizes the rectangle from its left and top, exchanging width and height
    // at 90 and 270 degrees.
    void SetExtent(int width, int height);
    bool IsRotated() const { return m_nAngle == 90 || m_nAngle == 270; }
    // The available length for an automatic joint: the printable width
    // (portrait) or height (landscape) of the sheet.
    int AvailableLength() const;
    void RemoveSeparators(std::string& bytes, size_t start, bool enabled, int kind,
                          const std::u16string& user, unsigned protocol) const;
};

}  // namespace ngxcore
