// Group 4 fax coding read back by libtiff's decoder (through Pillow): each
// picture is wrapped in a one-strip TIFF file and must decode to its dots.
#include "LabelPdfTestSupport.h"

#include "Print/LabelPdf/FaxGroup4.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <vector>

namespace {

// Packed rows (1 white, 0 black) of a picture given dot by dot.
struct FaxPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rows;  // one byte a dot: 1 black
    std::vector<uint8_t> packed() const {
        const int stride = (width + 7) / 8;
        // The pad bits are black: the coder must not read them.
        std::vector<uint8_t> out(size_t(stride) * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!rows[size_t(y * width + x)])
                    out[size_t(y * stride + x / 8)] |= uint8_t(0x80u >> (x % 8));
        return out;
    }
};

FaxPicture faxPicture(int width, int height, const std::function<bool(int, int)>& black) {
    FaxPicture p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.rows[size_t(y * width + x)] = black(x, y) ? 1 : 0;
    return p;
}

// A TIFF holding the coded picture: little-endian, one strip, white is zero
// as fax pictures are.
QByteArray tiffOf(const QByteArray& coded, int width, int height) {
    QByteArray out("II*\0", 4);
    const auto u16 = [&](uint16_t v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    u32(8);
    const struct {
        uint16_t tag, type;
        uint32_t value;
    } tags[] = {
        {256, 4, uint32_t(width)},
        {257, 4, uint32_t(height)},
        {258, 3, 1},
        {259, 3, 4},
        {262, 3, 0},
        {273, 4, 0},
        {277, 3, 1},
        {278, 4, uint32_t(height)},
        {279, 4, uint32_t(coded.size())},
        {293, 4, 0},
    };
    const uint32_t dataAt = 8 + 2 + uint32_t(std::size(tags)) * 12 + 4;
    u16(uint16_t(std::size(tags)));
    for (const auto& t : tags) {
        u16(t.tag);
        u16(t.type);
        u32(1);
        u32(t.tag == 273 ? dataAt : t.value);
    }
    u32(0);
    return out + coded;
}

}  // namespace

// Every mode of the coder: pass, horizontal and the seven vertical codes,
// runs that need make-up codes of either colour (past 2560 as well), rows
// that begin black, widths that end inside a byte, and rows of one colour.
TEST(FaxGroup4, LibtiffDecodesEveryKindOfPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(7);
    const auto noise = [&](int percent) {
        std::vector<uint8_t> dots(200 * 60);
        for (uint8_t& d : dots) d = random() % 100 < unsigned(percent);
        return [dots](int x, int y) { return dots[size_t(y * 200 + x)] != 0; };
    };
    struct Case {
        const char* name;
        FaxPicture picture;
    };
    const Case cases[] = {
        {"sparse noise", faxPicture(200, 60, noise(3))},
        {"half noise", faxPicture(200, 60, noise(50))},
        {"dense noise", faxPicture(200, 60, noise(95))},
        {"bars", faxPicture(333, 40, [](int x, int) { return (x / 3 + x / 7) % 2 == 0; })},
        {"slanted edges",
         faxPicture(121, 90, [](int x, int y) { return (x + y / 2) % 23 < 9 || (x - y) % 31 == 0; })},
        {"circle",
         faxPicture(99, 99,
                    [](int x, int y) { return (x - 49) * (x - 49) + (y - 49) * (y - 49) < 40 * 40; })},
        {"long runs",
         faxPicture(6000, 3, [](int x, int y) { return y == 0   ? x < 2700
                                                       : y == 1 ? x >= 5990
                                                                : x > 64; })},
        {"make-up runs", faxPicture(1800, 4, [](int x, int y) { return (x / (64 * (y + 1) + 5)) % 2 == 1; })},
        {"white", faxPicture(77, 5, [](int, int) { return false; })},
        {"black", faxPicture(77, 5, [](int, int) { return true; })},
        {"one dot wide", faxPicture(1, 7, [](int, int y) { return y % 2 == 0; })},
        {"one row", faxPicture(13, 1, [](int x, int) { return x % 4 == 0; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> packed = c.picture.packed();
        const QByteArray coded =
            encodeFaxGroup4(packed.data(), c.picture.width, c.picture.height, (c.picture.width + 7) / 8);
        const QString tif = dir.filePath(QStringLiteral("p.tif")),
                      dots = dir.filePath(QStringLiteral("p.dots"));
        QFile t(tif), d(dots);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly) && d.open(QIODevice::WriteOnly));
        t.write(tiffOf(coded, c.picture.width, c.picture.height));
        d.write(reinterpret_cast<const char*>(c.picture.rows.data()), qsizetype(c.picture.rows.size()));
        t.close();
        d.close();
        const auto differing = labelpdf_test::python(QStringLiteral(R"(
import sys, numpy as np
from PIL import Image
image = np.asarray(Image.open(sys.argv[1]).convert('L'))
dots = np.fromfile(sys.argv[2], dtype=np.uint8).reshape(image.shape)
print(int(np.count_nonzero((image < 128) != (dots == 1))))
)"),
                                                     {tif, dots});
        ASSERT_TRUE(differing);
        EXPECT_EQ(*differing, "0");
    }
}
