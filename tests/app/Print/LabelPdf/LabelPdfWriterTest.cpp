// The editor's PDF of label pages, read back by outside tools: its
// cross-reference table and trailer by Python, its pages and pictures by
// pdfinfo and pdfimages, and its pages drawn by pdftoppm at each label's own
// resolution, which must give back every dot of the label.
#include "LabelPdfTestSupport.h"

#include "Print/LabelPdf/LabelPdfWriter.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

namespace {

using labelpdf_test::drawLetter;
using labelpdf_test::whiteLabel;

constexpr int kDpi = 300;

QSizeF pointsOf(const QSize& dots) {
    return QSizeF(dots) * (72.0 / kDpi);
}

// Bars of several widths over many rows (drawn stretched), rough letters,
// two of them alike (stored once), and black at the last column and row.
QImage barsAndLetters() {
    QImage image = whiteLabel(333, 121);
    QPainter painter(&image);
    for (int x = 20, w = 1; x < 300; x += 2 * w + 1, w = w % 4 + 1) painter.fillRect(x, 8, w, 60, Qt::black);
    painter.end();
    drawLetter(image, 20, 80, 14, 1);
    drawLetter(image, 40, 80, 14, 2);
    drawLetter(image, 60, 80, 14, 1);
    image.setPixel(332, 120, qRgb(0, 0, 0));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    return image;
}

// The same with smoothed greys: a band beside the bars and one of its own
// below, holding black and white dots among its greys.
QImage greyText() {
    QImage image = barsAndLetters();
    std::mt19937 random(3);
    for (int y = 100; y < 112; ++y)
        for (int x = 100; x < 180; ++x)
            if (random() % 2) image.setPixel(x, y, qRgb(0, 0, 0) + 0x010101u * (random() % 256));
    for (int y = 30; y < 40; ++y) image.setPixel(310 + y % 5, y, qRgb(90, 90, 90));
    return image;
}

QImage colourLabel() {
    QImage image = barsAndLetters();
    QPainter(&image).fillRect(200, 80, 40, 30, QColor(220, 30, 0));
    return image;
}

// Noise that splits into more parts than a page should hold, and a row wider
// than the longest run code.
QImage noise() {
    QImage image = whiteLabel(3000, 40);
    std::mt19937 random(5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 400; ++x)
            if (random() % 2) image.setPixel(x, y, qRgb(0, 0, 0));
    QPainter(&image).fillRect(10, 35, 2800, 2, Qt::black);
    return image;
}

struct LabelPage {
    const char* name;
    QImage image;
    QSize margin = QSize(0, 0);  // dots of page around the label on either side
    double hair = 0;             // points the page is larger than label and margin
};

// Writes the pages; false when the writer failed.
bool writePages(const QString& pdf, const std::vector<LabelPage>& pages) {
    LabelPdfWriter writer(pdf);
    for (const LabelPage& p : pages) {
        const QSizeF label = pointsOf(p.image.size());
        if (!writer.addPage(p.image, label + 2 * pointsOf(p.margin) + QSizeF(p.hair, p.hair), label))
            return false;
    }
    return writer.finish();
}

// For each page: the dots of its drawing that differ from the label (laid on
// white), then the dots of page outside the label that are not white.
const char* const kDrawnCheck = R"(
import os, subprocess, sys, tempfile, numpy as np
from PIL import Image
pdf, dpi = sys.argv[1], sys.argv[2]
out = []
with tempfile.TemporaryDirectory() as d:
    for page, spec in enumerate(sys.argv[3:], 1):
        png, mx, my = spec.split(',')
        mx, my = int(mx), int(my)
        stem = os.path.join(d, 'p')
        subprocess.run(['pdftoppm', '-f', str(page), '-l', str(page), '-r', dpi, '-singlefile', '-png', pdf, stem],
                       check=True)
        drawn = np.asarray(Image.open(stem + '.png').convert('RGB')).astype(int)
        label = Image.open(png).convert('RGBA')
        label = np.asarray(Image.alpha_composite(Image.new('RGBA', label.size, 'white'), label).convert('RGB'))
        h, w = label.shape[:2]
        inside = drawn[my:my + h, mx:mx + w]
        rest = drawn.copy()
        rest[my:my + h, mx:mx + w] = 255
        out.append('%d/%d' % (np.count_nonzero((inside != label).any(axis=2)), np.count_nonzero(rest != 255)))
print(' '.join(out))
)";

class LabelPdfWriterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

}  // namespace

// Every kind of label, also on a page larger than itself, drawn back at its
// resolution, is the label dot for dot, grey and colour dots as well.
TEST_F(LabelPdfWriterTest, EveryPageDrawsBackDotForDot) {
    const std::vector<LabelPage> pages = {
        {"bars and letters", barsAndLetters(), QSize(0, 0)},
        {"grey text", greyText(), QSize(0, 0)},
        {"colour", colourLabel(), QSize(0, 0)},
        {"white", whiteLabel(64, 30), QSize(0, 0)},
        {"noise and a long row", noise(), QSize(0, 0)},
        {"on a larger page", greyText(), {25, 10}},
        // Places so close to 0 that a number in exponent form would stand for them.
        {"on a page a hair larger", barsAndLetters(), QSize(0, 0), 1e-9},
        {"one dot",
         [] {
             QImage i = whiteLabel(9, 3);
             i.setPixel(8, 2, qRgb(0, 0, 0));
             return i;
         }(),
         QSize(0, 0)},
    };
    ASSERT_TRUE(writePages(path("labels.pdf"), pages));
    QStringList args{path("labels.pdf"), QString::number(kDpi)};
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString png = dir.filePath(QStringLiteral("label%1.png").arg(i));
        ASSERT_TRUE(pages[i].image.save(png));
        args
            << QStringLiteral("%1,%2,%3").arg(png).arg(pages[i].margin.width()).arg(pages[i].margin.height());
    }
    const auto drawn = labelpdf_test::python(QString::fromLatin1(kDrawnCheck), args);
    ASSERT_TRUE(drawn);
    const QStringList results = QString::fromStdString(*drawn).split(u' ');
    ASSERT_EQ(results.size(), qsizetype(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(results[qsizetype(i)].toStdString(), "0/0") << pages[i].name;
}

// The file as a reader finds it: every object where the cross-reference
// table says, the trailer's size and root, the page count and sizes, and the
// pictures at their sizes, those of a label met before stored once.
TEST_F(LabelPdfWriterTest, ItsStructureReadsBack) {
    const QImage grey = greyText(), wide = whiteLabel(500, 20);
    QImage bars = wide.copy();
    QPainter(&bars).fillRect(100, 0, 7, 20, Qt::black);
    ASSERT_TRUE(
        writePages(path("s.pdf"),
                   {{"grey", grey, QSize(0, 0)}, {"again", grey, QSize(0, 0)}, {"bars", bars, QSize(8, 0)}}));
    const auto facts = labelpdf_test::python(QStringLiteral(R"(
import re, subprocess, sys
pdf = sys.argv[1]
data = open(pdf, 'rb').read()
assert data.startswith(b'%PDF-1.4\n'), 'header'
assert data.endswith(b'%%EOF\n'), 'end'
start = int(re.search(rb'startxref\n(\d+)\n%%EOF\n$', data).group(1))
head = re.match(rb'xref\n0 (\d+)\n', data[start:])
count = int(head.group(1))
entries = data[start + head.end():start + head.end() + 20 * count]
assert entries[:20] == b'0000000000 65535 f \n', 'free head'
for n in range(1, count):
    e = entries[20 * n:20 * n + 20]
    assert e.endswith(b' 00000 n \n'), e
    assert data[int(e[:10]):].startswith(b'%d 0 obj\n' % n), 'object %d misplaced' % n
assert len(re.findall(rb'\n(\d+) 0 obj\n', data)) == count - 1, 'objects outside the table'
trailer = data[start + head.end() + 20 * count:]
assert re.search(rb'/Size %d\b' % count, trailer) and b'/Root 1 0 R' in trailer, 'trailer'
info = subprocess.run(['pdfinfo', '-f', '1', '-l', '99', pdf], capture_output=True, text=True, check=True).stdout
pages = re.search(r'Pages:\s+(\d+)', info).group(1)
sizes = re.findall(r'Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts', info)
rows = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
pictures = {}
for r in rows:
    f = r.split()
    pictures.setdefault(f[0], []).append((f[3], f[4], f[10]))
print(pages, ';'.join('%sx%s' % s for s in sizes),
      pictures['1'] == pictures['2'], ';'.join('%sx%s' % p[:2] for p in pictures['3']))
)"),
                                             {path("s.pdf")});
    ASSERT_TRUE(facts);
    // 333 x 121 dots at 300 dpi are 79.92 x 29.04 points; 516 x 20 are 123.84 x 4.8.
    EXPECT_EQ(*facts, "3 79.92x29.04;79.92x29.04;123.84x4.8 True 7x1");
}

// A file that cannot be written, a label that is no image and a writer given
// up before its end all leave no file behind and say what went wrong.
TEST_F(LabelPdfWriterTest, AFailedFileIsNeverLeft) {
    {
        LabelPdfWriter writer(path("missing/folder/x.pdf"));
        EXPECT_FALSE(writer.addPage(barsAndLetters(), {80, 30}, {80, 30}));
        EXPECT_FALSE(writer.finish());
        EXPECT_FALSE(writer.errorString().isEmpty());
    }
    {
        LabelPdfWriter writer(path("null.pdf"));
        EXPECT_FALSE(writer.addPage(QImage(), {80, 30}, {80, 30}));
        EXPECT_FALSE(writer.errorString().isEmpty());
        EXPECT_FALSE(writer.finish());
    }
    {
        LabelPdfWriter writer(path("abandoned.pdf"));
        EXPECT_TRUE(writer.addPage(barsAndLetters(), {80, 30}, {80, 30}));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
