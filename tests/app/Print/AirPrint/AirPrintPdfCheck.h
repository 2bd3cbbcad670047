#pragma once
// What a PDF written by the cups-pdf queue holds, read with poppler's tools
// and compared with the print image it was made from.
#include "../../AppTestSupport.h"

#include <QSizeF>

#include <optional>

namespace airprint_test {

// Page count, page size in points, and the share of pixels where the page
// drawn at the printer's resolution and the print image (turned by the given
// quarter turns, counter-clockwise) differ in ink, at the best shift of a few
// pixels (the print system centres the page on its paper).
inline const char* kPdfCheck = R"(
import subprocess, sys, tempfile, os
import numpy as np
from PIL import Image
pdf, png, dpi, turns = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
info = dict(l.split(':', 1) for l in subprocess.run(['pdfinfo', pdf], capture_output=True, text=True,
            check=True).stdout.splitlines() if ':' in l)
size = info['Page size'].split()
with tempfile.TemporaryDirectory() as d:
    subprocess.run(['pdftoppm', '-r', dpi, '-gray', '-singlefile', '-png', pdf, os.path.join(d, 'p')], check=True)
    page = np.asarray(Image.open(os.path.join(d, 'p.png')).convert('L')) < 128
label = Image.open(png).convert('RGBA')
label = Image.alpha_composite(Image.new('RGBA', label.size, 'white'), label).convert('L')
label = np.rot90(np.asarray(label) < 128, turns)
def near(a):  # ink within one pixel, so sub-pixel centring does not count
    p = np.pad(a, 1)
    return np.logical_or.reduce([p[1 + y:1 + y + a.shape[0], 1 + x:1 + x + a.shape[1]]
                                 for y in (-1, 0, 1) for x in (-1, 0, 1)])
h, w = min(page.shape[0], label.shape[0]) - 8, min(page.shape[1], label.shape[1]) - 8
def differing(dy, dx):
    a, b = page[4 + dy:4 + dy + h, 4 + dx:4 + dx + w], label[4:4 + h, 4:4 + w]
    return np.count_nonzero(a & ~near(b)) + np.count_nonzero(b & ~near(a))
best = min(differing(dy, dx) for dy in range(-4, 5) for dx in range(-4, 5))
print(int(info['Pages']), float(size[0]), float(size[2]), best / (w * h), int(np.count_nonzero(label)))
)";

struct PdfFacts {
    int pages = 0;
    QSizeF size;
    double differing = 1;
    int labelInk = 0;
};

inline std::optional<PdfFacts> checkPdf(const QString& pdf, const QString& png, int64_t dpi, int turns) {
    const auto out =
        runPython(QString::fromLatin1(kPdfCheck), {pdf, png, QString::number(dpi), QString::number(turns)});
    if (!out) return std::nullopt;
    const QStringList f = out->split(u' ', Qt::SkipEmptyParts);
    if (f.size() != 5) return std::nullopt;
    return PdfFacts{f[0].toInt(), QSizeF(f[1].toDouble(), f[2].toDouble()), f[3].toDouble(),
                    f[4].trimmed().toInt()};
}

}  // namespace airprint_test
