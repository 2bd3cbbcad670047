#pragma once
// The nine line widths the line-and-fill panel offers. The engine counts a
// line's width in quarter points; the popup lists the widths in this order.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class LineWidth {
public:
    enum Case : int { W025, W050, W075, W100, W150, W225, W300, W450, W600 };
    constexpr LineWidth(Case c) : case_(c) {}

    static constexpr std::array<LineWidth, 9> lineWidthList() {
        return {W025, W050, W075, W100, W150, W225, W300, W450, W600};
    }
    // A popup index outside the list is no width.
    static std::optional<LineWidth> init(int rawValue) {
        if (rawValue < 0 || rawValue >= int(lineWidthList().size())) return std::nullopt;
        return LineWidth(static_cast<Case>(rawValue));
    }
    // Widths of other programs or older labels show as the default 0.75 pt.
    static constexpr LineWidth toEnum(int64_t engineWidth) {
        for (LineWidth w : lineWidthList())
            if (w.toInt() == engineWidth) return w;
        return W075;
    }

    constexpr int rawValue() const { return case_; }
    constexpr int64_t toInt() const {
        constexpr int64_t kQuarterPoints[] = {1, 2, 3, 4, 6, 9, 12, 18, 24};
        return kQuarterPoints[case_];
    }
    QString toString() const {
        static const char* const kTitles[] = {"0.25 pt", "0.50 pt", "0.75 pt", "1.00 pt", "1.50 pt",
                                              "2.25 pt", "3.00 pt", "4.50 pt", "6.00 pt"};
        return QString::fromLatin1(kTitles[case_]);
    }
    constexpr bool operator==(const LineWidth&) const = default;

private:
    Case case_;
};
