// The object factory and the queries over the label's objects.
#include "DocumentTestSupport.h"

#include "NCWLayoutZOrder.h"
#include "Log/UsageLogKeys.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWGroup.h"
#include "Object/NCWImage.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImageReader>

#include <cmath>

using namespace doc_test;
using ObjectList = NGXDocument::ObjectList;

namespace {

QSize storedSize(const NCWImage& image) {
    const ByteBuffer& data = image.bitmapData();
    if (!data) return {};
    return QImage::fromData(QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size())))
        .size();
}

DPoint centre(const DRect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

}  // namespace

class ObjectsTest : public DocumentTest {};

namespace {

// What a picture's bitmap is stored at, from its pixels and resolution: the
// size in points (pixels x 72 / dpi) against 1000 x 1000 points of area,
// each side divided by the area ratio; a copy has whole pixels.
QSize referenceStoredSize(QSize pixels, double dpi) {
    const double w = pixels.width() * 72.0 / dpi, h = pixels.height() * 72.0 / dpi;
    const double ratio = w * h / 1e6;
    if (ratio <= 1.0) return pixels;
    return QSize(int(std::trunc(w / ratio)), int(std::trunc(h / ratio)));
}

int dotsPerMeter(double dpi) {
    return int(std::lround(dpi / 0.0254));
}

// A file that names no resolution, from what Qt wrote (it always writes one
// where the format has room): a PNG without its pHYs chunk, a JPEG whose
// density gives an aspect ratio alone; a WebP has no room for one.
QByteArray withoutResolution(QByteArray bytes, const QByteArray& format) {
    if (format == "png") {
        const qsizetype at = bytes.indexOf("pHYs");
        if (at >= 4) bytes.remove(at - 4, 4 + 4 + 9 + 4);
    } else if (format == "jpeg") {
        const qsizetype at = bytes.indexOf("JFIF");
        if (at >= 0 && at + 11 < bytes.size()) bytes.replace(at + 7, 5, QByteArray("\0\0\1\0\1", 5));
    }
    return bytes;
}

}  // namespace

// The limit is on the size in points: a fine picture keeps its pixels and a
// coarse one is cut to the same area of the label, from a file of each
// resolution and from a picture in memory.
TEST_F(ObjectsTest, PicturesAreSizedInPoints) {
    NGXDocument doc;
    const QSize sizes[] = {{400, 300}, {2000, 2000}, {3000, 1000}, {4000, 3000}};
    for (double dpi : {72.0, 96.0, 144.0, 300.0, 600.0}) {
        for (QSize pixels : sizes) {
            QImage picture(pixels, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.setDotsPerMeterX(dotsPerMeter(dpi));
            picture.setDotsPerMeterY(dotsPerMeter(dpi));
            const QString file = path(QStringLiteral("picture.png"));
            ASSERT_TRUE(picture.save(file));
            auto fromFile = doc.createImageObject(file);
            ASSERT_TRUE(fromFile);
            EXPECT_EQ(storedSize(*fromFile), referenceStoredSize(pixels, dpi))
                << pixels.width() << "x" << pixels.height() << " px at " << dpi << " dpi, from a file";
            // In memory a picture at the screen's resolution cannot be told
            // from one without any, and counts 72 dpi.
            if (picture.dotsPerMeterX() == QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX()) continue;
            auto inMemory = doc.createImageObject(picture);
            ASSERT_TRUE(inMemory);
            EXPECT_EQ(storedSize(*inMemory), referenceStoredSize(pixels, dpi))
                << pixels.width() << "x" << pixels.height() << " px at " << dpi << " dpi, in memory";
        }
    }
    // A file that names no resolution counts 72 dpi, in each format.
    for (const QByteArray format : {"png", "jpeg", "webp"}) {
        for (QSize pixels : sizes) {
            QImage picture(pixels, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, format.constData()));
            QFile file(path(QStringLiteral("unnamed.") + QString::fromLatin1(format)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(withoutResolution(bytes, format));
            file.close();
            auto image = doc.createImageObject(file.fileName());
            ASSERT_TRUE(image) << format.constData();
            EXPECT_EQ(storedSize(*image), referenceStoredSize(pixels, 72.0))
                << format.constData() << " of " << pixels.width() << " px, no resolution";
        }
    }
}

// A picture file that ends before its picture does goes onto no label:
// its reader would make the rest up. The whole file goes on.
TEST_F(ObjectsTest, PictureFilesCutShortAreNotInserted) {
    NGXDocument doc;
    // Its data, not its headers, takes most of the file.
    QImage picture(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    for (const char* format : {"jpeg", "bmp"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, format));
        const QString whole = path(QStringLiteral("whole.") + QString::fromLatin1(format));
        const QString cut = path(QStringLiteral("cut.") + QString::fromLatin1(format));
        for (const auto& [file, length] :
             {std::pair{whole, bytes.size()}, std::pair{cut, bytes.size() / 2}}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes.left(length));
        }
        const size_t before = doc.allObjects(false).size();
        EXPECT_FALSE(doc.createImageObject(cut)) << format;
        EXPECT_EQ(doc.allObjects(false).size(), before) << format;
        EXPECT_TRUE(doc.createImageObject(whole)) << format;
    }
}

// A small file whose header asks for more memory than the picture reader
// allows (a grey PNG of one colour, 1.5 times the limit) is turned away as
// the reader turns it away, not decoded into memory of the label's own.
TEST_F(ObjectsTest, APictureLargerThanTheReaderAllowsIsNotInserted) {
    const int limit = QImageReader::allocationLimit();
    ASSERT_GT(limit, 0);
    const int side = int(std::sqrt(limit * 1.5) * 1024);
    const QString big = path(QStringLiteral("big.png"));
    ASSERT_TRUE(
        run(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"py(import struct, sys, zlib
side, out = int(sys.argv[1]), sys.argv[2]
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
z = zlib.compressobj(9)
row = bytes(side + 1)
data = b''.join(z.compress(row) for _ in range(side)) + z.flush()
open(out, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 0, 0, 0, 0))
                      + chunk(b'IDAT', data) + chunk(b'IEND', b''))
)py"),
                                        QString::number(side), big}));
    EXPECT_TRUE(QImageReader(big).read().isNull());
    NGXDocument doc;
    EXPECT_FALSE(doc.createImageObject(big));
    EXPECT_TRUE(doc.allObjects(false).empty());
}

namespace {

// The colour of pixel (x, y), top row first, of the BMP file image a picture
// stores: 24 bits opaque, 32 bits with straight alpha.
QRgb storedPixel(const NCWImage& image, int x, int y) {
    const ByteBuffer& data = image.bitmapData();
    if (!data || data->size() < 54 || (*data)[0] != 'B' || (*data)[1] != 'M') return 0x12345678;
    auto u32 = [&](size_t at) {
        return uint32_t((*data)[at]) | uint32_t((*data)[at + 1]) << 8 | uint32_t((*data)[at + 2]) << 16 |
               uint32_t((*data)[at + 3]) << 24;
    };
    const int width = int(u32(18)), height = int(u32(22)), bpp = (*data)[28];
    const size_t row = size_t((width * bpp + 31) / 32 * 4);
    const size_t at = u32(10) + size_t(height - 1 - y) * row + size_t(x) * size_t(bpp / 8);
    if (x >= width || y >= height || at + size_t(bpp / 8) > data->size()) return 0x12345678;
    const uint8_t* p = data->data() + at;
    return qRgba(p[2], p[1], p[0], bpp == 32 ? p[3] : 255);
}

}  // namespace

// Pictures Qt holds with a colour table (two-colour and palette PNGs, GIFs,
// BMPs) reach the label in their own colours, transparent parts included,
// whether they come from a file or from memory.
TEST_F(ObjectsTest, PalettePicturesKeepTheirColoursAndTransparency) {
    NGXDocument doc;
    struct Case {
        const char* what;
        QImage::Format format;
        QList<QRgb> table;
    };
    const Case cases[] = {
        {"black and white", QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)}},
        {"white and black", QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"red on white", QImage::Format_Mono, {qRgb(255, 0, 0), qRgb(255, 255, 255)}},
        {"purple and black", QImage::Format_Mono, {qRgb(128, 0, 128), qRgb(0, 0, 0)}},
        {"red on clear", QImage::Format_Indexed8, {qRgba(0, 0, 0, 0), qRgb(255, 0, 0)}},
        {"two-colour red on clear", QImage::Format_Mono, {qRgba(0, 0, 0, 0), qRgb(255, 0, 0)}},
    };
    for (const Case& c : cases) {
        QImage picture(4, 2, c.format);
        picture.setColorTable(c.table);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) picture.setPixel(x, y, (x + y) % 2);
        const QString file = path(QStringLiteral("palette.png"));
        ASSERT_TRUE(picture.save(file)) << c.what;
        for (const bool fromFile : {false, true}) {
            auto image = fromFile ? doc.createImageObject(file) : doc.createImageObject(picture);
            ASSERT_TRUE(image) << c.what;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    const QRgb want = c.table[(x + y) % 2], got = storedPixel(*image, x, y);
                    // A clear pixel's colour is not kept.
                    if (qAlpha(want) == 0)
                        EXPECT_EQ(qAlpha(got), 0)
                            << c.what << (fromFile ? " from a file" : "") << " at " << x;
                    else
                        EXPECT_EQ(got, want)
                            << c.what << (fromFile ? " from a file" : "") << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ObjectsTest, TheFactoryGivesEachKindTheApplicationsStartingAttributes) {
    NGXDocument doc;
    // Image sizes, in points (the pixels at the picture's resolution, 72 dpi
    // when it names none): each side is divided by the area ratio.
    struct Picture {
        QSize given;
        int dpi;  // 0: none named
        QSize stored;
    };
    const Picture images[] = {{{1000, 1000}, 0, {1000, 1000}},
                              {{1001, 1000}, 0, {1000, 999}},
                              {{2000, 2000}, 0, {500, 500}},
                              {{4000, 500}, 0, {2000, 250}},
                              // 1000 x 1000 and 720 x 720 points, kept whole (as pixels they would
                              // be cut to 500 and to 333).
                              {{2000, 2000}, 144, {2000, 2000}},
                              {{3000, 3000}, 300, {3000, 3000}}};
    for (const auto& [given, dpi, stored] : images) {
        QImage picture(given, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (dpi) {
            picture.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
            picture.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        }
        auto image = doc.createImageObject(picture);
        ASSERT_TRUE(image);
        EXPECT_EQ(storedSize(*image), stored) << given.width() << "x" << given.height() << " at " << dpi;
        EXPECT_TRUE(image->effect() == NCWEffect::Grayscale);  // a monochrome display
        EXPECT_TRUE(image->binarizationMethod() == NCWBinarizationMethod::ErrorDiffusion);
    }
    EXPECT_FALSE(doc.createImageObject(path(QStringLiteral("no such picture.png"))));

    // The factory's size is what the add step receives; the engine's first
    // placement may then fit the text to the tape.
    int64_t sizeAtAdd = 0;
    auto text = doc.createTextObject([&](const std::shared_ptr<NCWObject>& o, NCWNgx& ngx) {
        sizeAtAdd = std::dynamic_pointer_cast<NCWText>(o)->fontSize();
        NGXDocument::addObject(o, ngx);
    });
    EXPECT_EQ(sizeAtAdd, 24);
    EXPECT_TRUE(text->horizontalAlign() == NCWTextHorizontalAlign::LEFT);
    EXPECT_FALSE(text->undetermined());

    auto cal = doc.createCalendarObject(NCWCalendarFormat::Other2);
    EXPECT_EQ(cal->startingYear(), QDate::currentDate().year());
    EXPECT_EQ(cal->startingMonth().position() + 1, QDate::currentDate().month());
    EXPECT_EQ(cal->timePeriod(), 1);
    const std::vector<NCWCalendarWeek> weekend{NCWCalendarWeek(NCWCalendarWeek::Sunday),
                                               NCWCalendarWeek(NCWCalendarWeek::Saturday)};
    EXPECT_TRUE(cal->weeklyHolidays() == weekend);
    EXPECT_EQ(cal->publicHolidaysColor().kind(), NCWColor::BLACK);
    EXPECT_EQ(cal->weeklyHolidaysColor().kind(), NCWColor::BLACK);

    for (const auto& [category, end] : std::vector<std::pair<NCWArrangeCategory, int64_t>>{
             {NCWArrangeCategory::Line, 100}, {NCWArrangeCategory::PolyLine, 100}, {NCWArrangeCategory::Circle, 360},
             {NCWArrangeCategory::Rectangle, 360}, {NCWArrangeCategory::Arcline, 100}, {NCWArrangeCategory::Sineline, 100}}) {
        auto arranged = doc.createArrangeTextObject("abc", category);
        ASSERT_TRUE(arranged);
        EXPECT_EQ(arranged->startAngle(), 0);
        // The factory asks 360 of closed shapes; the engine bounds their
        // angles (a circle to 359, a rectangle keeps its 100).
        if (end == 100) {
            EXPECT_EQ(arranged->endAngle(), 100);
        } else {
            EXPECT_GE(arranged->endAngle(), 100);
        }
    }
    for (auto shape : {std::shared_ptr<NCWObject>(doc.createPolyObject()), std::shared_ptr<NCWObject>(doc.createRectObject()),
                       std::shared_ptr<NCWObject>(doc.createRoundRectObject()),
                       std::shared_ptr<NCWObject>(doc.createEllipseObject()),
                       std::shared_ptr<NCWObject>(doc.createPolygonObject({}))})
        EXPECT_EQ(shape->lineWidth(), 3);

    auto table = doc.createTableObject(3, 4);
    EXPECT_EQ(table->rowNumber(), 3);
    EXPECT_EQ(table->columnNumber(), 4);
    EXPECT_FALSE(table->autoSize() || table->keepSize());

    const size_t onLabel = doc.allObjects(false).size();
    EXPECT_TRUE(doc.createBarcodeObject());
    EXPECT_EQ(doc.allObjects(false).size(), onLabel);  // a barcode waits for its editor

    // A stamp runs across landscape paper; only the format of its kind is set.
    auto date = doc.createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    EXPECT_EQ(date->isVertical(), doc.ngx().sheet().paper().orientation() == NCWPaperOrientation::Portrait);
    EXPECT_TRUE(date->dateOrTime());
    EXPECT_EQ(date->year(), QDate::currentDate().year());
}

TEST_F(ObjectsTest, QueriesHitTestsAndFitting) {
    NGXDocument doc;
    NCWCanvas canvas;
    auto text = doc.createTextObject();
    text->setText("under the frame");
    auto frame = doc.createFrameObject(NCWFrameCategory::Basic, 1);
    ASSERT_TRUE(text && frame);
    frame->setObjRect(text->objRect());
    doc.ngx().sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, {frame});
    ASSERT_TRUE(std::dynamic_pointer_cast<NCWFrame>(doc.allObjects(false).front()));  // the frame is in front
    const DPoint at = canvas.lpToDPPoint(centre(text->objRect()));
    auto hit = doc.object(at, canvas);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(*hit == *text);  // a frame never hides what lies under it
    EXPECT_TRUE(doc.databaseObject(at, canvas, false) && *doc.databaseObject(at, canvas, false) == *text);

    // Kinds and counts look at the top level only.
    auto r1 = doc.createRectObject(), r2 = doc.createRectObject();
    auto line = doc.createPolyObject();
    auto cellTable = doc.createTableObject(1, 1);
    auto inCell = doc.createTextObject([&](const std::shared_ptr<NCWObject>& o, NCWNgx&) {
        cellTable->allCells().front()->assignObject(*o);
    });
    EXPECT_EQ(doc.allObjects(NCWObjectType::TEXT).size(), 1u);
    EXPECT_EQ(doc.allObjects(NCWObjectType::TABLE).size(), 1u);
    EXPECT_GT(doc.allObjects(true).size(), doc.allObjects(false).size());
    const std::map<std::string, int> counts = doc.allObjectsCount();
    EXPECT_EQ(counts.at(kZDObjectShapeCountKey), 3);
    EXPECT_EQ(counts.at(kZDObjectTextCountKey), 1);

    // Removing two of three selected objects tells the observers once.
    doc.setSelectedObjects({r1, r2, line});
    doc.deleteObjects({r1, line});
    ASSERT_EQ(doc.selectedObjects().size(), 1u);
    EXPECT_TRUE(*doc.selectedObjects()[0] == *r2);
    // An object named twice, or already removed, is removed once and never
    // handed to the engine again; a group takes its members with it.
    const size_t left = doc.allObjects(false).size();
    doc.deleteObjects({r2, r2});
    doc.deleteObject(r2);
    doc.deleteObject(line);
    EXPECT_EQ(doc.allObjects(false).size(), left - 1);
    EXPECT_TRUE(doc.selectedObjects().empty());
    auto m1 = doc.createRectObject(), m2 = doc.createRectObject();
    auto group = doc.createGroupObject({m1, m2});
    ASSERT_TRUE(group);
    const size_t grouped = doc.allObjects(false).size();
    doc.deleteObjects({group, std::dynamic_pointer_cast<NCWGroup>(group)->objects().at(0)});
    EXPECT_EQ(doc.allObjects(false).size(), grouped - 1);

    // Two objects side by side (200 x 100) fill the print area.
    NGXDocument fit;
    auto a = fit.createRectObject(), b = fit.createRectObject();
    a->setObjRect(DRect(100, 100, 100, 100));
    b->setObjRect(DRect(200, 100, 100, 100));
    const DRect P = fit.ngx().sheet().paper().printRect();
    const double s = std::min(P.size.width / 200, P.size.height / 100);
    fit.fitObjectsSizeToPrintArea({a, b}, true);
    EXPECT_NEAR(a->objRect().origin.x, P.origin.x, 1);
    EXPECT_NEAR(a->objRect().origin.y, P.origin.y, 1);
    EXPECT_NEAR(b->objRect().origin.x, P.origin.x + 100 * s, 1);
    EXPECT_NEAR(b->objRect().size.width, 100 * s, 1);
    EXPECT_NEAR(b->objRect().size.height, 100 * s, 1);
    fit.fitObjectsSizeToPrintArea({a, b}, false);
    EXPECT_NEAR(a->objRect().size.width + b->objRect().size.width, P.size.width, 2);
    EXPECT_NEAR(a->objRect().size.height, P.size.height, 1);
    auto flat = fit.createPolyObject();  // a box without height is left alone
    const DRect before = flat->objRect();
    if (before.size.height == 0 || before.size.width == 0) {
        fit.fitObjectsSizeToPrintArea({flat}, true);
        EXPECT_EQ(flat->objRect(), before);
    }
}

TEST_F(ObjectsTest, TheFullColourModelShowsImagesWithoutEffectEverywhere) {
    NGXDocument doc;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto top = doc.createImageObject(picture);
    auto grouped = doc.createImageObject(picture);
    auto other = doc.createRectObject();
    doc.createGroupObject({grouped, other});
    auto table = doc.createTableObject(1, 1);
    doc.createImageObject(picture, [&](const std::shared_ptr<NCWObject>& o, NCWNgx&) {
        table->allCells().front()->assignObject(*o);
    });
    doc.changePrinter(NCWPrinter::XU_300W);
    EXPECT_TRUE(doc.ngx().showMode() == NCWShowMode::FullColor);
    EXPECT_EQ(doc.ngx().sheet().paper().margin().x, 0);
    EXPECT_EQ(doc.ngx().sheet().paper().margin().y, 0);
    int images = 0;
    for (const auto& o : doc.allObjects(true))
        if (auto image = std::dynamic_pointer_cast<NCWImage>(o)) {
            ++images;
            EXPECT_TRUE(image->effect() == NCWEffect::None);
        }
    EXPECT_EQ(images, 3);
    // Back to a tape printer: one colour, grey images.
    doc.changePrinter(NCWPrinter::NX_S140W);
    EXPECT_TRUE(doc.ngx().showMode() == NCWShowMode::Mono);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWImage>(doc.allObjects(NCWObjectType::IMAGE).at(0))->effect() ==
                NCWEffect::Grayscale);
}

namespace {
class Highlights : public QObject, public NGXDocumentDelegate {
public:
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> calls;
    void ngxDocumentDidChangeHighlightField(NGXDocument&, const std::optional<std::string>& field,
                                            const std::optional<std::string>& old) override {
        calls.emplace_back(field, old);
    }
};
}  // namespace

TEST_F(ObjectsTest, LinkedTextsKeepTheirMinimumBoxAndFieldsLandOnlyOnWhatTakesThem) {
    NGXDocument doc;
    auto measure = doc.createTextObject();
    measure->setControl(NCWTextControl::FREE);
    measure->setFontSize(NGXDocument::DefaultFontSize);
    measure->setText(NGXDocument::MinimunText);
    const DRect minimum = measure->objRect();
    doc.deleteObject(measure);

    bool called = false;
    auto linked = doc.createConnectedTextObject([&](NCWText& t) {
        called = true;
        EXPECT_TRUE(t.text().empty());
    });
    ASSERT_TRUE(linked && called);
    EXPECT_GE(linked->objRect().size.width, minimum.size.width);
    EXPECT_GE(linked->objRect().size.height, minimum.size.height);
    EXPECT_TRUE(linked->control() == NCWTextControl::FIXEDFRAME);
    EXPECT_TRUE(linked->verticalAlign() == NCWTextVerticalAlign::CENTER);

    // A field dropped on an empty cell makes the cell a text only when asked.
    NCWCanvas canvas;
    auto table = doc.createTableObject(1, 1);
    doc.ngx().sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, {table});
    const DPoint at = canvas.lpToDPPoint(centre(table->allCells().front()->size()));
    EXPECT_EQ(doc.databaseObject(at, canvas, false), nullptr);
    auto made = doc.databaseObject(at, canvas, true);
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWText>(made));
    EXPECT_TRUE(table->allCells().front()->object() != nullptr);

    Highlights h;
    doc.addDelegate(&h);
    doc.setHighlightFiled(std::string("Name"));
    doc.setHighlightFiled(std::string("Name"));  // the same name tells nobody
    doc.setHighlightFiled(std::nullopt);
    ASSERT_EQ(h.calls.size(), 2u);
    EXPECT_EQ(h.calls[1].first, std::nullopt);
    EXPECT_EQ(h.calls[1].second, std::optional<std::string>("Name"));
}

// A linear barcode's width comes from its data and module width: put into a
// cell of a table that fills a 62 mm label it would widen its column past
// the print area. Fitted to the cell it takes the widest module that fits and
// leaves the table as it was; data too long for any module width is refused
// with the barcode unchanged.
TEST_F(ObjectsTest, BarcodesTakeTheWidestModuleThatFitsTheirCell) {
    NGXDocument doc;
    doc.ngx().changePrinter(NCWPrinter::HV_2120NWB);
    doc.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
    auto table = doc.createTableObject(3, 3);
    ASSERT_TRUE(table);
    const DRect area = doc.ngx().sheet().paper().printRect();
    const double width = table->objRect().size.width;
    ASSERT_LE(width, area.size.width + 0.5);
    struct Case {
        const char* data;
        bool fits;
    };
    for (const Case& c : {Case{"12", true}, Case{"CODE128 DATA THAT NEEDS ROOM", false}}) {
        // As the barcode dialog's result reaches a cell: laid out on the
        // label, then a copy read from its XML.
        NCWObjectManager& manager = doc.ngx().sheet().objectManager();
        auto made = doc.createBarcodeObject();
        ASSERT_TRUE(made);
        made->setBcdProtocol(7);  // CODE128
        made->setData(c.data);
        NGXDocument::addObject(made, doc.ngx());
        const std::string exported = manager.exportObjects({made});
        manager.deleteObject(*made);
        const NGXDocument::ObjectList copies = manager.importObjects(exported, false);
        ASSERT_EQ(copies.size(), 1u);
        auto barcode = std::dynamic_pointer_cast<NCWBarcode>(copies.front());
        ASSERT_TRUE(barcode);
        const NCWBarcodeWidth came = barcode->width();
        auto cell = table->cell(3, 3);
        ASSERT_TRUE(cell);
        const DRect room = cell->size();
        ASSERT_GT(barcode->objRect().size.width, room.size.width) << c.data << ": wider than its cell as it comes";
        ASSERT_EQ(NGXDocument::fitBarcodeToCell(*barcode, room), c.fits) << c.data;
        if (!c.fits) {
            EXPECT_EQ(barcode->width(), came) << c.data;
            continue;
        }
        EXPECT_LE(barcode->objRect().size.width, room.size.width) << c.data;
        EXPECT_LT(barcode->width().rawValue(), came.rawValue()) << c.data;
        // The widest that fits: the next one up would not.
        EXPECT_EQ(barcode->width(), NCWBarcodeWidth(NCWBarcodeWidth::Medium)) << c.data;
        ASSERT_TRUE(cell->assignObject(*barcode));
        EXPECT_NEAR(table->objRect().size.width, width, 0.5) << c.data << ": the table kept its width";
    }
}
