#include "PictureFile.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

uint32_t le16(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t le32(const QByteArray& b, qsizetype at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}
uint32_t be16(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) << 8 | uint32_t(uint8_t(b[at + 1]));
}

// A JPEG's segments are walked from the start of image; the entropy-coded
// data of a scan ends at the next marker, and the picture at the end of
// image. Inside the data a 0xFF byte is followed by 0 (a stuffed byte) or
// is a restart marker, so no other marker can be met there by chance.
bool jpegCutShort(const QByteArray& b) {
    const qsizetype n = b.size();
    qsizetype at = 2;
    bool scanned = false;
    while (at < n) {
        if (uint8_t(b[at]) != 0xFF) {
            // Between segments only a scan's data may stand.
            if (!scanned) return false;
            ++at;
            continue;
        }
        while (at < n && uint8_t(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= n) return true;
        const uint8_t marker = uint8_t(b[at++]);
        if (marker == 0xD9) return false;  // the end of image
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (at + 2 > n) return true;
        const qsizetype length = be16(b, at);
        if (length < 2) return false;  // no JPEG this checker understands: its reader decides
        if (at + length > n) return true;
        at += length;
        if (marker == 0xDA) scanned = true;
    }
    // Ran out of bytes before the end of image: cut short once a scan began
    // (a file of headers alone has no picture, which its reader refuses).
    return scanned;
}

// A bitmap's pixel array, as its header gives its size, must lie in the
// file. Compressed (run-length) bitmaps name their size in the header.
bool bmpCutShort(const QByteArray& b) {
    const qsizetype n = b.size();
    if (n < 26) return true;
    const uint64_t offset = le32(b, 10);
    const uint32_t header = le32(b, 14);
    uint64_t width = 0, height = 0, bits = 0, compression = 0, declared = 0;
    if (header == 12) {
        width = le16(b, 18), height = le16(b, 20);
        bits = le16(b, 24);
    } else if (header >= 40) {
        if (n < 38) return true;
        width = uint64_t(std::abs(int64_t(int32_t(le32(b, 18)))));
        height = uint64_t(std::abs(int64_t(int32_t(le32(b, 22)))));
        bits = le16(b, 28);
        compression = le32(b, 30);
        declared = le32(b, 34);
    } else {
        return false;
    }
    unsigned __int128 pixels = 0;  // a hostile header's sizes may pass 64 bits
    if (compression == 0 || compression == 3 || compression == 6) {
        if (bits == 0 || bits > 64) return false;
        pixels = (unsigned __int128)((width * bits + 31) / 32 * 4) * height;
    } else if (compression == 1 || compression == 2) {
        pixels = declared;
    } else {
        return false;  // an embedded JPEG or PNG: its own reader decides
    }
    return (unsigned __int128)n < offset + pixels;
}

// A GIF's blocks are walked to the end of its first picture's data, which
// is what a still picture shows.
bool gifCutShort(const QByteArray& b) {
    const qsizetype n = b.size();
    qsizetype at = 13;
    if (n < at) return true;
    if (uint8_t(b[10]) & 0x80) at += 3 * (qsizetype(2) << (uint8_t(b[10]) & 7));
    auto subBlocks = [&]() {
        while (at < n) {
            const uint8_t size = uint8_t(b[at++]);
            if (size == 0) return true;
            at += size;
        }
        return false;
    };
    while (at < n) {
        const uint8_t block = uint8_t(b[at++]);
        if (block == 0x21) {
            if (at >= n) return true;
            ++at;  // the extension's label
            if (!subBlocks()) return true;
        } else if (block == 0x2C) {
            if (at + 9 > n) return true;
            const uint8_t flags = uint8_t(b[at + 8]);
            at += 9;
            if (flags & 0x80) at += 3 * (qsizetype(2) << (flags & 7));
            if (at + 1 > n) return true;
            ++at;  // the code size
            return !subBlocks();
        } else {
            return false;  // the trailer before any picture, or no GIF this checker reads
        }
    }
    return true;
}

}  // namespace

bool PictureFile::isCutShort(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8")) return jpegCutShort(bytes);
    if (bytes.startsWith("BM")) return bmpCutShort(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return gifCutShort(bytes);
    return false;
}

bool PictureFile::isCutShort(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return isCutShort(file.readAll());
}
