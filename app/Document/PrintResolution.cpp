/*
 * Turns the page's resolution into a case and a case back into a resolution, reading the current
 * printer's list afresh each time, so one case can give different sizes, or none, after a printer
 * change.
 */
#include "Document/PrintResolution.h"

#include "NCWNgx.h"

namespace {
bool same(const DSize& a, const DSize& b) { return a.width == b.width && a.height == b.height; }
}  // namespace

PrintResolution::Choices PrintResolution::resolutionList(NCWNgx& ngx) {
    Choices c;
    for (const DSize& r : ngx.getCurrentPrinterResolutionList()) {
        // The first entry of each shape wins: with 300x300 listed before 600x600, normal stays
        // 300x300.
        if (r.width > r.height && !c.low) c.low = r;
        if (r.width == r.height && !c.normal) c.normal = r;
        if (r.height > r.width && !c.high) c.high = r;
    }
    return c;
}

PrintResolution::PrintResolution(NCWNgx& ngx) : case_(Normal) {
    const DSize now = ngx.sheet().paper().resolution();
    const Choices c = resolutionList(ngx);
    // Only those first entries are compared, so a 600x600 page there falls through to Normal,
    // whose value() is 300x300.
    if (c.normal && same(*c.normal, now)) case_ = Normal;
    else if (c.low && same(*c.low, now)) case_ = Low;
    else if (c.high && same(*c.high, now)) case_ = High;
}

std::optional<DSize> PrintResolution::value(NCWNgx& ngx) const {
    const Choices c = resolutionList(ngx);
    switch (case_) {
        case Low: return c.low;
        case Normal: return c.normal;
        case High: return c.high;
    }
    return std::nullopt;
}
