#pragma once
// Makes the page images of the page generator: over a file, or over a file the
// caller makes on first use; whole, or cut into the layout's bands.
#include <memory>
#include <string>
#include <vector>

#include "SDKInterface/QSIPrintableCore.h"
#include "agent/QSMIdentifierGenerator.h"
#include "agent/ZDImage.h"

namespace qsm {

class ImageGenerator {
public:
    static std::shared_ptr<zd::Image> generateWithPath(const std::string& path);
    static std::vector<std::shared_ptr<zd::Image>> generateWithPath(const std::string& path,
                                                                    const qsi::LayoutPageSettings& settings);
    static std::shared_ptr<zd::Image> generateWithCreateAndDeleteImageFileHandler(
        const zd::LazyImageMac::CreateHandler& create, const zd::LazyImageMac::DeleteHandler& del);
    static std::vector<std::shared_ptr<zd::Image>> generateWithCreateAndDeleteImageFileHandler(
        const zd::LazyImageMac::CreateHandler& create, const zd::LazyImageMac::DeleteHandler& del,
        const qsi::LayoutPageSettings& settings);

    static IdentifierGenerator pagePathIdentifier_;
};

}  // namespace qsm
