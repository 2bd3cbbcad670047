#pragma once
// The page kind of this system: one page image, already laid out for printing,
// so neither the print nor the preview consults the settings.
#include <memory>

#include "SDKInterface/QSIPrintableCore.h"
#include "agent/ZDImage.h"

namespace qsm {

class PrintableImage {
public:
    virtual std::shared_ptr<zd::Image> printableImage(const qsi::PrintSettings& settings) const = 0;

protected:
    ~PrintableImage() = default;
};

class PrintPage : public qsi::Page, public PrintableImage {
public:
    explicit PrintPage(std::shared_ptr<zd::Image> image) : image_(std::move(image)) {}
    void preview(const qsi::PrintSettings&, PreviewHandler& handler) const override {
        if (handler) handler(image_, Success);
    }
    std::shared_ptr<zd::Image> printableImage(const qsi::PrintSettings&) const override { return image_; }

private:
    const std::shared_ptr<zd::Image> image_;
};

}  // namespace qsm
