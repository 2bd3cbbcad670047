#pragma once
// The page images of a print: a picture read from a file (or from a file the
// caller makes on first use), and the images over it, each the whole picture
// or one horizontal band of it. Pixels are 24-bit RGB rows, top row first, or
// 8-bit grey rows (bitsPerPixel 8) for a plain grey PNG.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Utility/zd_error_detail.h"

namespace zd {

class ImageRawData {
public:
    ImageRawData(std::int32_t width, std::int32_t height, std::int32_t bytesPerRow, std::int32_t bitsPerPixel,
                 std::int32_t bitsPerComponent, std::vector<std::uint8_t> data)
        : data(std::move(data)),
          width(width),
          height(height),
          bytesPerRow(bytesPerRow),
          bitsPerPixel(bitsPerPixel),
          bitsPerComponent(bitsPerComponent) {}
    std::vector<std::uint8_t> data;
    std::int32_t width;
    std::int32_t height;
    std::int32_t bytesPerRow;
    std::int32_t bitsPerPixel;
    std::int32_t bitsPerComponent;
    // The first row's first byte in `data`: 0, or 1 for grey rows left where
    // they were inflated, a byte apart (bytesPerRow then is width + 1).
    std::int32_t firstByte = 0;
};

using PathResult = std::tuple<std::unique_ptr<std::string>, bool, std::shared_ptr<error::Detail>>;
using RawDataResult = std::tuple<std::shared_ptr<ImageRawData>, bool, std::shared_ptr<error::Detail>>;

// One picture may be read by several threads at once: the bands of a page
// share it, and two prints of one job run side by side over the same pages.
// The cache is therefore only touched under rawDataLock; callers keep their
// own shared reference to the pixels, so a release never pulls them away
// from a reader.
class ImageData : public std::enable_shared_from_this<ImageData> {
public:
    virtual ~ImageData() = default;
    virtual PathResult getPath() = 0;
    virtual RawDataResult getRawData() = 0;
    // Lets the decoded pixels go; the next getRawData decodes again.
    virtual void releaseRawData() {
        std::lock_guard<std::mutex> l(rawDataLock);
        rawData.reset();
    }

protected:
    std::mutex rawDataLock;
    std::shared_ptr<ImageRawData> rawData;
};

class ImageMac : public ImageData {
public:
    explicit ImageMac(std::string path) : path(std::move(path)) {}
    PathResult getPath() override;
    // Decodes once until released, however many threads ask together (they
    // wait for the first); a failure is not kept, so a later call tries again.
    RawDataResult getRawData() override;

private:
    std::string path;
};

class LazyImageMac : public ImageData {
public:
    using CreateHandler =
        std::function<std::tuple<std::shared_ptr<std::string>, bool, std::shared_ptr<std::string>>(
            std::int32_t)>;
    using DeleteHandler = std::function<void(const std::string&)>;

    LazyImageMac(CreateHandler create, DeleteHandler del, std::int32_t identifier)
        : createImageFileHandler(std::move(create)),
          deleteImageFileHandler(std::move(del)),
          identifier(identifier) {}
    // The file the create handler made is the SDK's to give back: it goes to
    // the delete handler once, when the picture is released.
    ~LazyImageMac() override;

    ImageMac* getImageMac();
    PathResult getPath() override;
    RawDataResult getRawData() override;
    void releaseRawData() override {
        // The file image is published once it is made; a release may
        // come from a thread that never went through it.
        if (auto* m = madeImage.load(std::memory_order_acquire)) m->releaseRawData();
    }

private:
    std::shared_ptr<error::Detail> failure() const;

    CreateHandler createImageFileHandler;
    DeleteHandler deleteImageFileHandler;
    std::int32_t identifier;
    std::unique_ptr<ImageMac> imageMac;
    std::atomic<ImageMac*> madeImage{nullptr};
    std::string madePath;
    std::mutex makeLock;
    std::atomic<bool> asked{false};
    std::shared_ptr<std::string> message;
};

struct ImageSegmentation {
    std::int32_t index = 1;
    std::int32_t count = 1;
};

class Image : public std::enable_shared_from_this<Image> {
public:
    explicit Image(std::shared_ptr<ImageData> data)
        : data(std::move(data)), segmentation(std::make_shared<ImageSegmentation>()) {}
    Image(std::shared_ptr<ImageData> data, std::shared_ptr<ImageSegmentation> segmentation)
        : data(std::move(data)), segmentation(std::move(segmentation)) {}
    virtual ~Image() = default;

    virtual PathResult getPath();
    virtual RawDataResult getRawData();
    // The picture under the image, shared by the bands of one picture.
    const ImageData* source() const { return data.get(); }
    void releaseRawData() { data->releaseRawData(); }

private:
    std::shared_ptr<ImageData> data;
    std::shared_ptr<ImageSegmentation> segmentation;
};

}  // namespace zd
