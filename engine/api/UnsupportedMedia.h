#pragma once
// HV media ids that have no case of their own; only NCWMedia looks them up,
// to read a stored medium as the one it stands in for.
#include "Enumerable.h"
#include "NCWMedia.h"

class UnsupportedMedia : public EnumerableCase<UnsupportedMedia, 4> {
public:
    enum Case : int { HV_DT_102mm_51mm, HV_DT_102mm_152mm, HV_DT_90mm, HV_DT_102mm };
    constexpr UnsupportedMedia(Case c) : EnumerableCase(c) {}

    int64_t mediaID() const {
        static constexpr int64_t kIds[kCaseCount] = {467, 468, 465, 466};
        return kIds[position()];
    }
    std::optional<NCWMedia> supportedMedia() const {
        switch (value()) {
            case HV_DT_102mm_152mm: return NCWMedia(NCWMedia::HV_102mm_152mm);
            case HV_DT_102mm: return NCWMedia(NCWMedia::HV_102mm);
            default: return std::nullopt;
        }
    }
    constexpr Case value() const { return static_cast<Case>(position()); }
};
