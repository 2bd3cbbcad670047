#pragma once
// What the engine keeps of pictures between objects: the decoded image of a
// picture's stored bytes, and the draw-ready pixels of a decoded image under
// one set of effect, transparency and tint settings. A label printed once per
// record, a document opened again for undo or a copied picture meets the same
// bytes many times; each meeting then costs a look-up instead of a decode and
// a pass over every pixel.
//
// Entries are found by a fingerprint of the whole content they come from and
// by every setting that changes their pixels, so a changed byte or setting
// never finds an old entry. The engine's single thread uses it; it keeps at
// most kBudget bytes, dropping what was used longest ago.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "canvas/NxPixelImage.h"
#include "image/BitmapFormat.h"
#include "image/effects/CMonoChrome.h"

namespace ngxcore {

// 128 bits over the whole content, with its length.
struct PictureFingerprint {
    uint64_t a = 0, b = 0;
    uint64_t length = 0;
    static PictureFingerprint Of(const unsigned char* data, size_t length);
    // Of(data, length), the bytes copied to `to` in the same pass.
    static PictureFingerprint OfCopied(const unsigned char* data, size_t length, unsigned char* to);
    bool operator==(const PictureFingerprint&) const = default;
};

// Everything that makes the draw-ready pixels of a picture's image.
struct PictureDrawKey {
    PictureFingerprint image;  // the object's image, at its angle
    int32_t effect = 0, brightness = 0, contrast = 0;
    // Photo enhance works on the trimmed part, mirrored with the object.
    int32_t photoIndex = 0, flip = 0;
    int64_t trim[4] = {0, 0, 0, 0};
    // The monochrome effect's settings.
    tagIMGPANEL mono{};
    bool transparent = false;
    uint32_t transparentColor = 0;
    bool tint = false;
    uint32_t ink = 0, paper = 0;
    bool operator==(const PictureDrawKey& o) const;
};

class PictureCache {
public:
    static constexpr size_t kBudget = size_t(160) << 20;

    // A copy of the image decoded from bytes of this fingerprint, or null;
    // `image`, when given, receives the copy's own fingerprint.
    static ByteArray DecodedCopy(const PictureFingerprint& source, uint32_t& size,
                                 PictureFingerprint* image = nullptr);
    // Keeps a copy of the image decoded from bytes of the source's
    // fingerprint and returns the image's fingerprint, taken as it is copied.
    static PictureFingerprint KeepDecoded(const PictureFingerprint& source, const unsigned char* image,
                                          uint32_t size);

    static std::shared_ptr<const NxPixelImage> FindDrawn(const PictureDrawKey& key);
    static void KeepDrawn(const PictureDrawKey& key, std::shared_ptr<const NxPixelImage> pixels);

    // Forgets everything kept.
    static void Clear();
    static size_t KeptBytes();
};

}  // namespace ngxcore
