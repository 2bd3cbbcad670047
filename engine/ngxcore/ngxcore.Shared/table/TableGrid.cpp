/*
 * Tells whether a boundary array can serve a grid of a given line count; equal neighbours pass, a
 * count below one fails.
 */
#include "table/TableGrid.h"

#include <string>

#include "package/NgxCtrl.h"

namespace ngxcore {

bool CTableGrid::IsConsistent(int64_t count) const {
    if (count < 1 || int64_t(size()) != count + 1 || front() != 0) return false;
    for (size_t i = 1; i < size(); ++i)
        if ((*this)[i] < (*this)[i - 1]) return false;
    return true;
}

}  // namespace ngxcore
