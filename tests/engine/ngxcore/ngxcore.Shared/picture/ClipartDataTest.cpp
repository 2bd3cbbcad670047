// The shipped clip art: the catalogues are what the generator writes, pass
// xmllint and read in ElementTree, every item names a known ID and a picture
// of its data set, and every item draws inside its rectangle at each
// quarter turn.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "document/NgxLocalRes.h"
#include "files/NxFolders.h"
#include "PictureTestSupport.h"
#include "picture/CClipartObj.h"
#include "qek/QEKdata.h"

namespace ngxcore {
namespace {

using picture_test::Shell;

// The bundle is found relative to the fixtures folder, so the test reads the resources in the
// source tree.
const std::string kBundle = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle";

TEST(ClipartData, CataloguesAreGeneratedAndReadByTheTools) {
    // With --check the expected result is no output at all, which is why the comparison is with an
    // empty string.
    EXPECT_EQ(Shell("/usr/bin/python3 '" + kBundle + "/tools/make_clipart.py' --check"), "");
    // The asterisk stands outside the quotes so that the shell expands it, while the bundle path
    // stays quoted.
    EXPECT_EQ(Shell("xmllint --noout '" + kBundle + "'/en/ClipCatalogue*.xml"), "");
    // Every item: a known ID name whose data set decodes the item's code.
    const std::string py = R"py(
import glob, os, sys, xml.etree.ElementTree as E
sys.path.insert(0, sys.argv[1] + '/tools')
import romtool
files = {206 + i: n for i, n in enumerate(
    'Ilarm267 Ilasm265 ILBUM271 Ilhom243 Illam269 ILOFM241 ILSPM247 Iltrm249 Ilvim273 Ilwem275 Ilanm251 '
    'Ilbim253 ILEVM245 Ilfim255 ILFOM261 Ilinm257 Ilplm259 Iltom263 ILHUM279 ILSTM281 Iltym277 Yrpro296 '
    'Yrsta297 Kkrem293 NX4_ADD NX4_KIGOU NX4_KIGOU2 Electrical AudioVisual'.split())}
ids = {'CLIPSHAPE': 205}
for name, i in [('PARTSKV310PC', 227), ('PARTSKV320', 228), ('ANIMAL', 216), ('DIRECTION', 206), ('STAR', 207),
                ('BIRD', 217), ('BUILDING', 208), ('EVENT', 218), ('FISH', 219), ('FOOD', 220), ('HOSPITAL', 209),
                ('HUMAN', 224), ('INSECT', 221), ('LABORATORY', 210), ('OFFICE', 211), ('PLANT', 222),
                ('SPORTS', 212), ('STORE', 225), ('TOOL', 223), ('TOY', 226), ('VEHICLE', 213), ('VIDEO', 214),
                ('WEATHER', 215), ('SIGN', 229)]:
    ids[name] = ids[name + 'MONOCHROME'] = i
ids.update({'NX4_ADD': 230, 'NX4_KIGOU': 231, 'NX4_KIGOU2': 232, 'ELECTRICAL': 233, 'AUDIOVISUAL': 234})
decoded, bad, orders, titles = {}, [], [], []
for path in sorted(glob.glob(sys.argv[1] + '/en/*.xml')):
    if os.path.basename(path) == 'strings.xml':
        continue
    root = E.parse(path).getroot()
    base = {b.get('name'): b.text for b in root.findall('BaseData')}
    titles.append(base['Title'])
    orders.append(int(base['Order']))
    if base['Type'] != '1':
        bad.append(path + ' type')
    items = [p.get('name') for p in root.find("List[@name='FileList']")]
    if len(items) < 10:
        bad.append(path + ' has %d items' % len(items))
    for item in items:
        q, idname, code, title = item.split(',', 3)
        if q != 'QEK' or idname not in ids:
            bad.append(item)
            continue
        d = ids[idname]
        if d not in decoded:
            decoded[d] = romtool.decode(open('%s/%s.rom' % (sys.argv[1], files[d]), 'rb').read())
        if int(code) not in decoded[d]:
            bad.append(item + ' not in its set')
print(len(titles), sorted(orders) == list(range(29)), 'Animals' in titles, bad[:5])
)py";
    // The script splits an item at its first three commas only, so a title may contain commas
    // itself. It decodes each data set once and keeps it for later items, and it collects faults
    // in a list instead of stopping at the first.
    std::FILE* f = std::fopen("/tmp/nuvex-clipart-check.py", "w");
    ASSERT_NE(f, nullptr);
    std::fputs(py.c_str(), f);
    std::fclose(f);
    // The output means 29 catalogues, order numbers that are exactly 0 to 28 with no gap or
    // repeat, a catalogue titled "Animals", and no faulty item.
    EXPECT_EQ(Shell("/usr/bin/python3 /tmp/nuvex-clipart-check.py '" + kBundle + "'"), "29 True True []\n");
    std::remove("/tmp/nuvex-clipart-check.py");
}

TEST(ClipartData, EveryShippedItemDrawsInsideItsRectangleAtEachQuarterTurn) {
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    // The picture data must be loaded before anything is drawn; every Draw below depends on it.
    InitQEKdata(data);
    // The local resources are global. They are kept here and put back at the end, so other tests
    // in the process find them as they were.
    auto saved = std::move(g_NgxLocalRes);
    g_NgxLocalRes = std::make_unique<NgxLocalRes>(1033, data);
    // The category list outlives single objects, so it is cleared once the new resources are in
    // place and is then built from them.
    CClipartObj::ClearCategoryList();
    {
        // The rectangle leaves a margin on every side of the 48 x 44 surface, so strokes that
        // leave it can be seen and counted.
        CClipartObj o(CRect(4, 6, 44, 38));
        std::vector<std::u16string> titles;
        o.GetCategoryList(titles);
        ASSERT_EQ(titles.size(), 29u);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), u"Animals"), 1);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48, 44);
        cairo_t* cr = cairo_create(surface);
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
        int items = 0;
        // Collects the items that fail, so that one run goes through them all and reports once.
        std::vector<std::string> empty;
        for (const std::u16string& title : titles)
            for (int i = 0; i <= o.GetMaxIndex(title); ++i) {
                // GetMaxIndex gives the last valid index rather than a count, which is why the
                // loop above includes it.
                o.SetProperties(_ClipartProperty{title, i});
                ++items;
                for (int angle : {0, 90, 180, 270}) {
                    // The surface is painted white before each turn, so any ink found belongs to
                    // this drawing alone.
                    cairo_set_source_rgb(cr, 1, 1, 1);
                    cairo_paint(cr);
                    o.m_nAngle = angle;
                    o.Draw(&canvas, INxObj::Mono);
                    // cairo may hold back drawing, and its surface must be flushed before the
                    // pixel memory is read directly.
                    cairo_surface_flush(surface);
                    int ink = 0, outside = 0;
                    for (int y = 0; y < 44; ++y)
                        for (int x = 0; x < 48; ++x) {
                            // The stride is in bytes, so the row is found first and the pointer
                            // then cast; x counts whole 32-bit pixels.
                            const uint32_t c = reinterpret_cast<const uint32_t*>(
                                cairo_image_surface_get_data(surface) +
                                y * cairo_image_surface_get_stride(surface))[x];
                            // The rectangle covers columns 4 to 43 and rows 6 to 37. One more
                            // pixel is allowed on each side for smoothed edges, giving 3 to 44 and
                            // 5 to 38.
                            const bool inside = x >= 3 && x <= 44 && y >= 5 && y <= 38;
                            // In RGB24 the top byte is unused and may hold anything, so only the
                            // lower 24 bits are compared with white.
                            if ((c & 0xFFFFFF) != 0xFFFFFF) inside ? ++ink : ++outside;
                        }
                    if (ink == 0 || outside)
                        empty.push_back(std::string(o.m_originalName.begin(), o.m_originalName.end()) +
                                        " at " + std::to_string(angle));
                }
            }
        // Without this, empty catalogues would pass, since the loops would have nothing to draw.
        EXPECT_GT(items, 1000);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(empty.empty()) << empty.size() << " first " << empty.front();
        // The canvas lives until the end of the block, so it has to let go of the cairo context
        // before that is destroyed.
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);

        // An ID name's monochrome form reaches the same set: it draws what
        // picture 3 of 216 draws, and not picture 4.
        auto pixels = [](const std::u16string& item, int32_t& id) {
            CClipartObj c(CRect(4, 6, 44, 38));
            // Only the item name is set. The category ID is worked out from it on the way to
            // drawing, so it is read after Draw.
            c.m_originalName = item;
            const std::vector<unsigned char> out =
                picture_test::DrawnPixels(48, 44, [&](NxCanvas& nc) { c.Draw(&nc, INxObj::Mono); });
            id = c.m_categoryId;
            return out;
        };
        int32_t mono = 0, plain = 0, other = 0;
        const auto a = pixels(u"QEK,ANIMALMONOCHROME,3,T", mono);
        EXPECT_EQ(mono, 216);
        // The titles "T" and "Ox" differ as well, which shows that the ID and the number alone
        // choose the picture.
        EXPECT_EQ(a, pixels(u"QEK,ANIMAL,3,Ox", plain));
        // Guards the comparison above: two blank drawings would be equal too, but then this one
        // would match them.
        EXPECT_NE(a, pixels(u"QEK,ANIMAL,4,Water Buffalo", other));
    }
    // The list was built from the temporary resources, so it is dropped before the former ones
    // return.
    CClipartObj::ClearCategoryList();
    g_NgxLocalRes = std::move(saved);
}

}  // namespace
}  // namespace ngxcore
