// The picture's "image:image" element: its settings, and its bytes as a
// package file or as base64 of zlib data, checked against Python's own
// base64, zlib and Pillow.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "image/bitmap/BmpBytes.h"
#include "package/NgxCtrl.h"
#include "PictureTestSupport.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

using picture_test::ReadFile;
using picture_test::Shell;

const std::string kBitmapObjXmlFixtures = std::string(NUVEX_FIXTURES_DIR) + "/image/";
// Parse puts this URI into the text it builds. Taking it from the engine's own table keeps the
// prefix bound to the namespace the reader looks for.
const std::string kImage = CNgxCtrl::kURIs[CNgxCtrl::NS_IMAGE];

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read on the next line. Binary mode keeps picture bytes unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the first child element with this local name. libxml2 keeps the prefix apart from the
// name, so "image" finds image:image. A null node gives null, so lookups can be nested without
// checking each level.
xmlNodePtr Child(xmlNodePtr n, const char* name) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
    return nullptr;
}

// A missing element and a missing attribute give different marker texts, so a failed comparison
// shows which of the two was absent.
std::string Attr(xmlNodePtr n, const char* name) {
    if (!n) return "(no element)";
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
    // xmlGetProp hands out a fresh copy that the caller must free, hence the copy into a
    // std::string first.
    xmlFree(v);
    return s;
}

// Copies the object's bytes, so the result stays valid when the object is a temporary, as in
// Stored(*Read(pe)). An object without stored bytes gives an empty vector.
std::vector<unsigned char> Stored(const CBitmapObj& o) {
    uint32_t n = 0;
    const unsigned char* p = o.GetStoredBytes(n);
    return p ? std::vector<unsigned char>(p, p + n) : std::vector<unsigned char>{};
}

// A 24-bit BMP of w x h whose pixel (x, y) is (x, y, x ^ y).
std::vector<unsigned char> BitmapObjXmlMakeBmp(int w, int h) {
    // Each BMP row is padded to a multiple of 4 bytes: w = 3 uses 9 bytes and gets a stride of 12,
    // w = 2 uses 6 and gets 8. The 54 is the size of the two headers in front of the pixels.
    const uint32_t stride = (w * 3 + 3) & ~3u, size = 54 + stride * h;
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), w, h, size, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stored bottom-up, so the top row y = 0 is written last: with h = 4 it goes
            // to stored row 3.
            unsigned char* p = b.data() + 54 + (h - 1 - y) * stride + 3 * x;
            // A 24-bit BMP stores blue, green, red, so the x ^ y part comes first and x last.
            p[0] = uint8_t(x ^ y), p[1] = uint8_t(y), p[2] = uint8_t(x);
        }
    return b;
}

// Runs pictures through a real package context. Open must come first in every test. Write then
// turns an object into an element, Parse makes one from text, and Read turns either into a new
// object. All of them share ctx, whose temporary folder holds the picture files.
class PictureXml : public ::testing::Test {
protected:
    // May be called again within a test. It replaces the context and sets body anew, so elements
    // from the earlier context should not be used afterwards. A failed ASSERT leaves only this
    // function, not the calling test.
    void Open(uint32_t flags) {
        // With flags 0 picture bytes go to files in the temporary folder; with kFlagsObjects they
        // go into the XML itself.
        ctx = std::make_unique<CNgxCtrl>(nullptr, flags);
        ASSERT_TRUE(ctx->InitXMLPaser(0));
        ctx->CreateXML("document");
        body = ctx->CreateBodyNode();
        ASSERT_NE(body, nullptr);
    }
    // Each call makes a new element under body, so an object can be changed and written again
    // without touching an earlier result. The last argument of SerializeXML picks the direction:
    // true writes, false reads.
    xmlNodePtr Write(CBitmapObj& o) {
        xmlNodePtr element = ctx->CreateNode("image:image", body);
        o.SerializeXML(*ctx, element, true);
        return element;
    }
    std::unique_ptr<CBitmapObj> Read(xmlNodePtr element) {
        // Starting from a default object means that whatever a test finds in it came from the
        // element or from a default.
        auto o = std::make_unique<CBitmapObj>();
        o->SerializeXML(*ctx, element, false);
        return o;
    }
    // Parses an "image:image" element from text into the context.
    xmlNodePtr Parse(const std::string& style) {
        const std::string text = "<nx:document xmlns:nx=\"" +
                                 std::string(CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]) + "\" xmlns:image=\"" +
                                 kImage + "\"><nx:body><image:image>" + style +
                                 "</image:image></nx:body></nx:document>";
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. If loading fails, the test is marked as failed and goes on.
        EXPECT_TRUE(ctx->LoadBuffer(text.c_str(), uint32_t(text.size())));
        // The element comes from the loaded document, while body is left as Open set it. Tests
        // that call Parse do not call Write afterwards.
        return Child(Child(ctx->GetDocNode(), "body"), "image");
    }
    // The folder comes with its trailing separator, so file names are appended directly.
    std::string Temp() const { return ctx->GetCurrentTempFolder(); }

    std::unique_ptr<CNgxCtrl> ctx;
    xmlNodePtr body = nullptr;
};

TEST_F(PictureXml, SettingsRoundTripUnderTheirStoredNames) {
    Open(0);
    CBitmapObj o(CRect(100, 200, 300, 500));
    o.m_bTrimming = true;
    o.m_trimmingShape = 6;
    o.m_rcTrimming = CRect(15, 20, 115, 220);
    o.m_bTransparent = true;
    o.m_transparentColor = 0x123456;
    // Effects are numbered from kEffectBase; this test covers offset 1 here and offset 3 at its
    // end.
    o.m_effect = CBitmapObj::kEffectBase + 1;
    o.m_nBrightness = 70;
    // The ampersand would break the XML if it were not escaped, and the directories show that only
    // the file name is kept.
    o.m_originalName = u"/home/u/pictures/a&b.png";
    xmlNodePtr element = Write(o);
    xmlNodePtr style = Child(element, "imageStyle");
    xmlNodePtr trim = Child(style, "trimming");
    EXPECT_EQ(Attr(trim, "shape"), "STAR");
    // Lengths are stored in points and held in tenths of a point, and the rectangle is stored as
    // origin and size. Left 15 becomes 1.5pt, and right 115 minus left 15 gives 100, or 10pt.
    EXPECT_EQ(Attr(trim, "trimOrgX"), "1.5pt");
    EXPECT_EQ(Attr(trim, "trimOrgY"), "2pt");
    EXPECT_EQ(Attr(trim, "trimOrgWidth"), "10pt");
    EXPECT_EQ(Attr(trim, "trimOrgHeight"), "20pt");
    // Monochrome is stored under the shifted name files rely on.
    EXPECT_EQ(Attr(Child(style, "effect"), "effect"), "GLAYSCALE");
    // No image bytes were set, so there is no file to name.
    EXPECT_EQ(Attr(style, "fileName"), "(absent)");

    auto back = Read(element);
    EXPECT_TRUE(back->m_bTrimming);
    EXPECT_EQ(back->m_trimmingShape, 6);
    EXPECT_EQ(back->m_rcTrimming, CRect(15, 20, 115, 220));
    // The whole-image rectangle comes back as the one given to the constructor; the trimming does
    // not shrink it.
    EXPECT_EQ(back->m_untrimmedPosition, CRect(100, 200, 300, 500));
    EXPECT_TRUE(back->m_bTransparent);
    EXPECT_EQ(back->m_transparentColor, 0x123456u);
    EXPECT_EQ(back->m_effect, CBitmapObj::kEffectBase + 1);
    EXPECT_EQ(back->m_nBrightness, 70);
    EXPECT_EQ(back->m_originalName, u"a&b.png");

    // Only a web address keeps its whole name; a path keeps its file name.
    for (auto [name, stored] : {std::pair{u"http://host/p/x.png", "http://host/p/x.png"},
                                std::pair{u"HTTP://host/p/x.png", "x.png"}}) {
        o.m_originalName = name;
        EXPECT_EQ(Attr(Child(Write(o), "imageStyle"), "originalName"), stored);
    }

    o.m_effect = CBitmapObj::kEffectBase + 3;
    EXPECT_EQ(Attr(Child(Child(Write(o), "imageStyle"), "effect"), "effect"), "INVERT");
}

// Brightness is kept as a label states it; one far outside 0 to 100 still
// only saturates the picture, whichever way it goes.
TEST_F(PictureXml, BrightnessFarOutOfRangeSaturatesThePicture) {
    Open(0);
    const auto bmp = BitmapObjXmlMakeBmp(3, 2);
    for (auto [text, level] :
         {std::pair{"200", 255}, std::pair{"20000000", 255}, std::pair{"-20000000", 0}}) {
        // The settings are read first and the image is set afterwards, so the brightness has to
        // survive SetImageBytes. The value 200 is just outside the range, while 20000000 times 255
        // would no longer fit in 32 bits.
        auto o = Read(Parse(std::string("<image:imageStyle><image:effect effect=\"NONE\" brightness=\"") +
                            text + "\"/></image:imageStyle>"));
        ASSERT_TRUE(o->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
        // The effects are applied to a separate copy, m_pCashBmp, which exists only after this
        // call.
        o->MakeCashBmp();
        ASSERT_NE(o->m_pCashBmp, nullptr) << text;
        const unsigned char* rows = o->m_pCashBmp.get() + 54;
        // A row of 3 pixels has 9 colour bytes and 3 of padding. Rows are 12 bytes apart, and only
        // the 9 are compared because the padding carries no picture.
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(rows[y * 12 + i], level) << text << " byte " << i << " row " << y;
    }
}

TEST_F(PictureXml, AbsentAttributesTakeTheirDefaultsAndMonoIsValidated) {
    Open(0);
    // The style holds nothing at all, so the values checked below are those the object was built
    // with.
    auto none = Read(Parse("<image:imageStyle/>"));
    EXPECT_EQ(none->m_imgPanel.operationKind, 3) << "no mono element keeps the object's settings";
    EXPECT_EQ(none->m_alignInText, 1);

    auto o =
        Read(Parse("<image:imageStyle><image:orgPos/><image:mono gamma=\"0\" reverse=\"1\" "
                   "rgbconvProportionRed=\"50\" rgbconvProportionGreen=\"50\" "
                   "rgbconvProportionBlue=\"50\"/></image:imageStyle>"));
    // An orgPos without attributes still sets a rectangle. The right and bottom edges of 1100 come
    // from an origin of 100 and a size of 1000.
    EXPECT_EQ(o->m_untrimmedPosition, CRect(100, 100, 1100, 1100));
    // A mono element that lacks the attribute gives 0, unlike the 3 that stays when the whole
    // element is missing.
    EXPECT_EQ(o->m_imgPanel.operationKind, 0);
    EXPECT_EQ(o->m_imgPanel.gamma, 100);
    EXPECT_EQ(o->m_imgPanel.reverse, 0);
    // The three shares of 50 add up to 150 and are replaced together by 30, 59 and 11, which add
    // up to 100.
    EXPECT_EQ(o->m_imgPanel.rgbconvProportionRed, 30);
    EXPECT_EQ(o->m_imgPanel.rgbconvProportionGreen, 59);
    EXPECT_EQ(o->m_imgPanel.rgbconvProportionBlue, 11);
}

// A label from elsewhere may store a picture by its position only. Its
// whole image then lies there (around it, for a trimmed one), so that a turn
// or a move keeps the picture's size rather than taking an empty rectangle.
TEST_F(PictureXml, WithoutItsWholeImageRectangleThePictureLiesWhereItsPositionSays) {
    Open(0);
    const std::string position = "<nx:objectStyle x=\"10pt\" y=\"20pt\" width=\"12.8pt\" height=\"6.4pt\"/>";
    // Three ways to lack the rectangle: no style element, an empty one, and one naming a file that
    // is not in the package.
    for (const char* style : {"", "<image:imageStyle/>", "<image:imageStyle fileName=\"gone.bmp\"/>"}) {
        SCOPED_TRACE(style);
        auto o = Read(Parse(position + style));
        // Points times ten: x 10pt is 100 and width 12.8pt is 128, so the right edge is 228; y 200
        // plus height 64 gives 264.
        EXPECT_EQ(o->m_rect, CRect(100, 200, 228, 264));
        EXPECT_EQ(o->m_untrimmedPosition, o->m_rect);
        ASSERT_TRUE(o->Rotate(90));
        // A quarter turn swaps the sides, so 128 x 64 becomes 64 x 128.
        EXPECT_EQ(o->m_rect.Width(), 64);
        EXPECT_EQ(o->m_rect.Height(), 128);
    }
    // The right half of a 40 x 20 image, trimmed, shown on a 20 x 20 pt square.
    const auto bmp = BitmapObjXmlMakeBmp(40, 20);
    // A file in the temporary folder can be named by fileName just as if it had been unpacked from
    // a package.
    WriteFile(Temp() + "half.bmp", std::string(bmp.begin(), bmp.end()));
    auto trimmed = Read(Parse("<nx:objectStyle x=\"0pt\" y=\"0pt\" width=\"20pt\" height=\"20pt\"/>"
                              "<image:imageStyle fileName=\"half.bmp\"><image:trimming flag=\"true\" "
                              "trimOrgX=\"2pt\" trimOrgY=\"0pt\" trimOrgWidth=\"2pt\" trimOrgHeight=\"2pt\"/>"
                              "</image:imageStyle>"));
    EXPECT_EQ(trimmed->m_rect, CRect(0, 0, 200, 200));
    // The trimmed part is 20 of the image's 40 units and is shown 200 wide, a scale of 10. The
    // whole image is therefore 400 wide and begins 20 x 10 = 200 to the left of the visible part,
    // at -200.
    EXPECT_EQ(trimmed->m_untrimmedPosition, CRect(-200, 0, 200, 200));
    // Working back from the whole image and the trimming must give the visible rectangle again.
    EXPECT_EQ(trimmed->GetTrimPos(), trimmed->m_rect);
}

TEST_F(PictureXml, JpegIsStoredAsItselfAndPngAsItsDecodedBmp) {
    Open(0);
    const auto jpeg = ReadFile(kBitmapObjXmlFixtures + "halves.jpg");
    CBitmapObj j(CRect(0, 0, 100, 100));
    ASSERT_TRUE(j.SetImageBytes(jpeg.data(), uint32_t(jpeg.size()), false, false));
    xmlNodePtr je = Write(j);
    const std::string jname = Attr(Child(je, "imageStyle"), "fileName");
    EXPECT_EQ(jname.substr(jname.size() - 4), ".jpg");
    EXPECT_EQ(ReadFile(Temp() + jname), jpeg);
    auto jback = Read(je);
    // The object keeps the JPEG bytes for the next save and holds the decoded picture separately
    // in m_pBmp.
    EXPECT_EQ(Stored(*jback), jpeg);
    EXPECT_NE(jback->m_pBmp, nullptr);

    // Pillow writes the PNG (no gamma chunk, so decoding is exact) and
    // reads back the stored BMP.
    const std::string pngPath = Temp() + "made.png";
    // The picture is small but varied: red reaches 216 and green 200, while blue wraps at 256, so
    // swapped channels or shifted rows would show.
    Shell(
        "/usr/bin/python3 -c \"from PIL import Image; import sys; im=Image.new('RGB',(7,5)); "
        "im.putdata([(x*36,y*50,(x*y*13)%256) for y in range(5) for x in range(7)]); "
        "im.save(sys.argv[1])\" " +
        pngPath);
    const auto png = ReadFile(pngPath);
    ASSERT_FALSE(png.empty());
    CBitmapObj p(CRect(0, 0, 100, 100));
    ASSERT_TRUE(p.SetImageBytes(png.data(), uint32_t(png.size()), false, false));
    xmlNodePtr pe = Write(p);
    const std::string pname = Attr(Child(pe, "imageStyle"), "fileName");
    // ASSERT, since the name is used below to build the path that Pillow opens.
    ASSERT_EQ(pname.substr(pname.size() - 4), ".bmp");
    // Pixels and size are compared, not file bytes, because a PNG and a BMP of the same picture
    // differ as files.
    EXPECT_EQ(Shell("/usr/bin/python3 -c \"from PIL import Image; import sys; "
                    "a=Image.open(sys.argv[1]).convert('RGB'); b=Image.open(sys.argv[2]).convert('RGB'); "
                    "print(a.size==b.size and a.tobytes()==b.tobytes())\" " +
                    pngPath + " " + Temp() + pname),
              "True\n");
    // After a reload the stored bytes are those of the BMP; the PNG file itself is not carried
    // along.
    EXPECT_EQ(Stored(*Read(pe)), ReadFile(Temp() + pname));
}

TEST_F(PictureXml, TransferModeEmbedsZlibBase64ThatPythonDecodes) {
    Open(CNgxCtrl::kFlagsObjects);
    const auto jpeg = ReadFile(kBitmapObjXmlFixtures + "halves.jpg");
    CBitmapObj o(CRect(0, 0, 100, 100));
    ASSERT_TRUE(o.SetImageBytes(jpeg.data(), uint32_t(jpeg.size()), false, false));
    xmlNodePtr element = Write(o);
    xmlNodePtr data = Child(Child(element, "imageStyle"), "fileData");
    ASSERT_NE(data, nullptr);
    // The bytes are in fileData, so no file name may point to a package file as well.
    EXPECT_EQ(Attr(Child(element, "imageStyle"), "fileName"), "(absent)");
    xmlChar* text = xmlNodeGetContent(data);
    WriteFile(Temp() + "data.b64", reinterpret_cast<const char*>(text));
    xmlFree(text);
    // Python decodes the text on its own, so an error made alike by the engine's encoder and
    // decoder would still be noticed here.
    Shell(
        "/usr/bin/python3 -c \"import base64,zlib,sys; open(sys.argv[2],'wb').write("
        "zlib.decompress(base64.b64decode(open(sys.argv[1]).read())))\" " +
        Temp() + "data.b64 " + Temp() + "data.bin");
    EXPECT_EQ(ReadFile(Temp() + "data.bin"), jpeg);
    EXPECT_EQ(Stored(*Read(element)), jpeg);
}

TEST_F(PictureXml, BmpTurnsToTheStoredAngleExceptInOldDocuments) {
    Open(0);
    // Unequal sides make a quarter turn visible in the width alone.
    const auto bmp = BitmapObjXmlMakeBmp(6, 4);
    CBitmapObj o(CRect(0, 0, 100, 100));
    ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    o.Rotate(90);
    xmlNodePtr element = Write(o);
    auto back = Read(element);
    ASSERT_NE(back->m_pBmp, nullptr);
    // Offset 18 of a BMP file holds the image width as a signed 32-bit number.
    EXPECT_EQ(bmpbytes::S32(back->m_pBmp.get() + 18), 4) << "turned image is 4 wide";
    EXPECT_EQ(Stored(*back), bmp) << "the stored bytes stay at angle 0";

    // The same element is read again with only the context's version changed, so the version alone
    // decides whether the stored angle is applied.
    ctx->m_strVersion = u"1.0";
    auto old = Read(element);
    EXPECT_EQ(old->GetObjectAngle(), 0);
    EXPECT_EQ(bmpbytes::S32(old->m_pBmp.get() + 18), 6);
}

// A stream of zeros just past the package's member limit.
std::string ZlibBomb() {
    z_stream zs{};
    deflateInit(&zs, 1);
    // The input is fed from one 1 MiB block of zeros over and over, so the unpacked data never has
    // to be held in memory as a whole.
    std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 16);
    std::string packed;
    // The bound is inclusive: 257 rounds of 1 MiB make 257 MiB, one more than 256.
    for (int i = 0; i <= 256; ++i) {
        zs.next_in = zeros.data();
        zs.avail_in = uInt(zeros.size());
        const int flush = i == 256 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that deflate has more to give, so it is called again until
        // some room is left. Otherwise the stream would lose bytes.
        do {
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return packed;
}

std::string Zlib(const std::string& raw) {
    // compressBound gives the worst-case size for the buffer; compress then sets n to the length
    // really used, and the rest is cut off.
    uLongf n = compressBound(raw.size());
    std::vector<Bytef> buf(n);
    compress(buf.data(), &n, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    return std::string(buf.begin(), buf.begin() + n);
}

// Bytes that are read but do not decode give no image and are kept as read;
// a file name that leads nowhere in the package reads nothing.
TEST_F(PictureXml, BrokenDataLeavesNoImage) {
    Open(0);
    // An 8 x 8 picture takes 54 + 24 x 8 = 246 bytes. Cutting at 60 leaves whole headers but only
    // 6 bytes of pixels. The string copies them before the temporary vector is destroyed.
    const std::string cut(reinterpret_cast<const char*>(BitmapObjXmlMakeBmp(8, 8).data()), 60);
    WriteFile(Temp() + "cut.bmp", cut);
    std::filesystem::create_directories(Temp() + "sub");
    // This file is a valid picture, so if it is not loaded the cause is the folder in its name and
    // not its content.
    const auto bmp = BitmapObjXmlMakeBmp(2, 2);
    WriteFile(Temp() + "sub/ok.bmp", std::string(bmp.begin(), bmp.end()));
    for (const char* name :
         {"cut.bmp", "../cut.bmp", "sub/ok.bmp", "sub\\ok.bmp", "", "/etc/passwd", "missing.bmp"}) {
        auto o = Read(Parse("<image:imageStyle fileName=\"" + std::string(name) + "\"/>"));
        EXPECT_EQ(o->m_pBmp, nullptr) << name;
        const std::vector<unsigned char> kept = std::string(name) == "cut.bmp"
                                                    ? std::vector<unsigned char>(cut.begin(), cut.end())
                                                    : std::vector<unsigned char>();
        // Only the plain name "cut.bmp" is read, so only there are bytes kept, all 60 of them.
        EXPECT_EQ(Stored(*o), kept) << name;
    }

    Open(CNgxCtrl::kFlagsObjects);
    auto encode = [](const std::string& raw) {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < raw.size(); i += 3) {
            // Three bytes form a 24-bit group that is written as four 6-bit digits, with '=' where
            // input is lacking: "BM" gives 0x424D00 and so "Qk0=". The uint8_t casts keep bytes
            // above 127 from being sign-extended.
            uint32_t v = uint8_t(raw[i]) << 16;
            if (i + 1 < raw.size()) v |= uint8_t(raw[i + 1]) << 8;
            if (i + 2 < raw.size()) v |= uint8_t(raw[i + 2]);
            out += k[v >> 18 & 63];
            out += k[v >> 12 & 63];
            out += i + 1 < raw.size() ? k[v >> 6 & 63] : '=';
            out += i + 2 < raw.size() ? k[v & 63] : '=';
        }
        return out;
    };
    // The cases fail at successive stages: base64, zlib, the picture itself, a zlib stream cut to
    // 5 bytes, and one that unpacks to too much. Only the third unpacks completely, so only it
    // keeps bytes.
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"!!!not base64!!!", ""}, {encode("not zlib at all"), ""},
        {encode(Zlib(cut)), cut}, {encode(Zlib("BM").substr(0, 5)), ""},
        {encode(ZlibBomb()), ""},
    };
    for (const auto& c : cases) {
        auto o = Read(
            Parse("<image:imageStyle><image:fileData>" + c.text + "</image:fileData></image:imageStyle>"));
        // The message shows only the first 20 characters, as the text of the last case is very
        // long.
        EXPECT_EQ(o->m_pBmp, nullptr) << c.text.substr(0, 20);
        EXPECT_EQ(Stored(*o), std::vector<unsigned char>(c.kept.begin(), c.kept.end()))
            << c.text.substr(0, 20);
    }
}

// Also for a picture whose bytes are kept without an image.
TEST_F(PictureXml, AnUnwritableDataFileFailsTheSave) {
    const auto bmp = BitmapObjXmlMakeBmp(2, 2);
    // The 2 x 2 picture has 54 + 8 x 2 = 70 bytes, so 60 leave the pixels incomplete.
    const std::vector<unsigned char> cut(bmp.begin(), bmp.begin() + 60);
    for (const auto& bytes : {bmp, cut}) {
        // A new context per round, so that a failure noted in the first cannot pass for one in the
        // second.
        Open(0);
        CBitmapObj o(CRect(0, 0, 100, 100));
        // The result tells whether the bytes decoded: true for the whole picture, false for the
        // cut one.
        EXPECT_EQ(o.SetImageBytes(bytes.data(), uint32_t(bytes.size()), false, false), bytes == bmp);
        // The folder has to go after Open has made the context and before Write needs a place for
        // the file.
        std::filesystem::remove_all(Temp());
        xmlNodePtr element = Write(o);
        EXPECT_TRUE(ctx->HasWriteFailure()) << bytes.size();
        // A name left here would refer to a file that was never written.
        EXPECT_EQ(Attr(Child(element, "imageStyle"), "fileName"), "(absent)");
        EXPECT_FALSE(ctx->Save(Temp() + "x.ngx"));
    }
}

}  // namespace
}  // namespace ngxcore
