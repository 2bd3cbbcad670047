#include "INgxIOS.h"

#include "BridgeConversions.h"
#include "CurrentLanguage.h"
#include "INxCanvasIOS.h"
#include "document/NgxCore.h"

using namespace bridge;
using ngxcore::Low32;

INgxIOS::~INgxIOS() {
    INxObjIOS::documentEnding(ngx_.get());
}

void INgxIOS::initialize(const std::string& modelName, int64_t printerId) {
    std::unique_ptr<ngxcore::INgx> fresh =
        ngxcore::CreateNgx(ToEngineUnits(modelName), static_cast<uint32_t>(printerId));
    INxObjIOS::documentEnding(ngx_.get());
    ngx_ = std::move(fresh);
}

std::string INgxIOS::currentLanguage() { return CurrentLanguageTag(); }

bool INgxIOS::loadNgx(const std::string& path) { return loadNgx(path, 0); }

bool INgxIOS::loadNgx(const std::string& path, int64_t loadType) {
    if (!ngx_) return false;
    const auto op = loadType == 1   ? ngxcore::INgx::SerializeKeepPrinter
                    : loadType == 2 ? ngxcore::INgx::SerializeKeepColors
                                    : ngxcore::INgx::SerializePlain;
    return ngx_->loadNgx(ToEngineBytes(path), op);
}

bool INgxIOS::saveNgx(const std::string& path) { return ngx_ && ngx_->saveNgx(ToEngineBytes(path)); }

void INgxIOS::close() {
    if (ngx_) ngx_->close();
}

bool INgxIOS::isChangeToInstalledFont() { return ngx_ && ngx_->IsChangeToInstalledFont(); }

std::vector<std::string> INgxIOS::getUnshownPictures() {
    return ngx_ ? FromEngineStrings(ngx_->GetUnshownPictures()) : std::vector<std::string>{};
}

void INgxIOS::setModifiedFlag() {
    if (ngx_) ngx_->SetModifiedFlag(true);
}

void INgxIOS::draw(INxCanvasIOS& canvas, const DRect& update, int64_t drawFlags) {
    if (!ngx_ || !canvas.GetCanvas()) return;
    const ngxcore::tagRECT r = CGRectToCPPRect(update);
    ngx_->Draw(canvas.GetCanvas(), &r, static_cast<uint32_t>(drawFlags));
}

void INgxIOS::drawPart(INxObjIOS& object, INxCanvasIOS& canvas, const DRect& rect) {
    if (!ngx_ || !canvas.GetCanvas() || !object.getObject()) return;
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    ngx_->DrawSample(canvas.GetCanvas(), object.getObject(), &r);
}

std::optional<NCWRasterImage> INgxIOS::getPrintingImage(int64_t region) {
    if (!ngx_) return std::nullopt;
    const int32_t engineRegion = region == 0 ? 0 : region == 1 ? 1 : 2;
    NCWRasterImage image;
    if (!ngx_->getPrintingRows(static_cast<ngxcore::PrintingImageRegion>(engineRegion), image.width,
                               image.height, image.data))
        return std::nullopt;
    image.stride = image.width * 4;
    return image;
}

std::optional<NCWRasterImage> INgxIOS::getPrintingImageAsDrawn(int64_t region) {
    if (!ngx_) return std::nullopt;
    const int32_t engineRegion = region == 0 ? 0 : region == 1 ? 1 : 2;
    NCWRasterImage image;
    bool grey = false;
    if (!ngx_->getPrintingRowsAsDrawn(static_cast<ngxcore::PrintingImageRegion>(engineRegion), image.width,
                                      image.height, grey, image.data))
        return std::nullopt;
    image.format = grey ? NCWRasterImage::Format::grey8 : NCWRasterImage::Format::argb32Premultiplied;
    image.stride = grey ? (image.width + 3) / 4 * 4 : image.width * 4;
    return image;
}
