/*
 * Holds a cached copy of the engine's image record and sends changes through it: a setter alters
 * its fields, then writeAndRefresh hands the whole record to the engine and reads it back. New
 * image bytes take a longer path, in which setBitmapData decodes and writes them and, for a
 * changed picture, clears the trimming and lets fittedSize choose the frame. Contact pictures come
 * in through a hook registered during static initialization and join that path. The bitmap header
 * helpers also serve the TIFF export, which copies 32-bit pixels directly and leaves other formats
 * to the decoder.
 */
#include "NCWImage.h"

#include "ILaySheetIOS.h"
#include "NCWContactManager.h"
#include "RefusalMessage.h"
#include "image/DecodedImage.h"
#include "image/TiffWriter.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A 32-bit bitmap file's pixels (blue, green, red, straight alpha; rows bottom
// first) as a top-first RGBA image. Every size and offset in the header is
// checked against the bytes really there.
bool Bitmap32Image(const std::vector<uint8_t>& b, ngxcore::DecodedImage& out) {
    // bitmapSize tests only the low byte of the header size, so the three bytes above it must be
    // zero for that size to be exactly 40.
    if (b.size() < 34 || b[15] != 0 || b[16] != 0 || b[17] != 0) return false;
    const auto [width, height] = NCWImage::bitmapSize(b);
    // Both sides must fit the int casts below. A negative height, which marks a top-first bitmap,
    // reads here as more than 0x7FFFFFFF and is refused, so the row flip meets bottom-first files
    // only.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    // The pixel bytes as imageData gives them, read in place.
    const uint32_t offset = Le32(b, 10);
    // Has to come before the subtraction below, which would wrap round for an offset past the end.
    if (offset >= b.size()) return false;
    // Cannot overflow in 64 bits: two sides of at most 0x7FFFFFFF, times 4, stay below 2^64. A 2 x
    // 3 bitmap needs 24 bytes.
    const uint64_t need = uint64_t(width) * uint64_t(height) * 4;
    if (need > b.size() - offset) return false;
    if (!out.Allocate(int(width), int(height), ngxcore::DecodedFormat::Rgba32)) return false;
    for (uint32_t y = 0; y < height; ++y) {
        // With height 3, output row 0 reads file row 2. Rows of 4-byte pixels carry no padding, so
        // the stride is width * 4.
        const uint8_t* src = b.data() + offset + size_t(height - 1 - y) * width * 4;
        unsigned char* dst = out.Row(int(y));
        for (uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = src[3];
        }
    }
    return true;
}

bool Decode(const std::vector<uint8_t>& bytes, ngxcore::DecodedImage& out) {
    return !bytes.empty() && ngxcore::DecodeImageData(bytes.data(), bytes.size(), out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Initialized for its side effect, the registration. The hook answers false for an object that is
// not an NCWImage, otherwise whether fillFromContact changed the bytes.
const bool kContactHook = [] {
    NCWContactManager::kindHooks().fillImage = [](NCWObject& object, const VCardContact& contact) {
        auto* image = dynamic_cast<NCWImage*>(&object);
        return image && image->fillFromContact(contact.imageData);
    };
    return true;
}();

}  // namespace

bool NCWImage::isBitmapData(const std::vector<uint8_t>& b) {
    return b.size() >= 14 && b[0] == 'B' && b[1] == 'M';
}

// The height field ends at byte 25, hence the minimum of 26 bytes. A stored height of -2 comes
// back as 4294967294, so callers must check the range.
std::pair<uint32_t, uint32_t> NCWImage::bitmapSize(const std::vector<uint8_t>& b) {
    if (!isBitmapData(b) || b.size() < 26 || b[14] != 40) return {0, 0};
    return {Le32(b, 18), Le32(b, 22)};
}

// An offset equal to the size gives an empty vector, not an absent one.
std::optional<std::vector<uint8_t>> NCWImage::imageData(const std::vector<uint8_t>& b) {
    if (!isBitmapData(b)) return std::nullopt;
    const uint32_t offset = Le32(b, 10);
    if (offset > b.size()) return std::nullopt;
    return std::vector<uint8_t>(b.begin() + offset, b.end());
}

// The base class copies the pointer before the member takes it by move, so iNxObj_ and iBitmapObj_
// stand for the same engine object.
NCWImage::NCWImage(std::shared_ptr<IBitmapObjIOS> iBitmapObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iBitmapObj, std::move(iNgx)), iBitmapObj_(std::move(iBitmapObj)) {
    if (iBitmapObj_) iBitmapObj_->getProperty(bitmapProperty_);
}

void NCWImage::updateProperties() {
    NCWObject::updateProperties();
    if (iBitmapObj_) iBitmapObj_->getProperty(bitmapProperty_);
}

// The whole cached record goes out, not just the changed field; the re-read then replaces it with
// what the engine holds. The base refresh also marks the document modified.
void NCWImage::writeAndRefresh() {
    if (iBitmapObj_) iBitmapObj_->setProperty(bitmapProperty_);
    updateProperties();
}

void NCWImage::setImageName(const std::string& name) {
    bitmapProperty_.imageName = name;
    bitmapProperty_.bChangeImage = true;
    writeAndRefresh();
}

void NCWImage::setIsTrimming(bool on) {
    bitmapProperty_.bTrimming = on;
    writeAndRefresh();
}

void NCWImage::setTrimmingRect(const DRect& rect) {
    bitmapProperty_.rcTrimmingRect = rect;
    writeAndRefresh();
}

void NCWImage::setTrimmingShape(NCWTrimmingShape shape) {
    bitmapProperty_.trimmingShape = shape.rawValue();
    writeAndRefresh();
}

void NCWImage::setTransparent(bool on) {
    bitmapProperty_.bTransparent = on;
    writeAndRefresh();
}

std::string NCWImage::transparentColor() const {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(bitmapProperty_.nTransparentRed & 0xFF),
                  unsigned(bitmapProperty_.nTransparentGreen & 0xFF),
                  unsigned(bitmapProperty_.nTransparentBlue & 0xFF));
    return text;
}

void NCWImage::setTransparentColor(const std::string& colour) {
    if (colour.size() == 7 && colour[0] == '#') {
        int parts[3];
        bool hex = true;
        for (int i = 0; i < 3; ++i) {
            // For "#1a2B3c" the first pass reads '1' and 'a' and gives 1 * 16 + 10 = 26; the
            // others give 43 and 60.
            const int hi = HexDigit(colour[1 + 2 * i]), lo = HexDigit(colour[2 + 2 * i]);
            hex = hex && hi >= 0 && lo >= 0;
            parts[i] = hi * 16 + lo;
        }
        // A pair that is not hexadecimal leaves all three components alone.
        if (hex) {
            bitmapProperty_.nTransparentRed = parts[0];
            bitmapProperty_.nTransparentGreen = parts[1];
            bitmapProperty_.nTransparentBlue = parts[2];
        }
    }
    writeAndRefresh();
}

void NCWImage::setEffect(NCWEffect effect) {
    bitmapProperty_.effect = effect.rawValue();
    writeAndRefresh();
}

void NCWImage::setBrightness(int64_t value) {
    if (value >= MIN_BRIGHTNESS && value <= MAX_BRIGHTNESS)
        bitmapProperty_.nBrightness = value;
    else
        ReportRefusal("brightness is out of size.");
    writeAndRefresh();
}

void NCWImage::setContrast(int64_t value) {
    if (value >= MIN_CONTRAST && value <= MAX_CONTRAST)
        bitmapProperty_.nContrast = value;
    else
        ReportRefusal("contrast is out of size.");
    writeAndRefresh();
}

void NCWImage::setBinarizationMethod(NCWBinarizationMethod method) {
    bitmapProperty_.binarizationMethod = method.rawValue();
    writeAndRefresh();
}

void NCWImage::setDitherKind(NCWDitherKind kind) {
    bitmapProperty_.ditherKind = kind.rawValue();
    writeAndRefresh();
}

// Keeps one side of the old frame and derives the other from the picture's proportions: the width
// on a portrait sheet, the height on a landscape one. A 300 x 200 picture on a 60 x 30 object
// becomes 60 x 40 or 45 x 30. Both w and h must be non-zero, which setBitmapData checks first.
DSize NCWImage::fittedSize(const DRect& old, double w, double h) {
    std::shared_ptr<ILaySheetIOS> sheet = iNgx_ ? iNgx_->getLaySheet() : nullptr;
    // Without a sheet the picture keeps the object's width.
    const bool portrait = !sheet || sheet->isPortrait();
    DSize fit = portrait ? DSize{old.size.width, old.size.width / (w / h)}
                         : DSize{old.size.height / (h / w), old.size.height};
    if (!sheet) return fit;
    auto printRect = [&] {
        DRect whole, printable;
        iNgx_->getSheetRect(whole, printable, true);
        return printable;
    };
    const DRect area = printRect();
    // Judged on the old frame: an object that already stuck out of the printable area keeps the
    // first fit.
    const bool inside = old.origin.x >= area.origin.x && old.origin.y >= area.origin.y &&
                        old.origin.x + old.size.width <= area.origin.x + area.size.width &&
                        old.origin.y + old.size.height <= area.origin.y + area.size.height;
    // Only the right and bottom edges can newly overflow, as the origin stays where it was.
    bool overflow = old.origin.x + fit.width > printRect().origin.x + printRect().size.width;
    if (!overflow) {
        const DRect again = printRect();
        overflow = old.origin.y + fit.height > again.origin.y + again.size.height;
    }
    // Keeps the other side instead. In the portrait example, if 60 x 40 runs past the bottom the
    // frame becomes 45 x 30, which lies within the old one.
    if (overflow && inside && !sheet->isAuto())
        fit = portrait ? DSize{old.size.height / (h / w), old.size.height}
                       : DSize{old.size.width, old.size.width / (w / h)};
    return fit;
}

void NCWImage::setBitmapData(const ByteBuffer& bytes) {
    ngxcore::DecodedImage decoded;
    // Decoding comes before any change, so refused bytes leave record and frame as they were. The
    // null check covers iNxObj_ too, since both pointers come from the same object.
    if (!bytes || !iBitmapObj_ || !Decode(*bytes, decoded) || decoded.width <= 0 || decoded.height <= 0) {
        ReportRefusal("bitmapData did NOT update because of Invalid value");
        return;
    }
    // Compared by content, and before the new bytes replace the old ones. The same picture set
    // again keeps its trimming and size.
    const bool same = bitmapProperty_.pImageData && *bitmapProperty_.pImageData == *bytes;
    // The engine may have moved the object since the last read. The frame is copied because the
    // refreshes below overwrite posProperty_.
    updatePosition();
    const DRect old = posProperty_.rcPos;
    bitmapProperty_.bChangeImage = true;
    bitmapProperty_.pImageData = bytes;
    iBitmapObj_->setProperty(bitmapProperty_);
    DSize size = old.size;
    if (!same) {
        // Trimming is switched off in one write and its rectangle cleared in a second, each
        // followed by a re-read, before the new frame is worked out.
        bitmapProperty_.bTrimming = false;
        writeAndRefresh();
        bitmapProperty_.rcTrimmingRect = DRect();
        writeAndRefresh();
        size = fittedSize(old, decoded.width, decoded.height);
    }
    posProperty_.rcPos = DRect(old.origin.x, old.origin.y, size.width, size.height);
    iNxObj_->MoveTo(posProperty_.rcPos);
    updateProperties();
}

bool NCWImage::writeImage(const std::string& path) {
    return bitmapProperty_.pImageData && writeImageBytes(*bitmapProperty_.pImageData, path);
}

bool NCWImage::writeImageBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.empty()) return false;
    ngxcore::DecodedImage image;
    // 32-bit bitmaps are taken from their pixel bytes, not through a decoder.
    const bool bitmap32 = isBitmapData(bytes) && bytes.size() >= 30 && (bytes[28] | bytes[29] << 8) == 32;
    if (bitmap32 ? !Bitmap32Image(bytes, image) : !Decode(bytes, image)) return false;
    return ngxcore::WriteTiffFile(path, image);
}

bool NCWImage::fillFromContact(const std::vector<uint8_t>& picture) {
    // The picture held before, by its bytes: two photos of the same byte
    // length (uncompressed ones of one size) are still two photos, and the
    // label that shows the second must hear that it changed.
    const ByteBuffer before = bitmapProperty_.pImageData;
    // An empty picture is passed as null, which setBitmapData refuses, so the image already held
    // stays.
    setBitmapData(picture.empty() ? nullptr : std::make_shared<std::vector<uint8_t>>(picture));
    ngxcore::DecodedImage decoded;
    // Decoded again here because the trimming rectangle needs the pixel size: a 240 x 320 photo
    // gets (0, 0, 240, 320). As above, trimming goes off in a write of its own before the
    // rectangle is set.
    if (bitmapProperty_.pImageData && Decode(*bitmapProperty_.pImageData, decoded) && iBitmapObj_) {
        bitmapProperty_.bTrimming = false;
        iBitmapObj_->setProperty(bitmapProperty_);
        NCWObject::updateProperties();
        iBitmapObj_->getProperty(bitmapProperty_);
        bitmapProperty_.rcTrimmingRect = DRect(0, 0, decoded.width, decoded.height);
        iBitmapObj_->setProperty(bitmapProperty_);
        NCWObject::updateProperties();
        iBitmapObj_->getProperty(bitmapProperty_);
    }
    const auto& now = bitmapProperty_.pImageData;
    if (now) return !before || *now != *before;
    return before != nullptr;
}
