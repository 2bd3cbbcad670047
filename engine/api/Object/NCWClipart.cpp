#include "NCWClipart.h"

#include "RefusalMessage.h"

#include <algorithm>

NCWClipart::NCWClipart(std::shared_ptr<IClipartObjIOS> iClipartObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iClipartObj, std::move(iNgx)), iClipartObj_(std::move(iClipartObj)) {
    if (iClipartObj_) iClipartObj_->getProperty(clipartProperty_);
}

void NCWClipart::setCategory(const std::string& name) {
    if (!iClipartObj_ || name == clipartProperty_.categoryName) return;
    clipartProperty_.index = 0;
    clipartProperty_.categoryName = name;
    iClipartObj_->setProperty(clipartProperty_);
    updateProperties();
}

void NCWClipart::setIndex(int64_t index) {
    if (index < 0 || !iClipartObj_) {
        ReportRefusal("Index did NOT update because of invalid value");
        return;
    }
    clipartProperty_.index = index;
    iClipartObj_->setProperty(clipartProperty_);
    updateProperties();
}

std::vector<std::string> NCWClipart::categoryList() {
    return iClipartObj_ ? iClipartObj_->getCategoryList() : std::vector<std::string>{};
}

std::optional<int64_t> NCWClipart::maxIndex(const std::string& category) {
    const std::vector<std::string> list = categoryList();
    if (std::find(list.begin(), list.end(), category) == list.end()) return std::nullopt;
    return iClipartObj_->getMaxIndex(category);
}

void NCWClipart::updateProperties() {
    NCWObject::updateProperties();
    if (iClipartObj_) iClipartObj_->getProperty(clipartProperty_);
}

std::optional<NCWRasterImage> NCWClipart::getImage(const DSize& size, const NCWPreviewColor& color) {
    if (!iClipartObj_) return std::nullopt;
    return DrawPreview(size, color, 720, [&](NCWCanvas& canvas) {
        const double m = imageMargin;
        canvas.iNxCanvas()->invalidateRect(DRect(m, m, size.width - 2 * m, size.height - 2 * m));
        iClipartObj_->drawPart(*canvas.iNxCanvas(), DRect(0, 0, size.width, size.height),
                               clipartProperty_.categoryName, clipartProperty_.index);
    });
}
