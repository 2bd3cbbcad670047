#pragma once
// The wrapper of a clip-art object, its catalogue's categories and the
// service that draws one catalogue item into a rectangle.
#include "ClipArtPropertyIOS.h"
#include "INxObjIOS.h"

#include <vector>

namespace ngxcore {
class IClipartObj;
}

class IClipartObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IClipartObj* getClipartObj() const { return pClipartObj; }

    void getProperty(ClipArtPropertyIOS& property);
    void setProperty(const ClipArtPropertyIOS& property);
    std::vector<std::string> getCategoryList();
    int64_t getMaxIndex(const std::string& categoryName);
    void drawPart(INxCanvasIOS& canvas, const DRect& rect, const std::string& categoryName, int64_t index);

private:
    ngxcore::IClipartObj* pClipartObj = nullptr;
};
