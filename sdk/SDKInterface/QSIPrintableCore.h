#pragma once
// The cores of what a print job prints: a printable is an ordered list of
// pages, a page one image, a layout page one label image cut into bands.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SDKInterface/QSIPrintSettings.h"

namespace zd {
class Image;
}

namespace qsi {

class Page;

class Printable {
public:
    virtual ~Printable() = default;
    virtual std::vector<std::shared_ptr<Page>> getPages() = 0;
};

class Page : public Printable, public std::enable_shared_from_this<Page> {
public:
    enum PreviewResult : std::uint32_t { Success = 0, Warning = 1 };
    using PreviewHandler = std::function<void(std::shared_ptr<zd::Image>, PreviewResult)>;

    std::vector<std::shared_ptr<Page>> getPages() override { return {shared_from_this()}; }
    virtual void preview(const PrintSettings& settings, PreviewHandler& handler) const = 0;
};

class LayoutPage : public Printable, public std::enable_shared_from_this<LayoutPage> {
public:
    explicit LayoutPage(std::vector<std::shared_ptr<Page>> pages) : pages_(std::move(pages)) {}
    std::vector<std::shared_ptr<Page>> getPages() override { return pages_; }

private:
    const std::vector<std::shared_ptr<Page>> pages_;
};

class LayoutPageSettings {
public:
    explicit LayoutPageSettings(int count) : count_(count) {}
    std::int32_t getSegmentationCount() const { return count_; }

private:
    std::int32_t count_;
};

}  // namespace qsi
