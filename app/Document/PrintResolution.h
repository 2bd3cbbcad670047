#pragma once
// The three print qualities of a model, taken from the shape of its resolution
// entries: wider than high is low, square is normal, higher than wide is high.
#include "DGeometry.h"

#include <optional>

class NCWNgx;

class PrintResolution {
public:
    enum Case : int { Low, Normal, High };
    constexpr PrintResolution(Case c) : case_(c) {}
    // The case that matches the page's current resolution (Normal when none does).
    explicit PrintResolution(NCWNgx& ngx);

    constexpr Case value() const { return case_; }
    size_t hashValue() const { return static_cast<size_t>(case_); }
    friend constexpr bool operator==(PrintResolution a, PrintResolution b) { return a.case_ == b.case_; }

    // This case's resolution for the document's model, or none.
    std::optional<DSize> value(NCWNgx& ngx) const;

private:
    struct Choices {
        std::optional<DSize> low, normal, high;
    };
    static Choices resolutionList(NCWNgx& ngx);
    Case case_;
};
