/*
 * Keeps decoded images and draw-ready pixels in one process-wide list, each entry found by a
 * linear search on a content fingerprint or a full draw key. Every hit and every insertion stamps
 * the entry from a rising clock, and an insertion that would pass the budget first drops the
 * entries with the lowest stamps. Decoded bytes are handed out as copies and pixels as shared
 * pointers, so a result stays valid after its entry is dropped. Nothing here locks, so calls must
 * not overlap.
 */
#include "picture/PictureCache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace ngxcore {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full,
                   kPrime3 = 0x165667B19E3779F9ull, kPrime4 = 0x85EBCA77C2B2AE63ull;

// s must lie between 1 and 63: for 0 the right shift would be by 64, which is undefined.
uint64_t PictureRotl(uint64_t v, int s) {
    return (v << s) | (v >> (64 - s));
}

uint64_t PictureLane(uint64_t lane, uint64_t word) {
    return PictureRotl(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t PictureMix(uint64_t h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

// One record serves both kinds, told apart by drawn; the fields of the other kind keep their
// defaults.
struct PictureCacheEntry {
    bool drawn = false;
    PictureFingerprint source;  // decoded entries
    PictureFingerprint decodedPrint;
    PictureDrawKey key;         // drawn entries
    // Left uninitialised until the copy: a large image is not cleared first.
    std::unique_ptr<unsigned char[]> decoded;
    size_t decodedSize = 0;
    std::shared_ptr<const NxPixelImage> pixels;
    size_t bytes = 0;
    uint64_t used = 0;
};

struct PictureCacheStore {
    std::vector<PictureCacheEntry> entries;
    size_t bytes = 0;
    uint64_t clock = 0;

    void Add(PictureCacheEntry e) {
        // One entry may take at most half the budget, 80 MiB of 160, so a single huge image cannot
        // push out everything else. It also means the loop below can always make room.
        if (e.bytes > PictureCache::kBudget / 2) return;
        // With 150 MiB kept and 20 MiB arriving, 170 exceeds 160, so the oldest entries go until
        // at most 140 MiB remain.
        while (bytes + e.bytes > PictureCache::kBudget && !entries.empty()) {
            auto oldest = std::min_element(entries.begin(), entries.end(),
                                           [](const auto& x, const auto& y) { return x.used < y.used; });
            bytes -= oldest->bytes;
            entries.erase(oldest);
        }
        e.used = ++clock;
        bytes += e.bytes;
        entries.push_back(std::move(e));
    }
};

PictureCacheStore& Store() {
    static PictureCacheStore store;
    return store;
}

}  // namespace

namespace {

// Runs four lanes over 32-byte blocks, then one more round over the zero-padded rest. For 70 bytes
// the loop takes 64 and the tail holds 6. With Copy set, `to` needs room for length bytes; null
// data copies nothing and gives a fingerprint holding just the length.
template <bool Copy>
PictureFingerprint Fingerprint(const unsigned char* data, size_t length, unsigned char* to) {
    PictureFingerprint f;
    f.length = length;
    if (!data) return f;
    uint64_t v1 = kPrime1 + kPrime2, v2 = kPrime2, v3 = 0, v4 = uint64_t(0) - kPrime1;
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        uint64_t w[4];
        std::memcpy(w, data + i, 32);
        if constexpr (Copy) std::memcpy(to + i, w, 32);
        v1 = PictureLane(v1, w[0]);
        v2 = PictureLane(v2, w[1]);
        v3 = PictureLane(v3, w[2]);
        v4 = PictureLane(v4, w[3]);
    }
    uint64_t tail[4] = {0, 0, 0, 0};
    std::memcpy(tail, data + i, length - i);
    if constexpr (Copy) std::memcpy(to + i, data + i, length - i);
    // Mixing in the length separates contents that differ only in trailing zeros, which the
    // padding would otherwise make alike.
    v1 = PictureLane(v1, tail[0] ^ length);
    v2 = PictureLane(v2, tail[1]);
    v3 = PictureLane(v3, tail[2]);
    v4 = PictureLane(v4, tail[3] ^ kPrime4);
    f.a = PictureMix(v1 ^ PictureRotl(v3, 17) ^ length);
    // f.a has to come first: it draws on lanes 1 and 3 alone, and feeding it into f.b makes f.b
    // depend on all four.
    f.b = PictureMix(v2 ^ PictureRotl(v4, 23) ^ (f.a * kPrime4));
    return f;
}

}  // namespace

PictureFingerprint PictureFingerprint::Of(const unsigned char* data, size_t length) {
    return Fingerprint<false>(data, length, nullptr);
}

PictureFingerprint PictureFingerprint::OfCopied(const unsigned char* data, size_t length, unsigned char* to) {
    return Fingerprint<true>(data, length, to);
}

// A new setting that changes the pixels must be compared here too, or FindDrawn would return
// pixels made under another value.
bool PictureDrawKey::operator==(const PictureDrawKey& o) const {
    const tagIMGPANEL &m = mono, &n = o.mono;
    return image == o.image && effect == o.effect && brightness == o.brightness && contrast == o.contrast &&
           photoIndex == o.photoIndex && flip == o.flip && std::equal(trim, trim + 4, o.trim) &&
           m.operationKind == n.operationKind && m.reverse == n.reverse && m.ditherKind == n.ditherKind &&
           m.threshold == n.threshold && m.gamma == n.gamma && m.ditherEdge == n.ditherEdge &&
           m.rgbconvProportionBlue == n.rgbconvProportionBlue &&
           m.rgbconvProportionGreen == n.rgbconvProportionGreen &&
           m.rgbconvProportionRed == n.rgbconvProportionRed && transparent == o.transparent &&
           transparentColor == o.transparentColor && tint == o.tint && ink == o.ink && paper == o.paper;
}

// Null means a miss or a failed allocation; size and image are then left untouched.
ByteArray PictureCache::DecodedCopy(const PictureFingerprint& source, uint32_t& size, PictureFingerprint* image) {
    PictureCacheStore& store = Store();
    for (PictureCacheEntry& e : store.entries) {
        // The drawn test is needed because a drawn entry's default source equals the fingerprint
        // of null data with length 0, and it has no decoded bytes to copy.
        if (e.drawn || !(e.source == source)) continue;
        ByteArray copy(new (std::nothrow) unsigned char[e.decodedSize]);
        if (!copy) return nullptr;
        std::memcpy(copy.get(), e.decoded.get(), e.decodedSize);
        size = uint32_t(e.decodedSize);
        if (image) *image = e.decodedPrint;
        e.used = ++store.clock;
        return copy;
    }
    return nullptr;
}

PictureFingerprint PictureCache::KeepDecoded(const PictureFingerprint& source, const unsigned char* image,
                                             uint32_t size) {
    // An image that cannot be kept still gets its fingerprint, so the caller can build a draw key
    // either way.
    if (!image || size == 0 || size > kBudget / 2) return PictureFingerprint::Of(image, size);
    PictureCacheEntry e;
    e.source = source;
    e.decoded.reset(new (std::nothrow) unsigned char[size]);
    if (!e.decoded) return PictureFingerprint::Of(image, size);
    e.decodedPrint = PictureFingerprint::OfCopied(image, size, e.decoded.get());
    e.decodedSize = size;
    e.bytes = size;
    const PictureFingerprint print = e.decodedPrint;
    Store().Add(std::move(e));
    return print;
}

std::shared_ptr<const NxPixelImage> PictureCache::FindDrawn(const PictureDrawKey& key) {
    PictureCacheStore& store = Store();
    for (PictureCacheEntry& e : store.entries)
        if (e.drawn && e.key == key) {
            e.used = ++store.clock;
            return e.pixels;
        }
    return nullptr;
}

void PictureCache::KeepDrawn(const PictureDrawKey& key, std::shared_ptr<const NxPixelImage> pixels) {
    if (!pixels || !pixels->IsValid()) return;
    PictureCacheEntry e;
    e.drawn = true;
    e.key = key;
    // Counts four bytes per pixel, so 1000 x 500 pixels weigh 2,000,000 bytes. This must precede
    // the move below, which empties pixels.
    e.bytes = size_t(pixels->Width()) * size_t(pixels->Height()) * 4;
    e.pixels = std::move(pixels);
    Store().Add(std::move(e));
}

void PictureCache::Clear() {
    Store().entries.clear();
    // The total has to fall with the entries, or later insertions would evict for memory no longer
    // held. The clock runs on, since only the order of stamps matters.
    Store().bytes = 0;
}

size_t PictureCache::KeptBytes() {
    return Store().bytes;
}

}  // namespace ngxcore
