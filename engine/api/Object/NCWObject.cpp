#include "NCWObject.h"

#include <cmath>
#include <optional>

namespace {

// Offsets reach the engine as whole numbers; one that cannot be held is no move.
std::optional<int64_t> WholeOffset(double d) {
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return std::nullopt;
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

NCWObject::NCWObject(std::shared_ptr<INxObjIOS> iNxObj, std::shared_ptr<INgxIOS> iNgx)
    : iNgx_(std::move(iNgx)), iNxObj_(std::move(iNxObj)) {
    if (iNxObj_) {
        iNxObj_->getPosProperty(posProperty_);
        iNxObj_->getDrawProperty(drawProperty_);
        iNxObj_->getColorProperty(colorProperty_);
        iNxObj_->getExtraProperty(extraProperty_);
        iNxObj_->getDatabaseProperty(databaseProperty_);
    }
}

void NCWObject::updatePosition() {
    if (iNxObj_) iNxObj_->getPosProperty(posProperty_);
}

void NCWObject::updateProperties() {
    if (!iNxObj_) return;
    iNxObj_->getPosProperty(posProperty_);
    if (iNgx_) iNgx_->setModifiedFlag();
    iNxObj_->getDrawProperty(drawProperty_);
    iNxObj_->getColorProperty(colorProperty_);
    iNxObj_->getExtraProperty(extraProperty_);
    iNxObj_->getDatabaseProperty(databaseProperty_);
}

void NCWObject::moveByDistance(const DPoint& distance) {
    auto dx = WholeOffset(distance.x), dy = WholeOffset(distance.y);
    if (!iNxObj_ || !dx || !dy) return;
    iNxObj_->MoveTo(*dx, *dy);
    updatePosition();
    if (iNgx_) iNgx_->setModifiedFlag();
}

void NCWObject::setPosition(const DPoint& point) {
    moveByDistance({point.x - posProperty_.rcPos.origin.x, point.y - posProperty_.rcPos.origin.y});
    updateProperties();
}

DRect NCWObject::objRect() {
    updatePosition();
    return posProperty_.rcPos;
}

void NCWObject::setObjRect(const DRect& rect) {
    if (!iNxObj_) return;
    posProperty_.rcPos = rect;
    iNxObj_->MoveTo(rect);
    updateProperties();
}
