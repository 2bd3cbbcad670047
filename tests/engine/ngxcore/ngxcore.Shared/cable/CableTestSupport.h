#pragma once
// Cable labels of a started engine's document, set up as the document's
// insert command does: the rectangle, the document, then the type's layout.
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "../text/TextTestSupport.h"
#include "cable/CableObj.h"
#include "shapes/PolyObj.h"

namespace ngxcore {

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << " x " << s.cy; }

}  // namespace ngxcore

namespace ngxcore::cable_test {

inline std::vector<int32_t> Values(const CTableGrid& g) { return std::vector<int32_t>(g.begin(), g.end()); }

class CableTest : public text_test::TextTest {
protected:
    // A new label of the type in rect; adjust changes the records before the layout.
    std::unique_ptr<CCableObj> Make(uint32_t type, const CRect& rect,
                                    const std::function<void(CCableRecords&)>& adjust = {}) {
        auto label = std::make_unique<CCableObj>(rect);
        label->m_LabelType = type;
        if (adjust) adjust(label->m_Records);
        label->SetRoot(doc.get());
        label->InitCable();
        return label;
    }
    static CTextObj* TextAt(CCableObj& label, int x, int y) {
        CTableCell* cell = label.GetCell(CPoint(x, y), false);
        return cell ? cell->GetTextObj() : nullptr;
    }
    static std::u16string TextOf(CCableObj& label, int x, int y) {
        CTextObj* t = TextAt(label, x, y);
        return t ? t->m_strText : u"(none)";
    }
};

}  // namespace ngxcore::cable_test
