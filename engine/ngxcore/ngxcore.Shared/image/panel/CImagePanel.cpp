#include "image/panel/CImagePanel.h"

#include "package/NxArchive.h"

namespace ngxcore {

void CImagePanel::Serialize(NxArchive& ar) {
    CNxPanel::Serialize(ar);
    // Nothing of its own is stored in either direction.
    (void)ar.IsStoring();
}

CImagePanel* CImagePanel::Copy(CImagePanel* other) {
    if (other && other != this) CNxPanel::Copy(other);
    return this;
}

}  // namespace ngxcore
