#include "agent/QSMImageGenerator.h"

namespace qsm {

IdentifierGenerator ImageGenerator::pagePathIdentifier_;

namespace {
std::vector<std::shared_ptr<zd::Image>> bands(const std::shared_ptr<zd::ImageData>& data, std::int32_t count) {
    std::vector<std::shared_ptr<zd::Image>> r;
    for (std::int32_t i = 0; i < count; ++i)
        r.push_back(std::make_shared<zd::Image>(data, std::make_shared<zd::ImageSegmentation>(zd::ImageSegmentation{i, count})));
    return r;
}
}  // namespace

std::shared_ptr<zd::Image> ImageGenerator::generateWithPath(const std::string& path) {
    return std::make_shared<zd::Image>(std::make_shared<zd::ImageMac>(path));
}

std::vector<std::shared_ptr<zd::Image>> ImageGenerator::generateWithPath(const std::string& path,
                                                                         const qsi::LayoutPageSettings& settings) {
    return bands(std::make_shared<zd::ImageMac>(path), settings.getSegmentationCount());
}

std::shared_ptr<zd::Image> ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
    const zd::LazyImageMac::CreateHandler& create, const zd::LazyImageMac::DeleteHandler& del) {
    return std::make_shared<zd::Image>(std::make_shared<zd::LazyImageMac>(create, del, pagePathIdentifier_.get()));
}

std::vector<std::shared_ptr<zd::Image>> ImageGenerator::generateWithCreateAndDeleteImageFileHandler(
    const zd::LazyImageMac::CreateHandler& create, const zd::LazyImageMac::DeleteHandler& del,
    const qsi::LayoutPageSettings& settings) {
    return bands(std::make_shared<zd::LazyImageMac>(create, del, pagePathIdentifier_.get()),
                 settings.getSegmentationCount());
}

}  // namespace qsm
