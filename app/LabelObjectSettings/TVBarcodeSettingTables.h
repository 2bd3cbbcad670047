/*
 * Each class wraps one control position and converts it both ways: a constructor takes the engine
 * value for a refresh, init takes a position read from a control and may yield nothing, and the
 * engine accessor gives the value to write. Case order is control order, so the arrays indexed by
 * position have to follow any change to an enum. Only the width depends on more than its own
 * position, because the current printer decides whether its first step exists.
 */
#pragma once
// The barcode panel's control positions and the engine values behind them:
// the separator line above each row, the width slider's steps (the narrowest
// only on printers fine enough for it), the ratio segments, the cell-size
// items and the alignment segments.
#include "Object/NCWBarcodeEnums.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <optional>

class NGXDocument;

namespace TVBarcodeSetting {

class SeparatorUpperLines : public EnumerableCase<SeparatorUpperLines, 10> {
public:
    enum Case : int { EccLevel, Width, Ratio, HorizonSymbol, ColsRows, CellSize, QrVersion, ShowCharacters, AddBearerBar, Macro };
    constexpr SeparatorUpperLines(Case c) : EnumerableCase(c) {}
    QString rawValue() const { return QString::fromLatin1(kRaw[position()]); }
    static std::optional<SeparatorUpperLines> init(const QString& raw) {
        // The match is exact and case-sensitive; a name outside the list gives no value.
        for (int at = 0; at < kCaseCount; ++at)
            if (raw == QLatin1String(kRaw[at])) return SeparatorUpperLines(static_cast<Case>(at));
        return std::nullopt;
    }
    // Lines are found by their widget's objectName.
    QString storyboardIdentifier() const { return rawValue(); }

private:
    // One name per case, in enum order, since rawValue picks by position. The panel gives these
    // names to its line widgets and later searches for them, so both sides have to take them from
    // here.
    static constexpr const char* kRaw[] = {
        "BarcodePropertyEccLevelUpperLine",       "BarcodePropertyWidthUpperLine",
        "BarcodePropertyRatioUpperLine",          "BarcodePropertyNumberOfHorizontalSymbolUpperLine",
        "BarcodePropertyColsRowsUpperLine",       "BarcodePropertyCellSizeUpperLine",
        "BarcodePropertyQRCodeVersionUpperLine",  "BarcodePropertyShowCharactersUpperLine",
        "BarcodePropertyAddBearerBarUpperLine",   "BarcodePropertyMacroUpperLine"};
};

class BarcodeWidthTable : public EnumerableCase<BarcodeWidthTable, 4> {
public:
    enum Case : int { XS, S, M, L };
    constexpr BarcodeWidthTable(Case c) : EnumerableCase(c) {}
    explicit BarcodeWidthTable(NCWBarcodeWidth width) : EnumerableCase(fromEngine(width)) {}
    // Without the narrowest step the slider starts at S, so each tick stands one below its case:
    // tick 1 is M there, but S when XS is offered.
    static std::optional<BarcodeWidthTable> init(int64_t index, bool withXS) {
        if (index < 0 || index > 3) return std::nullopt;
        if (withXS) return BarcodeWidthTable(static_cast<Case>(index));
        return BarcodeWidthTable(index == 0 ? S : index == 1 ? M : L);
    }
    // Undoes init: M has position 2 and sits on tick 2 with XS, on tick 1 without. XS on a printer
    // that lacks it would give -1, so it is clamped to 0 and shares the tick of S.
    int getIndex(bool withXS) const { return withXS ? position() : std::max(position() - 1, 0); }
    QString getWidthName() const {
        static constexpr const char* kName[] = {"Minimum", "Small", "Medium", "Large"};
        return QCoreApplication::translate("Localizable", kName[position()]);
    }
    // The engine's names are shifted against the steps: S is the engine's Medium and M is its
    // Default. fromEngine holds the reverse mapping and must change with this table.
    NCWBarcodeWidth engineWidth() const {
        static constexpr NCWBarcodeWidth::Case kEngine[] = {NCWBarcodeWidth::Small, NCWBarcodeWidth::Medium,
                                                            NCWBarcodeWidth::Default, NCWBarcodeWidth::Large};
        return kEngine[position()];
    }
    // The current printer prints finer than 225 dpi.
    static bool isSupportingXS(NGXDocument* document);
    // Counts ticks, not the highest position: a slider that starts at 0 needs one less as its
    // maximum.
    static int numberOfWidthTicks(NGXDocument* document) { return isSupportingXS(document) ? 4 : 3; }

private:
    static constexpr Case fromEngine(NCWBarcodeWidth w) {
        switch (w.value()) {
        case NCWBarcodeWidth::Small: return XS;
        case NCWBarcodeWidth::Medium: return S;
        case NCWBarcodeWidth::Large: return L;
        // The engine's Default lands here, as does a value without a case of its own.
        default: return M;
        }
    }
};

// Segment order 2, 2.5, 3: the engine's order reversed.
class BarcodeRatioTable : public EnumerableCase<BarcodeRatioTable, 3> {
public:
    enum Case : int { Ratio2, Ratio2_5, Ratio3 };
    constexpr BarcodeRatioTable(Case c) : EnumerableCase(c) {}
    // Subtracting from 2 reverses the order: engine value 2 becomes position 0, Ratio2, and engine
    // value 0 becomes position 2, Ratio3. engineRatio undoes it with the same subtraction.
    explicit BarcodeRatioTable(NCWBarcodeRatio r) : EnumerableCase(static_cast<int>(2 - r.rawValue())) {}
    int rawValue() const { return position(); }
    static std::optional<BarcodeRatioTable> init(int64_t raw) { return atPosition(raw); }
    NCWBarcodeRatio engineRatio() const { return *NCWBarcodeRatio::init(2 - position()); }
};

class BarcodeCellSize : public EnumerableCase<BarcodeCellSize, 5> {
public:
    enum Case : int { S, SM, M, ML, L };
    constexpr BarcodeCellSize(Case c) : EnumerableCase(c) {}
    // The position is taken over unchanged, which works only while both enums list the same sizes
    // in the same order; getCellSize relies on it too.
    explicit BarcodeCellSize(NCWCellSize c) : EnumerableCase(c.position()) {}
    int rawValue() const { return position(); }
    static std::optional<BarcodeCellSize> init(int64_t raw) { return atPosition(raw); }
    NCWCellSize getCellSize() const { return *NCWCellSize::atPosition(position()); }
};

// Left first, though the engine's first value is Center.
class BarcodeCharacterAlign : public EnumerableCase<BarcodeCharacterAlign, 4> {
public:
    enum Case : int { Left, Center, Right, Justify };
    constexpr BarcodeCharacterAlign(Case c) : EnumerableCase(c) {}
    explicit BarcodeCharacterAlign(NCWBarcodeCharacterAlign a) : EnumerableCase(fromEngine(a)) {}
    int rawValue() const { return position(); }
    static std::optional<BarcodeCharacterAlign> init(int64_t raw) { return atPosition(raw); }
    // The array follows the segment order, so the result does not depend on how the engine numbers
    // its values.
    NCWBarcodeCharacterAlign engineAlign() const {
        static constexpr NCWBarcodeCharacterAlign::Case kEngine[] = {
            NCWBarcodeCharacterAlign::Left, NCWBarcodeCharacterAlign::Center, NCWBarcodeCharacterAlign::Right,
            NCWBarcodeCharacterAlign::Justify};
        return kEngine[position()];
    }

private:
    static constexpr int fromEngine(NCWBarcodeCharacterAlign a) {
        switch (a.value()) {
        case NCWBarcodeCharacterAlign::Left: return Left;
        case NCWBarcodeCharacterAlign::Right: return Right;
        case NCWBarcodeCharacterAlign::Justify: return Justify;
        // Center is reached by default, so an alignment without a case here also shows as centred.
        default: return Center;
        }
    }
};

}  // namespace TVBarcodeSetting
