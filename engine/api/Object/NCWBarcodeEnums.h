#pragma once
// The enumerations of a barcode's common settings. Raw values are the
// engine's codes; a raw value that is no case gives nothing.
#include "Enumerable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Narrow-bar width in tenths of a point; the raw values are not ascending.
class NCWBarcodeWidth : public EnumerableCase<NCWBarcodeWidth, 4> {
public:
    enum Case : int { Small, Medium, Large, Default };
    constexpr NCWBarcodeWidth(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    int64_t rawValue() const { return kRaw[position()]; }
    static std::optional<NCWBarcodeWidth> init(int64_t raw) { return CaseByRaw<NCWBarcodeWidth>(raw, kRaw); }

private:
    static constexpr int64_t kRaw[] = {6, 8, 16, 12};
};

// Narrow to wide bar: 1:3, 1:2.5, 1:2. Not enumerable.
class NCWBarcodeRatio {
public:
    enum Case : int { Ratio3, Ratio2_5, Ratio2 };
    constexpr NCWBarcodeRatio(Case c) : case_(c) {}
    constexpr Case value() const { return case_; }
    constexpr int64_t rawValue() const { return case_; }
    size_t hashValue() const { return static_cast<size_t>(case_); }
    static std::optional<NCWBarcodeRatio> init(int64_t raw) {
        if (raw < 0 || raw > 2) return std::nullopt;
        return NCWBarcodeRatio(static_cast<Case>(raw));
    }
    friend constexpr bool operator==(NCWBarcodeRatio a, NCWBarcodeRatio b) { return a.case_ == b.case_; }

private:
    Case case_;
};

// Codabar start and stop characters.
class NCWStartStopCode : public EnumerableCase<NCWStartStopCode, 5> {
public:
    enum Case : int { Manual, A, B, C, D };
    constexpr NCWStartStopCode(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWStartStopCode> init(int64_t raw) { return atPosition(raw); }
};

// One separator kind, one bit each; a combination of bits is no case.
class NCWSeparateCharacters : public EnumerableCase<NCWSeparateCharacters, 6> {
public:
    enum Case : int { Comma, Period, Space, Hyphen, CarriageReturn, Manual };
    constexpr NCWSeparateCharacters(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return int64_t(1) << position(); }
    static std::optional<NCWSeparateCharacters> init(int64_t raw) {
        for (int at = 0; at < kCaseCount; ++at)
            if (raw == (int64_t(1) << at)) return NCWSeparateCharacters(static_cast<Case>(at));
        return std::nullopt;
    }
    // The user's own separators stand elsewhere, so Manual has none here.
    std::string getString() const {
        static const char* const kText[] = {",", ".", " ", "-", "\n", ""};
        return kText[position()];
    }
};

// Alignment of the human-readable characters under the bars.
class NCWBarcodeCharacterAlign : public EnumerableCase<NCWBarcodeCharacterAlign, 4> {
public:
    enum Case : int { Center, Left, Right, Justify };
    constexpr NCWBarcodeCharacterAlign(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<NCWBarcodeCharacterAlign> init(int64_t raw) { return atPosition(raw); }
};

// Stored codes outside the enumerations read as the property's fallback.
inline NCWBarcodeWidth StoredWidth(int64_t raw, NCWBarcodeWidth::Case fallback) {
    auto w = NCWBarcodeWidth::init(raw);
    return w ? *w : NCWBarcodeWidth(fallback);
}
inline NCWBarcodeCharacterAlign StoredAlign(int64_t raw) {
    auto a = NCWBarcodeCharacterAlign::init(raw);
    return a ? *a : NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left);
}

// A set of separator kinds, in declaration order, and its bit form.
using NCWSeparateCharacterSet = std::vector<NCWSeparateCharacters>;
inline int64_t SeparatorBits(const NCWSeparateCharacterSet& kinds) {
    int64_t bits = 0;
    for (NCWSeparateCharacters k : kinds) bits |= k.rawValue();
    return bits;
}
// Bits outside the six kinds are ignored.
inline NCWSeparateCharacterSet SeparatorsFromBits(int64_t bits) {
    NCWSeparateCharacterSet kinds;
    for (NCWSeparateCharacters k : NCWSeparateCharacters::values())
        if (bits & k.rawValue()) kinds.push_back(k);
    return kinds;
}

// Cases at positions 0 .. N-1 with raw value position + offset; an unknown
// stored value reads as the fallback.
template <class Derived, int N, int Offset = 0>
class OffsetEnum : public EnumerableCase<Derived, N> {
public:
    constexpr int64_t rawValue() const { return this->position() + Offset; }
    static std::optional<Derived> init(int64_t raw) { return Derived::atPosition(raw - Offset); }
    template <class Case>
    static Derived stored(int64_t raw, Case fallback) {
        std::optional<Derived> e = init(raw);
        return e ? *e : Derived(fallback);
    }

protected:
    constexpr explicit OffsetEnum(int at) : EnumerableCase<Derived, N>(at) {}
};

class NCWQRCodeModel : public OffsetEnum<NCWQRCodeModel, 3> {
public:
    enum Case : int { Model1, Model2, MicroQRCode };
    constexpr NCWQRCodeModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWQRCodeECCLevel : public OffsetEnum<NCWQRCodeECCLevel, 4> {
public:
    enum Case : int { L, M, Q, H };
    constexpr NCWQRCodeECCLevel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

// Module size in steps of 0.4 point, from 0.8 point (raw 2).
class NCWCellSize : public OffsetEnum<NCWCellSize, 5, 2> {
public:
    enum Case : int { S, SM, M, ML, L };
    constexpr NCWCellSize(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWDataMatrixModel : public OffsetEnum<NCWDataMatrixModel, 2> {
public:
    enum Case : int { ECC200Square, ECC200Rectangular };
    constexpr NCWDataMatrixModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWDataMatrixMacro : public OffsetEnum<NCWDataMatrixMacro, 3> {
public:
    enum Case : int { MacroNone, Macro05, Macro06 };
    constexpr NCWDataMatrixMacro(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWPDF417Model : public OffsetEnum<NCWPDF417Model, 3> {
public:
    enum Case : int { Standard, Truncate, Micro };
    constexpr NCWPDF417Model(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

// Raw 0 lets the engine choose; raw n + 1 is level n.
class NCWPDF417ECCLevel : public OffsetEnum<NCWPDF417ECCLevel, 10> {
public:
    enum Case : int { Auto, Level0, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8 };
    constexpr NCWPDF417ECCLevel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    // Levels 0 to 8; every other number, -1 included, is Auto.
    static NCWPDF417ECCLevel initIntLevel(int64_t level) {
        if (level < 0 || level > 8) return NCWPDF417ECCLevel(Auto);
        return NCWPDF417ECCLevel(static_cast<Case>(level + 1));
    }
    constexpr int64_t getIntLevel() const { return position() == 0 ? 0 : position() - 1; }
};

class NCWAztecModel : public OffsetEnum<NCWAztecModel, 3> {
public:
    enum Case : int { FullRange, Compact, Auto };
    constexpr NCWAztecModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWMaxiCodeModel : public OffsetEnum<NCWMaxiCodeModel, 4> {
public:
    enum Case : int { model2, model3, model4, model5 };
    constexpr NCWMaxiCodeModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWDatabarModel : public OffsetEnum<NCWDatabarModel, 7> {
public:
    enum Case : int { Omnidirectional, Truncated, Stacked, StackedOmnidirectional, Limited, Expanded, ExpandedStacked };
    constexpr NCWDatabarModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

// Linear component with its composite part; only GS1-128 has CC-C.
class NCWGS1CompositeModel : public OffsetEnum<NCWGS1CompositeModel, 25> {
public:
    enum Case : int {
        GS1DatabarOmniCCA, GS1DatabarOmniCCB, GS1DatabarTruncatedCCA, GS1DatabarTruncatedCCB,
        GS1DatabarStackedCCA, GS1DatabarStackedCCB, GS1DatabarStackedOmniCCA, GS1DatabarStackedOmniCCB,
        GS1DatabarLimitedCCA, GS1DatabarLimitedCCB, GS1DatabarExpandedCCA, GS1DatabarExpandedCCB,
        GS1DatabarExpandedStackedCCA, GS1DatabarExpandedStackedCCB, EAN13CCA, EAN13CCB, EAN8CCA, EAN8CCB,
        UPCACCA, UPCACCB, UPCECCA, UPCECCB, GS1128CCA, GS1128CCB, GS1128CCC
    };
    constexpr NCWGS1CompositeModel(Case c) : OffsetEnum(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
