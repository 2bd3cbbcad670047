// Pictures in a whole saved label: the package holds a JPEG as it came and a
// PNG as a BMP of the same pixels, label.xml passes xmllint, and reading and
// saving again gives the same canonical label. Checked with Python's
// zipfile, cmp and Pillow. A grey picture on screen takes the medium's ink
// and paper colours.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "image/bitmap/BmpBytes.h"
#include "printer/sheet/LaySheet.h"
#include "PictureTestSupport.h"
#include "ScreenTintSupport.h"
#include "picture/CBitmapObj.h"
#include "picture/CClipartObj.h"

namespace ngxcore {
namespace {

using picture_test::ReadFile;

using document_test::EngineTest;
using document_test::Shell;
using document_test::TempFolder;

const std::string kFixtures = std::string(NUVEX_FIXTURES_DIR) + "/image/";

class PictureDocument : public EngineTest {};

TEST_F(PictureDocument, PicturesSurviveTheSavedPackage) {
    TempFolder tmp;
    const std::string png = tmp / "made.png";
    // Pillow writes no gamma chunk, so both sides decode the same pixels.
    ASSERT_EQ(Shell("/usr/bin/python3 -c \"from PIL import Image; import sys; im=Image.new('RGB',(9,6)); "
                    "im.putdata([(x*28,y*40,(x*y*17)%256) for y in range(6) for x in range(9)]); "
                    "im.save(sys.argv[1])\" '" +
                    png + "'"),
              "");
    auto doc = NewDocument();
    int n = 0;
    for (const std::string& file : {kFixtures + "halves.jpg", png}) {
        auto bytes = ReadFile(file);
        auto* o = new CBitmapObj(CRect(100 + 600 * n, 100, 400 + 600 * n, 400));
        o->SetRoot(doc.get());
        ASSERT_TRUE(o->SetImageBytes(bytes.data(), uint32_t(bytes.size()), false, false));
        o->m_bTrimming = n == 0;
        o->m_trimmingShape = 6;
        o->m_rcTrimming = CRect(2, 2, 12, 12);
        doc->GetCurrentPage()->Add(o, nullptr);
        ++n;
    }
    const std::string first = tmp / "first.ngx", second = tmp / "second.ngx";
    ASSERT_TRUE(doc->saveNgx(first));

    // Every member unpacks, the JPEG member is the fixture byte for byte, and
    // Pillow reads the PNG's pixels from the BMP member.
    std::ofstream(tmp / "check.py") << R"py(import sys, zipfile, subprocess, re
from PIL import Image
z = zipfile.ZipFile(sys.argv[1])
print(z.testzip())
z.extractall(sys.argv[2])
label = z.read('label.xml').decode()
names = re.findall(r'fileName="([^"]+)"', label)
print(len(names), [n.rsplit('.', 1)[-1] for n in names])
jpg = [n for n in names if n.endswith('.jpg')][0]
r = subprocess.run("unzip -p '%s' '%s' | cmp - '%s'" % (sys.argv[1], jpg, sys.argv[3]), shell=True)
print('jpeg', r.returncode)
bmp = [n for n in names if n.endswith('.bmp')][0]
print('bmp', list(Image.open(z.open(bmp)).convert('RGB').getdata()) == list(Image.open(sys.argv[4]).getdata()))
)py";
    EXPECT_EQ(Shell("/usr/bin/python3 '" + tmp / "check.py" + "' '" + first + "' '" + tmp / "first" + "' '" +
                    kFixtures + "halves.jpg' '" + png + "'"),
              "None\n2 ['jpg', 'bmp']\njpeg 0\nbmp True\n");
    EXPECT_EQ(Shell("xmllint --noout '" + tmp / "first/label.xml" + "'"), "");

    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(first, INgx::SerializePlain));
    CLayoutPage* page = again->GetPageList()->Pages().front();
    ASSERT_EQ(page->Objects().size(), 2u);
    auto* star = dynamic_cast<CBitmapObj*>(page->Objects().front());
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->m_bTrimming);
    EXPECT_EQ(star->m_trimmingShape, 6);
    ASSERT_TRUE(again->saveNgx(second));
    EXPECT_EQ(
        Shell("cd '" + tmp.path.string() + "' && mkdir -p second && cd second && unzip -qo ../second.ngx"),
        "");
    const std::string a = Shell("xmllint --c14n '" + tmp / "first/label.xml" + "'"),
                      b = Shell("xmllint --c14n '" + tmp / "second/label.xml" + "'");
    EXPECT_NE(a.find("image:image"), std::string::npos);
    EXPECT_EQ(a, b);
}

// The document's user-data entries are the clip-art category list's: writing
// an archive needs a user category, and reading it back brings that one.
TEST_F(PictureDocument, ClipartUserDataGoesThroughTheCategoryList) {
    TempFolder tmp;
    const std::string archive = tmp / "user.zip";
    auto doc = NewDocument();
    CClipartObj::ClearCategoryList();
    CClipartObj o;
    ASSERT_TRUE(o.AddCategory(u"Mine"));
    EXPECT_EQ(doc->GetClipartUserData(archive), 1);
    CClipartObj::ClearCategoryList();
    EXPECT_EQ(doc->SetClipartUserData(archive), 1);
    EXPECT_TRUE(o.IsUserCategory(u"Mine"));
    EXPECT_EQ(doc->SetClipartUserData(archive), 0) << "the list is built once";
    CClipartObj::ClearCategoryList();
}

// Black turns into the ink colour and white into the paper colour, to the
// level, whichever way each channel runs; black ink on white paper, and a
// picture with colour, draw as they are.
TEST_F(PictureDocument, AGreyPictureOnScreenTakesTheMediumsInkAndPaper) {
    auto doc = NewDocument();
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->m_bMonoDefault = false;
    // One row: a black pixel, then one of the colour 0xRRGGBB.
    auto picture = [&](uint32_t right) {
        std::vector<unsigned char> b(54 + 8, 0);
        bmpbytes::PutBmp24Headers(b.data(), 2, 1, 62, 8);
        b[57] = right & 0xFF, b[58] = (right >> 8) & 0xFF, b[59] = right >> 16;
        auto* o = new CBitmapObj(CRect(0, 0, 100, 50));
        o->SetRoot(doc.get());
        EXPECT_TRUE(o->SetImageBytes(b.data(), uint32_t(b.size()), false, false));
        o->MoveTo(CRect(0, 0, 100, 50));
        doc->GetCurrentPage()->Add(o, nullptr);
        return o;
    };
    auto drawn = [](CBitmapObj* o) {
        return screen_tint::LeftAndRight([o](NxCanvas& canvas) {
            o->Draw(&canvas, INxObj::DrawFlag(INxObj::Mono | INxObj::MonoWithPaperColor));
        });
    };
    CBitmapObj* grey = picture(0xFFFFFF);
    CBitmapObj* colour = picture(0xFF0000);
    for (const auto& m : screen_tint::Media()) {
        sheet->m_rgbMonoInk = m.ink;
        sheet->m_rgbMonoPaper = m.paper;
        EXPECT_EQ(drawn(grey), std::make_pair(m.black, m.white)) << std::hex << m.ink << " on " << m.paper;
        EXPECT_EQ(drawn(colour), std::make_pair(0x000000u, 0xFF0000u)) << std::hex << m.ink << " on " << m.paper;
    }
}

}  // namespace
}  // namespace ngxcore
