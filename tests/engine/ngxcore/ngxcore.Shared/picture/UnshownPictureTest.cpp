// Pictures the decoder refuses, in every format it reads: opened from a label,
// each is named by the open, drawn as the placeholder and written again by
// every save byte for byte as the label held it (checked in the package with
// Python's zipfile).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "PictureTestSupport.h"
#include "canvas/NxCanvas.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CImportImage.h"
#include "package/NgxCtrl.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

using document_test::EngineTest;
using document_test::Shell;
using document_test::TempFolder;
using Bytes = std::vector<unsigned char>;

void PutLe(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutBe(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void PngChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBe(png, uint32_t(data.size()), 4);
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBe(png, uint32_t(crc32(0, body.data(), uInt(body.size()))), 4);
}

// A whole, valid 12000 x 12000 one-bit PNG: 144 megapixels, past the
// decoder's limit of 100, yet a few kilobytes.
Bytes HugePng() {
    constexpr uint32_t side = 12000;
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe(header, side, 4);
    PutBe(header, side, 4);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit, grey, deflate, no filter, not interlaced
    PngChunk(png, "IHDR", header);
    const Bytes rows(size_t(side) * (1 + side / 8), 0);
    uLongf packed = compressBound(uLong(rows.size()));
    Bytes data(packed);
    EXPECT_EQ(compress2(data.data(), &packed, rows.data(), uLong(rows.size()), 9), Z_OK);
    data.resize(packed);
    PngChunk(png, "IDAT", data);
    PngChunk(png, "IEND", {});
    return png;
}

// The fixture JPEG with its frame header claiming 65000 x 65000.
Bytes JpegClaimingHugeSize() {
    Bytes jpeg = picture_test::ReadFile(std::string(NUVEX_FIXTURES_DIR) + "/image/halves.jpg");
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            return jpeg;
        }
    ADD_FAILURE() << "no frame header in the fixture";
    return jpeg;
}

// A 24-bit BMP header claiming 40000 x 40000, with one row of pixels.
Bytes BmpClaimingHugeSize() {
    Bytes b = {'B', 'M'};
    PutLe(b, 54 + 120000, 4);
    PutLe(b, 0, 4);
    PutLe(b, 54, 4);
    PutLe(b, 40, 4);
    PutLe(b, 40000, 4);
    PutLe(b, 40000, 4);
    PutLe(b, 1, 2);
    PutLe(b, 24, 2);
    for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
    b.resize(b.size() + 120000, 0x80);
    return b;
}

// A GIF whose screen and only frame claim 30000 x 30000.
Bytes GifClaimingHugeSize() {
    Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe(g, 30000, 2);
    PutLe(g, 30000, 2);
    g.insert(g.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});  // two global colours
    g.push_back(0x2C);
    PutLe(g, 0, 2);
    PutLe(g, 0, 2);
    PutLe(g, 30000, 2);
    PutLe(g, 30000, 2);
    g.insert(g.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
    return g;
}

// A little-endian TIFF whose one grey strip claims 40000 x 40000.
Bytes TiffClaimingHugeSize() {
    Bytes t = {'I', 'I', 42, 0};
    PutLe(t, 8, 4);
    const uint16_t tags[][3] = {{256, 4, 40000}, {257, 4, 40000}, {258, 3, 8},     {259, 3, 1}, {262, 3, 1},
                                {273, 4, 200},   {277, 3, 1},     {278, 4, 40000}, {279, 4, 64}};
    PutLe(t, 9, 2);
    for (const auto& tag : tags) {
        PutLe(t, tag[0], 2);
        PutLe(t, tag[1], 2);
        PutLe(t, 1, 4);
        PutLe(t, tag[2], 4);
    }
    PutLe(t, 0, 4);
    t.resize(264, 0x40);
    return t;
}

// A 24-bit BMP of 4 x 2 that reads, to stand in until the package is changed.
Bytes SmallBmp() {
    Bytes b(54 + 24, 0);
    bmpbytes::PutBmp24Headers(b.data(), 4, 2, uint32_t(b.size()), 24);
    std::fill(b.begin() + 54, b.end(), 0x30);
    return b;
}

Bytes Stored(const CBitmapObj& o) {
    uint32_t n = 0;
    const unsigned char* p = o.GetStoredBytes(n);
    return p ? Bytes(p, p + n) : Bytes();
}

// The picture drawn on a white 200 x 100 screen canvas, its pixels.
Bytes Drawn(CBitmapObj& o) {
    o.MoveTo(CRect(0, 0, 200, 100));
    return picture_test::DrawnPixels(200, 100, [&](NxCanvas& canvas) { o.Draw(&canvas, INxObj::Normal); });
}

struct Refused {
    const char* name;
    Bytes bytes;
};

class UnshownPicture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        refused = {{"huge.png", HugePng()},
                   {"huge.jpg", JpegClaimingHugeSize()},
                   {"huge.bmp", BmpClaimingHugeSize()},
                   {"huge.gif", GifClaimingHugeSize()},
                   {"huge.tif", TiffClaimingHugeSize()}};
        for (const Refused& r : refused) {
            std::ofstream(tmp / r.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
        }
    }
    // The picture members of a package, in the order label.xml names them,
    // each compared with the file of that name in the temporary folder, or
    // replaced by it when `replace` is given.
    std::string Members(const std::string& package, const std::string& replace = "") {
        std::ofstream(tmp / "members.py") << R"py(import os, re, sys, zipfile
package, folder, names, replace = sys.argv[1], sys.argv[2], sys.argv[3].split(','), sys.argv[4]
z = zipfile.ZipFile(package)
files = re.findall(r'fileName="([^"]+)"', z.read('label.xml').decode())
if len(files) != len(names):
    print('members', files)
    sys.exit()
wanted = {f: open(os.path.join(folder, n), 'rb').read() for f, n in zip(files, names)}
if replace:
    out = zipfile.ZipFile(replace, 'w', zipfile.ZIP_DEFLATED)
    for info in z.infolist():
        out.writestr(info.filename, wanted.get(info.filename, z.read(info.filename)))
    out.close()
else:
    print(z.testzip(), [z.read(f) == wanted[f] for f in files])
)py";
        std::string names;
        for (const Refused& r : refused) names += (names.empty() ? "" : ",") + std::string(r.name);
        return Shell("/usr/bin/python3 '" + tmp / "members.py" + "' '" + package + "' '" + tmp.path.string() +
                     "' '" + names + "' '" + replace + "'");
    }
    std::vector<CBitmapObj*> Pictures(Ngx& doc) {
        std::vector<CBitmapObj*> out;
        for (CNxObj* o : doc.GetPageList()->Pages().front()->Objects())
            if (auto* p = dynamic_cast<CBitmapObj*>(o)) out.push_back(p);
        return out;
    }

    TempFolder tmp;
    std::vector<Refused> refused;
};

TEST_F(UnshownPicture, EveryFormatTheDecoderRefusesIsKeptNamedAndShownAsThePlaceholder) {
    for (const Refused& r : refused)
        EXPECT_EQ(CImportImage::ReadImageData(r.bytes.data(), uint32_t(r.bytes.size())), nullptr)
            << r.name << " is refused by the decoder";

    // A label whose pictures read, then its picture files swapped for the
    // refused ones, as a label from elsewhere would hold them.
    auto doc = NewDocument();
    const Bytes small = SmallBmp();
    int64_t top = 100;
    for (const Refused& r : refused) {
        auto* o = new CBitmapObj(CRect(100, top, 500, top + 200));
        top += 300;
        o->SetRoot(doc.get());
        o->m_originalName = std::u16string(r.name, r.name + std::char_traits<char>::length(r.name));
        ASSERT_TRUE(o->SetImageBytes(small.data(), uint32_t(small.size()), false, false));
        doc->GetCurrentPage()->Add(o, nullptr);
    }
    const std::string made = tmp / "made.ngx", label = tmp / "label.ngx";
    ASSERT_TRUE(doc->saveNgx(made));
    ASSERT_EQ(Members(made, label), "");

    std::vector<std::u16string> names;
    for (const Refused& r : refused)
        names.emplace_back(r.name, r.name + std::char_traits<char>::length(r.name));
    std::string package = label;
    for (const char* save : {"first.ngx", "second.ngx"}) {
        SCOPED_TRACE(save);
        auto opened = NewDocument();
        ASSERT_TRUE(opened->loadNgx(package, INgx::SerializePlain));
        EXPECT_EQ(opened->GetUnshownPictures(), names);
        const std::vector<CBitmapObj*> pictures = Pictures(*opened);
        ASSERT_EQ(pictures.size(), refused.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictures[i]->m_pBmp, nullptr) << refused[i].name;
            EXPECT_EQ(Stored(*pictures[i]), refused[i].bytes) << refused[i].name;
        }
        package = tmp / save;
        ASSERT_TRUE(opened->saveNgx(package));
        EXPECT_EQ(Members(package), "None [True, True, True, True, True]\n");
    }

    // Drawn exactly as a picture without an image is.
    auto opened = NewDocument();
    ASSERT_TRUE(opened->loadNgx(package, INgx::SerializePlain));
    CBitmapObj empty;
    empty.SetRoot(opened.get());
    const Bytes placeholder = Drawn(empty);
    EXPECT_NE(std::count(placeholder.begin(), placeholder.end(), 0xFF), std::ptrdiff_t(placeholder.size()))
        << "the placeholder's border";
    for (CBitmapObj* p : Pictures(*opened)) EXPECT_EQ(Drawn(*p), placeholder);

    // Printed as a picture without an image is, which is not at all, while
    // the pictures that read print.
    auto printed = [](Ngx& d) {
        int width = 0, height = 0;
        std::vector<uint8_t> rows;
        EXPECT_TRUE(d.getPrintingRows(PrintingImagePrintable, width, height, rows));
        return rows;
    };
    auto unshownDoc = NewDocument(), bare = NewDocument();
    ASSERT_TRUE(unshownDoc->loadNgx(package, INgx::SerializePlain));
    const std::vector<uint8_t> unshown = printed(*unshownDoc);
    ASSERT_TRUE(bare->loadNgx(package, INgx::SerializePlain));
    for (CBitmapObj* p : Pictures(*bare)) p->FreeBMPMemory();
    EXPECT_EQ(unshown, printed(*bare));
    auto shown = NewDocument();
    ASSERT_TRUE(shown->loadNgx(made, INgx::SerializePlain));
    const std::vector<uint8_t> read = printed(*shown);
    EXPECT_EQ(read.size(), unshown.size());
    EXPECT_NE(read, unshown);

    // A label whose pictures all show names none.
    ASSERT_TRUE(opened->loadNgx(made, INgx::SerializePlain));
    EXPECT_TRUE(opened->GetUnshownPictures().empty());
}

// A label whose package lacks a picture's file still opens with everything
// else, and names that picture as it names one that does not read.
TEST_F(UnshownPicture, APictureMissingFromThePackageIsNamedAtOpen) {
    auto doc = NewDocument();
    const Bytes small = SmallBmp();
    for (const char* name : {"kept.bmp", "lost.bmp"}) {
        auto* o = new CBitmapObj(CRect(100, 100, 500, 300));
        o->SetRoot(doc.get());
        o->m_originalName = std::u16string(name, name + std::char_traits<char>::length(name));
        ASSERT_TRUE(o->SetImageBytes(small.data(), uint32_t(small.size()), false, false));
        doc->GetCurrentPage()->Add(o, nullptr);
    }
    const std::string made = tmp / "made.ngx", label = tmp / "label.ngx";
    ASSERT_TRUE(doc->saveNgx(made));
    // The second picture's member is left out of the package.
    std::ofstream(tmp / "drop.py") << R"py(import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
lost = re.findall(r'fileName="([^"]+)"', z.read('label.xml').decode())[1]
out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)
for info in z.infolist():
    if info.filename != lost:
        out.writestr(info.filename, z.read(info.filename))
out.close()
)py";
    ASSERT_EQ(Shell("/usr/bin/python3 '" + tmp / "drop.py" + "' '" + made + "' '" + label + "'"), "");

    auto opened = NewDocument();
    ASSERT_TRUE(opened->loadNgx(label, INgx::SerializePlain));
    EXPECT_EQ(opened->GetUnshownPictures(), std::vector<std::u16string>{u"lost.bmp"});
    const std::vector<CBitmapObj*> pictures = Pictures(*opened);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(Stored(*pictures[0]), small);
    EXPECT_EQ(pictures[1]->m_pBmp, nullptr);
}

}  // namespace
}  // namespace ngxcore
