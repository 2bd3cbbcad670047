// Picture files that end before their picture data does, told from whole
// ones by their structure, in every format whose reader makes the missing
// part up.
#include "PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

QByteArray written(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// A GIF of four colours whose codes never grow past three bits: a clear
// code before every two pixels keeps the table small.
QByteArray gif(int w, int h) {
    QByteArray b("GIF89a");
    auto u16 = [&b](int v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(w), u16(h);
    b.append(char(0x81)).append('\0').append('\0');  // a global table of 4 colours
    b.append(QByteArray::fromHex("000000ff000000ff000000ff"));
    b.append(',');
    u16(0), u16(0), u16(w), u16(h);
    b.append('\0').append(char(2));  // no local table; codes of 2 + 1 bits
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int bits = 0;
    auto code = [&](uint32_t c) {
        acc |= c << bits;
        bits += 3;
        while (bits >= 8) data.push_back(uint8_t(acc)), acc >>= 8, bits -= 8;
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0) code(4);
        code(uint32_t((i / w + i % w) % 4));
    }
    code(5);
    if (bits > 0) data.push_back(uint8_t(acc));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.append(char(n)).append(reinterpret_cast<const char*>(data.data() + at), qsizetype(n));
    }
    b.append('\0').append(';');
    return b;
}

QImage read(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

}  // namespace

TEST(PictureFile, FilesEndingBeforeTheirPictureAreCutShort) {
    const QImage image = picture(120, 90);
    QByteArray exif = written(image, "jpeg");
    // An APP1 segment holding a small JPEG of its own, as a camera's
    // thumbnail: its end of image is not the picture's.
    {
        const QByteArray thumb = written(picture(16, 12), "jpeg");
        QByteArray app1("\xFF\xE1", 2);
        const int length = int(thumb.size()) + 2 + 6;
        app1.append(char(length >> 8))
            .append(char(length & 0xFF))
            .append(QByteArray("Exif\0\0", 6))
            .append(thumb);
        exif.insert(2, app1);
    }
    QByteArray bmp8;
    {
        QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        bmp8 = written(indexed, "bmp");
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"baseline JPEG", written(image, "jpeg")},
        {"progressive JPEG", written(image, "jpeg", true)},
        {"JPEG with a thumbnail", exif},
        {"24-bit BMP", written(image, "bmp")},
        {"8-bit BMP", bmp8},
        {"GIF", gif(120, 90)},
    };
    for (const auto& f : files) {
        ASSERT_FALSE(read(f.bytes).isNull()) << f.name;
        EXPECT_FALSE(PictureFile::isCutShort(f.bytes)) << f.name;
        // Bytes after the end of the picture are no harm.
        EXPECT_FALSE(PictureFile::isCutShort(f.bytes + QByteArray(64, '\x17')))
            << f.name << " with bytes after it";
        const qsizetype n = f.bytes.size();
        for (qsizetype cut : {n / 4, n / 2, n * 3 / 4, n - 20, n - 2}) {
            EXPECT_TRUE(PictureFile::isCutShort(f.bytes.left(cut)))
                << f.name << " cut to " << cut << " of " << n;
        }
    }
    // Other files, and files too damaged to begin a picture, are their
    // readers' to refuse.
    const QByteArray png = written(image, "png");
    EXPECT_FALSE(PictureFile::isCutShort(png.left(png.size() / 2)));
    EXPECT_FALSE(PictureFile::isCutShort(QByteArray("plain text")));
    EXPECT_FALSE(PictureFile::isCutShort(QByteArray()));
    // A bitmap header whose sizes no file could hold.
    QByteArray huge = written(image, "bmp");
    huge.replace(18, 8, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
    EXPECT_TRUE(PictureFile::isCutShort(huge));
}
