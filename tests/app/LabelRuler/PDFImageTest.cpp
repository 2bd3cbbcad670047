// A PDF's first page comes from nuvex-pdf-page, a program of its own: the
// page must be poppler's own rendering to the pixel, and whatever goes wrong
// with the file or with the program must come back as no page, promptly.
#include "LabelRuler/PDFImage.h"
#include "PDFPage/PDFPageFormat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cmath>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

class PDFImageTest : public ::testing::Test {
protected:
    void TearDown() override { PDFImage::reader = {}; }

    // A page with a filled shape in colour and a line of text.
    QString shapesAndText(const QString& name, QSizeF millimetres = {60, 40}) {
        const QString path = dir.filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
        writer.setPageMargins({});
        QPainter p(&writer);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 120, 200));
        p.drawEllipse(QRect(40, 40, 300, 200));
        p.setPen(QColor(200, 20, 20));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(60);
        p.setFont(font);
        p.drawText(QPoint(40, 380), QStringLiteral("Shelf 12 ÄØ"));
        return path;
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString encrypted(const QString& name, const QString& userPassword) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(QProcess::execute(QStringLiteral("qpdf"), {"--encrypt", userPassword, "o", "256", "--",
                                                             shapesAndText(name + ".plain.pdf"), path}),
                  0);
        return path;
    }
    // A stand-in for the reader that runs `script` with sh.
    QString fakeReader(const QString& name, const QByteArray& script) {
        const QString path = file(name, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir dir;
};

// The page as poppler renders it in this process, laid over white paper.
QImage popplerPage(const QString& path, double dpi) {
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
    if (!document) return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page) return {};
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid()) return {};
    const QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                      image.bytes_per_row(), QImage::Format_ARGB32);
    QImage paper(view.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, view);
    return paper;
}

TEST_F(PDFImageTest, TheReadersPageIsPopplersOwnToThePixel) {
    const QString path = shapesAndText(QStringLiteral("page.pdf"));
    // A resolution with a fraction must reach the reader as it is.
    for (const double dpi : {72.0, 203.5}) {
        SCOPED_TRACE(dpi);
        const QImage page = PDFImage::firstPage(path, dpi);
        const QImage expected = popplerPage(path, dpi);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(page.size(), expected.size());
        EXPECT_EQ(page.format(), QImage::Format_RGB32);
        EXPECT_TRUE(page == expected);
        // Neither is blank paper: the shape's middle is its colour.
        const QPoint middle(qRound(190 / 300.0 * dpi), qRound(140 / 300.0 * dpi));
        EXPECT_EQ(page.pixelColor(middle), QColor(30, 120, 200));
    }
    EXPECT_FALSE(PDFImage::isEncrypted(path));
}

TEST_F(PDFImageTest, FilesThatCannotBePlacedGiveNoPage) {
    const QString good = shapesAndText(QStringLiteral("good.pdf"));
    const QByteArray whole = bytesOf(good);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png));
    const struct {
        const char* name;
        QString path;
        bool locked;
    } cases[] = {
        {"cut short after its header", file(QStringLiteral("cut.pdf"), whole.left(40)), false},
        {"no PDF behind its header", file(QStringLiteral("header.pdf"), "%PDF-1.4\n" + QByteArray(3000, 'x')),
         false},
        {"a page beyond the pixel limit", shapesAndText(QStringLiteral("huge.pdf"), {2000, 2000}), false},
        {"a password to open it", encrypted(QStringLiteral("user.pdf"), QStringLiteral("u")), true},
        {"encrypted, opening freely", encrypted(QStringLiteral("owner.pdf"), QString()), true},
        {"a picture named as a PDF", file(QStringLiteral("picture.pdf"), bytesOf(png)), false},
        {"no file", dir.filePath(QStringLiteral("absent.pdf")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(PDFImage::firstPage(c.path).isNull());
        EXPECT_EQ(PDFImage::isEncrypted(c.path), c.locked);
        EXPECT_LT(clock.elapsed(), 10000);
    }
    // The same page at a resolution that keeps it within the limit is placed.
    EXPECT_FALSE(PDFImage::firstPage(dir.filePath(QStringLiteral("huge.pdf")), 24).isNull());
    // A strip small in area is refused by the length of its side alone.
    const QString strip = shapesAndText(QStringLiteral("strip.pdf"), {5000, 10});
    EXPECT_TRUE(PDFImage::firstPage(strip, 700).isNull());
    EXPECT_FALSE(PDFImage::firstPage(strip, 300).isNull());
}

TEST_F(PDFImageTest, AReaderThatFailsGivesNoPageAndNoLock) {
    // One opaque red pixel and one transparent: the reader's output when all
    // goes well, for a 2 x 1 page.
    const QByteArray header = "printf 'NUVEXPAGE 2 1\\n'";
    const QByteArray pixels = "printf '\\000\\000\\377\\377\\000\\000\\000\\000'";
    PDFImage::reader.program = fakeReader(QStringLiteral("sound"), header + "; " + pixels);
    const QString path = shapesAndText(QStringLiteral("page.pdf"));
    const QImage sound = PDFImage::firstPage(path);
    ASSERT_EQ(sound.size(), QSize(2, 1)) << "the stand-in reader must work before its faults mean anything";
    EXPECT_EQ(sound.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(sound.pixelColor(1, 0), QColor(Qt::white));

    const struct {
        const char* name;
        QByteArray script;
    } cases[] = {
        {"a byte short", header + "; printf '\\000\\000\\377\\377\\000\\000\\000'"},
        {"a byte over", header + "; " + pixels + "; printf x"},
        {"all written, then failing", header + "; " + pixels + "; exit 3"},
        {"all written, then crashing", header + "; " + pixels + "; kill -SEGV $$"},
        {"a garbled header", "printf 'NUVEXPAGE 2 one\\n'; " + pixels},
        {"a header without its end", "head -c 100000 /dev/zero"},
        {"a page beyond the pixel limit", "printf 'NUVEXPAGE 100000 100000\\n'; head -c 1000000 /dev/zero"},
        {"no size", "printf 'NUVEXPAGE 0 0\\n'"},
        {"locked, then crashing", "printf 'locked\\n'; kill -SEGV $$"},
        {"never finishing", "exec sleep 60"},
    };
    PDFImage::reader.timeoutMs = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PDFImage::reader.program = fakeReader(QString::fromLatin1(c.name), c.script);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(PDFImage::firstPage(path).isNull());
        EXPECT_FALSE(PDFImage::isEncrypted(path));
        EXPECT_LT(clock.elapsed(), 6000);
    }
    PDFImage::reader.program = dir.filePath(QStringLiteral("no such reader"));
    EXPECT_TRUE(PDFImage::firstPage(path).isNull());
    EXPECT_FALSE(PDFImage::isEncrypted(path));
}

// The largest the process has ever been, in kilobytes.
long peakKilobytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

TEST_F(PDFImageTest, APageSizeBeyondTheLimitIsRefusedBeforeAnythingIsAllocated) {
    const QString path = shapesAndText(QStringLiteral("page.pdf"));
    // Each names a page whose area, less a row and a column, looks small,
    // or one just past the longest side or the largest area.
    const char* sizes[] = {"1 2147483647", "2 200000001", "200000001 2", "2147483647 1", "200000 2",
                           "131074 1",     "1 131074",    "12501 16002", "16002 12501"};
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        PDFImage::reader.program =
            fakeReader(QStringLiteral("huge"), QByteArray("printf 'NUVEXPAGE ") + size + "\\n'; exec sleep 5");
        const long before = peakKilobytes();
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(PDFImage::firstPage(path).isNull());
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "the page was allocated before it was refused";
    }
    // The longest side the editor takes is placed, a row and a column over
    // the reader's own limit as a rendering may be.
    for (const QSize size : {QSize(131073, 1), QSize(1, 131073), QSize(2, 131073)}) {
        SCOPED_TRACE(size.width());
        const QByteArray bytes = QByteArray::number(qint64(size.width()) * size.height() * 4);
        PDFImage::reader.program =
            fakeReader(QStringLiteral("long"),
                       QByteArray("printf 'NUVEXPAGE ") + QByteArray::number(size.width()) + ' ' +
                           QByteArray::number(size.height()) + "\\n'; head -c " + bytes + " /dev/zero");
        EXPECT_EQ(PDFImage::firstPage(path).size(), size);
    }
}

// The limits the reader measures a page by, and those the editor holds a
// rendering to: each side and the area, at the largest taken and one past.
TEST(PDFPageLimits, EachSideAndTheAreaAreBounded) {
    const struct {
        double width, height;
        bool measure, picture;
    } cases[] = {
        {131072, 1, true, true},      {1, 131072, true, true},        {131072.5, 1, false, true},
        {131073, 1, false, true},     {131074, 1, false, false},      {1, 131074, false, false},
        {12500, 16000, true, true},   {12500, 16000.01, false, true}, {12501, 16001, false, true},
        {12501, 16002, false, false}, {16002, 12501, false, false},   {2, 200000001, false, false},
        {0, 10, false, false},        {10, 0, false, false},          {1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(PDFPageFormat::measureFits(c.width, c.height), c.measure);
        if (c.width == std::floor(c.width) && c.height == std::floor(c.height)) {
            EXPECT_EQ(PDFPageFormat::pictureFits((long long)c.width, (long long)c.height), c.picture);
        }
    }
    EXPECT_FALSE(PDFPageFormat::measureFits(std::nan(""), 10));
}

// A window that counts the times it is drawn.
class Canvas : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(PDFImageTest, TheEditorKeepsRunningWhileASlowReaderWorks) {
    // The reader of the sound 2 x 1 page, a second late with each answer.
    PDFImage::reader.program = fakeReader(
        QStringLiteral("slow"),
        "case $1 in probe) sleep 1; printf 'open\\n';; *) sleep 1; printf 'NUVEXPAGE 2 1\\n'; "
        "printf '\\000\\000\\377\\377\\000\\000\\000\\000';; esac");
    const QString path = shapesAndText(QStringLiteral("page.pdf"));
    QPushButton other(QStringLiteral("Place another"));
    other.show();
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    Canvas canvas;
    canvas.resize(200, 100);
    canvas.show();
    QCoreApplication::processEvents();
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The window is redrawn as it asks, not once the page is in.
        canvas.update();
        // A click and a key meanwhile start nothing.
        if (++ticks == 3) {
            QTest::mouseClick(&other, Qt::LeftButton);
            QTest::keyClick(&other, Qt::Key_Space);
        }
    });
    timer.start();

    QElapsedTimer clock;
    clock.start();
    const int paintsBefore = canvas.paints;
    const QImage page = PDFImage::firstPage(path);
    const qint64 took = clock.elapsed();
    const int ticksWhileReading = ticks;
    const int paintsWhileReading = canvas.paints - paintsBefore;
    EXPECT_FALSE(PDFImage::isEncrypted(path));
    timer.stop();

    ASSERT_EQ(page.size(), QSize(2, 1));
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_GE(took, 900);
    EXPECT_GE(ticksWhileReading, 10) << "the timers stood still while the reader ran";
    EXPECT_GE(paintsWhileReading, 5) << "the window was not redrawn while the reader ran";
    EXPECT_GE(ticks, 2 * 10);
    EXPECT_EQ(clicks, 0) << "the user started another action while the page was being read";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0) << "input held back while reading went through afterwards";
    // Once the reading is over, the window takes input again.
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The reader's own answers: the word for each kind of file, and nothing but
// a failure for what it cannot be asked.
TEST_F(PDFImageTest, TheReaderAnswersOnlyWhatItIsAsked) {
    const QString reader = QCoreApplication::applicationDirPath() + QStringLiteral("/nuvex-pdf-page");
    const QString good = shapesAndText(QStringLiteral("good.pdf"));
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(reader, arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        return std::pair(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                         process.readAllStandardOutput());
    };
    EXPECT_EQ(run({"probe", good}), std::pair(0, QByteArray("open\n")));
    EXPECT_EQ(run({"probe", encrypted(QStringLiteral("user.pdf"), QStringLiteral("u"))}),
              std::pair(0, QByteArray("locked\n")));
    EXPECT_EQ(run({"probe", file(QStringLiteral("bad.pdf"), "%PDF-1.4\nnothing")}),
              std::pair(0, QByteArray("broken\n")));
    const QStringList refused[] = {
        {},
        {"probe"},
        {"probe", good, good},
        {"draw", good},
        {"probe", dir.filePath(QStringLiteral("absent.pdf"))},
        {"render", good},
        {"render", good, "300dpi"},
        {"render", good, "0"},
        {"render", good, "-300"},
        {"render", good, "nan"},
        {"render", good, "inf"},
        {"render", dir.filePath(QStringLiteral("bad.pdf")), "300"},
    };
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto [status, output] = run(arguments);
        EXPECT_GT(status, 0);
        EXPECT_TRUE(output.isEmpty());
    }
}

}  // namespace
