#include "NCWFrame.h"

#include <cmath>

NCWFrame::NCWFrame(std::shared_ptr<IFrameObjIOS> iFrameObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iFrameObj, std::move(iNgx)), iFrameObj_(std::move(iFrameObj)) {
    if (iFrameObj_) iFrameObj_->getProperty(frameProperty_);
}

void NCWFrame::write() {
    if (iFrameObj_) iFrameObj_->setProperty(frameProperty_);
}

void NCWFrame::setCategory(NCWFrameCategory category) {
    frameProperty_.nCategory = category.rawValue();
    write();
}

void NCWFrame::setStyle(int64_t style) {
    frameProperty_.nStyle = style;
    write();
}

void NCWFrame::setStretchCenterOnly(bool on) {
    frameProperty_.bStretchCenterOnly = on;
    write();
}

void NCWFrame::updateProperties() {
    NCWObject::updateProperties();
    if (iFrameObj_) iFrameObj_->getProperty(frameProperty_);
}

std::optional<NCWRasterImage> NCWFrame::getImage(const DSize& size, const NCWPreviewColor& color) {
    if (!iFrameObj_) return std::nullopt;
    const double m = imageMargin, s = imageScale;
    const int64_t viewport = static_cast<int64_t>(std::trunc(720 / s));
    return DrawPreview(size, color, viewport, [&](NCWCanvas& canvas) {
        const DRect rect(m * s, m * s, s * (size.width - 2 * m), s * (size.height - 2 * m));
        canvas.iNxCanvas()->invalidateRect(rect);
        iFrameObj_->drawPart(*canvas.iNxCanvas(), rect, frameProperty_.nCategory, frameProperty_.nStyle);
    });
}
