/*
 * Delivers decoded pixels through three layers: a file picture that decodes and caches, a lazy one
 * that first asks a handler for the file and then forwards to a file picture, and an image that
 * passes the whole picture on or copies one band out of it. Failures travel back as a false flag
 * with an error detail. The lazy picture has its own lock for making the file, apart from the one
 * that guards the pixels.
 */
#include "agent/ZDImage.h"

#include "agent/ZDImageDecoder.h"

#include <cstring>

namespace zd {

PathResult ImageMac::getPath() {
    return {std::make_unique<std::string>(path), true, nullptr};
}

RawDataResult ImageMac::getRawData() {
    // Held through the decoding, so threads asking together share one result.
    std::lock_guard<std::mutex> l(rawDataLock);
    if (rawData) return {rawData, true, nullptr};
    auto decoded = decodePageImageFile(path);
    if (!decoded)
        return {nullptr, false,
                std::make_shared<error::Detail>(error::Level::Error, error::Cause::Image,
                                                "fail to create imageRef")};
    rawData = std::make_shared<ImageRawData>(decoded->width, decoded->height, std::int32_t(decoded->rowBytes),
                                             8 * decoded->channels, 8, std::move(decoded->pixels));
    rawData->firstByte = std::int32_t(decoded->firstByte);
    return {rawData, true, nullptr};
}

LazyImageMac::~LazyImageMac() {
    // Without imageMac no file was made, so there is nothing to hand back.
    if (!imageMac || !deleteImageFileHandler) return;
    // An exception leaving a destructor would end the process.
    try {
        deleteImageFileHandler(madePath);
    } catch (...) {
    }
}

ImageMac* LazyImageMac::getImageMac() {
    // Made once, however many threads ask together. A lock rather than a
    // once-flag: the flag's end wakes its waiters with a system call whether
    // any wait or not, once for every page of a job.
    if (asked.load(std::memory_order_acquire)) return imageMac.get();
    std::lock_guard<std::mutex> l(makeLock);
    // Another thread may have finished between the first check and taking the lock.
    if (asked.load(std::memory_order_relaxed)) return imageMac.get();
    // The lambda lets the early return still reach the store to asked below, so a failure is
    // remembered too and the handler runs at most once.
    [this] {
        if (imageMac || !createImageFileHandler) return;
        std::shared_ptr<std::string> path;
        bool ok = false;
        std::shared_ptr<std::string> msg;
        try {
            std::tie(path, ok, msg) = createImageFileHandler(identifier);
        } catch (...) {
            ok = false;
        }
        if (ok && path) {
            madePath = *path;
            imageMac = std::make_unique<ImageMac>(madePath);
            // releaseRawData reads this pointer without makeLock, so it is stored only once the
            // object is complete.
            madeImage.store(imageMac.get(), std::memory_order_release);
        } else {
            message = std::move(msg);
        }
    }();
    // Must come last: a thread that sees true reads imageMac and message without the lock.
    asked.store(true, std::memory_order_release);
    return imageMac.get();
}

// Reads message without a lock, which holds because it is called only after getImageMac has
// returned null.
std::shared_ptr<error::Detail> LazyImageMac::failure() const {
    return std::make_shared<error::Detail>(error::Level::Error, error::Cause::Image,
                                           std::shared_ptr<const std::string>(message));
}

PathResult LazyImageMac::getPath() {
    if (auto* m = getImageMac()) return m->getPath();
    return {nullptr, false, failure()};
}

RawDataResult LazyImageMac::getRawData() {
    if (auto* m = getImageMac()) return m->getRawData();
    return {nullptr, false, failure()};
}

PathResult Image::getPath() {
    return data->getPath();
}

RawDataResult Image::getRawData() {
    auto whole = data->getRawData();
    if (segmentation->count <= 1) return whole;
    auto& [raw, ok, detail] = whole;
    if (!ok || !raw) return whole;
    const std::int32_t count = segmentation->count;
    // Integer division: 10 rows in 3 bands give 3 rows each, and row 9 belongs to no band. That
    // case only warns, while fewer rows than bands is an error.
    const std::int32_t band = raw->height / count;
    if (band <= 0) {
        if (!detail)
            detail =
                std::make_shared<error::Detail>(error::Level::Error, error::Cause::Usage,
                                                "image segmentatioin count is larger than image height.");
        return {raw, false, detail};
    }
    if (raw->height % count != 0 && !detail)
        detail = std::make_shared<error::Detail>(error::Level::Warning, error::Cause::Usage,
                                                 "image height is indivisible by segment count.");
    // Counts from 0, so with 3 bands the valid values are 0 to 2.
    const std::int32_t index = segmentation->index;
    if (index < 0 || index >= count)
        return {nullptr, false,
                std::make_shared<error::Detail>(error::Level::Error, error::Cause::Usage,
                                                "image segment index is out of range.")};
    // A band's rows follow each other, whatever lay between them in the picture.
    const std::size_t rowBytes = static_cast<std::size_t>(raw->width) * std::size_t(raw->bitsPerPixel / 8);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(band) * rowBytes);
    // Band 1 of height 3 takes source rows 3 to 5. The source steps by bytesPerRow from firstByte,
    // the copy by rowBytes, which drops any gap between rows.
    for (std::int32_t r = 0; r < band; ++r)
        std::memcpy(bytes.data() + std::size_t(r) * rowBytes,
                    raw->data.data() + std::size_t(raw->firstByte) +
                        std::size_t(index * band + r) * std::size_t(raw->bytesPerRow),
                    rowBytes);
    // The band is a new object with firstByte 0, and the cached picture stays unchanged for the
    // other bands.
    return {std::make_shared<ImageRawData>(raw->width, band, std::int32_t(rowBytes), raw->bitsPerPixel,
                                           raw->bitsPerComponent, std::move(bytes)),
            true, detail};
}

}  // namespace zd
