#pragma once
// The common base of the picture and clip-art objects: the name of the
// image's source, its alignment inside text, and rotation of the position in
// quarter turns about its centre.
#include <cstdint>
#include <string>

#include "objects/NxObj.h"

namespace ngxcore {

class CImageObj : public CNxObj {
public:
    static const char* const m_alignTable;

    CImageObj() = default;
    explicit CImageObj(const CRect& rect) : CNxObj(rect) {}
    ~CImageObj() override = default;

    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool Rotate(int32_t angle) override;
    bool IsAtrEnable(uint64_t) override { return false; }

    // Reads or writes the two image attributes on the style element the
    // derived class hands in; the common object part is the caller's.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;

    // Maps r from the frame `from` onto the frame `to`, rounding half away
    // from the frame's corner; an empty `from` comes back unchanged.
    static CRect ResizeTogetherSameRatio(const CRect& from, const CRect& to, const CRect& r);

    int32_t m_alignInText = 1;
    std::u16string m_originalName;

protected:
    // True for the picture object, whose source name is a path.
    virtual bool IsPictureName() const { return false; }
};

}  // namespace ngxcore
