#pragma once
// What a PDF written by the cups-pdf queue holds, read with poppler's tools
// and compared with the print image it was made from.
#include "../../AppTestSupport.h"

#include <QSizeF>

#include <optional>

namespace airprint_test {

// Page count, page size in points, and the share of pixels where the page
// drawn at the printer's resolution and the print image (turned by the given
// quarter turns, counter-clockwise, and laid in the middle of the page) differ
// in ink, at the best shift of a few pixels (the print system may move the
// page a little on its paper); the label's ink, the page's ink outside the
// label, and the resolution of the page's pictures across and down (equal
// and the printer's for a label at its size, undistorted).
inline const char* kPdfCheck = R"(
import subprocess, sys, tempfile, os
import numpy as np
from PIL import Image
pdf, png, dpi, turns = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
info = dict(l.split(':', 1) for l in subprocess.run(['pdfinfo', pdf], capture_output=True, text=True,
            check=True).stdout.splitlines() if ':' in l)
size = info['Page size'].split()
rows = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, check=True).stdout.splitlines()
ppi = [(float(f[12]), float(f[13])) for f in (r.split() for r in rows[2:]) if len(f) > 13]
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
pad = 8
padded = np.pad(page, pad)
top, left = (page.shape[0] - label.shape[0]) // 2 + pad, (page.shape[1] - label.shape[1]) // 2 + pad
h, w = label.shape[0] - 8, label.shape[1] - 8
def window(dy, dx):
    return padded[top + 4 + dy:top + 4 + dy + h, left + 4 + dx:left + 4 + dx + w]
def differing(dy, dx):
    a, b = window(dy, dx), label[4:4 + h, 4:4 + w]
    return np.count_nonzero(a & ~near(b)) + np.count_nonzero(b & ~near(a))
best, dy, dx = min((differing(dy, dx), dy, dx) for dy in range(-4, 5) for dx in range(-4, 5))
outside = padded.copy()
outside[top + dy:top + dy + label.shape[0], left + dx:left + dx + label.shape[1]] = False
x, y = (ppi[0] if ppi else (0, 0))
print(int(info['Pages']), float(size[0]), float(size[2]), best / (w * h), int(np.count_nonzero(label)),
      int(np.count_nonzero(outside)), x, y)
)";

struct PdfFacts {
    int pages = 0;
    QSizeF size;
    double differing = 1;
    int labelInk = 0;
    int inkOutside = 0;
    QSizeF ppi;
};

inline std::optional<PdfFacts> checkPdf(const QString& pdf, const QString& png, int64_t dpi, int turns) {
    const auto out =
        runPython(QString::fromLatin1(kPdfCheck), {pdf, png, QString::number(dpi), QString::number(turns)});
    if (!out) return std::nullopt;
    const QStringList f = out->split(u' ', Qt::SkipEmptyParts);
    if (f.size() != 8) return std::nullopt;
    return PdfFacts{f[0].toInt(),        QSizeF(f[1].toDouble(), f[2].toDouble()),
                    f[3].toDouble(),     f[4].toInt(),
                    f[5].toInt(),        QSizeF(f[6].toDouble(), f[7].trimmed().toDouble())};
}

}  // namespace airprint_test
