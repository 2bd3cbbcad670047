// The print image's quarter turn and mirror against ImageMagick's own on the
// same picture: every pixel, alpha included, must agree.
#include "../../AppTestSupport.h"
#include "Print/ImageTurns.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 200 x 100 with a transparent band and half-transparent corners, so a turn
// that loses alpha or a mirror that is a half turn both show.
QImage sample() {
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int a = 255;
            if (x >= 150) a = 0;
            else if (x < 20 && y < 20) a = 128;
            image.setPixel(x, y, qRgba(x, y * 2, (x + y) % 256, a));
        }
    return image;
}

// Number of differing pixels ImageMagick counts, or -1 when it could not run.
long differences(const QString& a, const QString& b) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), a, b,
                                                 QStringLiteral("null:")});
    if (!p.waitForFinished(20000)) return -1;
    bool ok = false;
    const long n = QString::fromUtf8(p.readAllStandardError()).trimmed().toLong(&ok);
    return ok ? n : -1;
}

bool magick(const QStringList& args) {
    return QProcess::execute(QStringLiteral("/usr/bin/convert"), args) == 0;
}

TEST(ImageTurnsMagick, QuarterHalfTurnAndMirrorEqualImageMagick) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.png"));
    // What the turns work on: premultiplied, so ImageMagick gets the same
    // colours (a transparent pixel has none left).
    const QImage source = sample().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(source.convertToFormat(QImage::Format_ARGB32).save(in));
    const struct {
        const char* name;
        QStringList args;
        QImage ours;
    } cases[] = {
        // Ours turns counter-clockwise as seen; ImageMagick's positive angles turn clockwise.
        {"rotate90", {QStringLiteral("-rotate"), QStringLiteral("-90")}, rotateImage(source, 90)},
        {"rotate180", {QStringLiteral("-rotate"), QStringLiteral("180")}, rotateImage(source, 180)},
        {"flip", {QStringLiteral("-flip")}, upsidedownImage(source)},
        // A quarter turn named by any of its angles.
        {"rotate450", {QStringLiteral("-rotate"), QStringLiteral("-90")}, rotateImage(source, 450)},
        {"rotate-270", {QStringLiteral("-rotate"), QStringLiteral("-90")}, rotateImage(source, -270)},
        {"rotate-540", {QStringLiteral("-rotate"), QStringLiteral("180")}, rotateImage(source, -540)},
        {"rotate360", {}, rotateImage(source, 360)},
    };
    for (const auto& c : cases) {
        const QString theirs = dir.filePath(QStringLiteral("%1-magick.png").arg(QLatin1String(c.name)));
        const QString ours = dir.filePath(QStringLiteral("%1-ours.png").arg(QLatin1String(c.name)));
        ASSERT_TRUE(magick(QStringList{in} + c.args + QStringList{theirs})) << c.name;
        ASSERT_TRUE(c.ours.convertToFormat(QImage::Format_ARGB32).save(ours)) << c.name;
        EXPECT_EQ(differences(ours, theirs), 0) << c.name;
    }
    EXPECT_EQ(rotateImage(source, 90).size(), QSize(100, 200));
    // The transparent band of the right edge becomes the top rows.
    EXPECT_EQ(qAlpha(rotateImage(source, 90).pixel(50, 10)), 0);
    EXPECT_EQ(rotateImage(source, 0).constBits(), source.constBits()) << "no turn is the very same image";
}

// A grey print image keeps its byte a pixel through the quarter turns and
// the mirror, and moves its pixels as its colour form does.
TEST(ImageTurnsMagick, GreyLevelsTurnAndMirrorAsTheirColourForm) {
    QImage grey(201, 99, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = uchar((x * 7 + y * 3) % 256);
    const QImage colour = grey.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const struct {
        const char* name;
        QImage fromGrey, fromColour;
    } cases[] = {
        {"rotate90", rotateImage(grey, 90), rotateImage(colour, 90)},
        {"rotate180", rotateImage(grey, 180), rotateImage(colour, 180)},
        {"rotate-90", rotateImage(grey, -90), rotateImage(colour, -90)},
        {"flip", upsidedownImage(grey), upsidedownImage(colour)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fromGrey.format(), QImage::Format_Grayscale8) << c.name;
        EXPECT_EQ(c.fromGrey.convertToFormat(QImage::Format_ARGB32_Premultiplied), c.fromColour) << c.name;
    }
}

}  // namespace
