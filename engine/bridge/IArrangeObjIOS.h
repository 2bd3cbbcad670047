#pragma once
// The wrapper of an arranged text: its arrangement and font records. Font
// attributes change through the whole font record only.
#include "ArrangePropertyIOS.h"
#include "FontPropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class IArrangeObj;
}

class IArrangeObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IArrangeObj* getArrangeObj() const { return pArrangeObj; }

    void getProperty(ArrangePropertyIOS& property);
    void setProperty(const ArrangePropertyIOS& property);
    void getFontProperty(FontPropertyIOS& property);
    void setFontProperty(const FontPropertyIOS& property);

private:
    ngxcore::IArrangeObj* pArrangeObj = nullptr;
};
