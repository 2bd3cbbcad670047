#include "Print/LabelPdf/LabelPdfWriter.h"

#include "Print/LabelPdf/FaxGroup4.h"
#include "Print/LabelPdf/LabelDots.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCatalog = 1, kPageTree = 2;
// Rows of white that still belong to the picture around them: a picture of
// its own costs more than a few white rows inside one.
constexpr int kBlankRowsInside = 8;
// Rows of grey that far apart still share one grey picture.
constexpr int kGreyRowsApart = 4;
// At least this many equal rows in a row (the bars of a linear barcode) are
// stored once and drawn stretched over their height.
constexpr int kStretchedRows = 12;

// How far, in dots, a picture's edges are drawn inside its dots: a binary
// fraction, so that it is written exactly.
constexpr double kInset = 1.0 / 32;

QByteArray deflated(const QByteArray& data) {
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// A PDF number: fixed notation (a reader takes no exponent), without
// trailing zeros.
QByteArray number(double v) {
    QByteArray out = QByteArray::number(v, 'f', 10);
    while (out.endsWith('0')) out.chop(1);
    if (out.endsWith('.')) out.chop(1);
    return out == "-0" ? QByteArray("0") : out;
}

// One picture of a page: its image dictionary entries and stream, and the
// rectangle of label dots it covers (a one-row picture drawn stretched over
// several rows covers them all).
struct PagePicture {
    QByteArray dictionary, data;
    QRect dots;
    int rows = 0;  // stored
};

bool blackAt(const uint8_t* row, int x) {
    return !(row[x >> 3] & (0x80u >> (x & 7)));
}

void setWhite(LabelDots& label, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uint8_t* row = label.bits.data() + y * label.stride;
        for (int x = r.left(); x <= r.right(); ++x) row[x >> 3] |= uint8_t(0x80u >> (x & 7));
    }
}

// The parts of the rectangle `area` that hold ink (`ink(x, y)`), each the
// rectangle around a run of columns with ink, cut to its rows with ink: as a
// rule the letters of a text, which recur from label to label and so are
// stored once. An area of more parts than a page should hold is one part.
template <class Ink>
std::vector<QRect> inkParts(const QRect& area, Ink ink) {
    constexpr size_t kMostParts = 64;
    std::vector<QRect> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool used = false;
        for (int y = area.top(); y <= area.bottom() && !used; ++y) used = ink(x, y);
        if (!used) continue;
        if (!columns.empty() && columns.back().right() == x - 1)
            columns.back().setRight(x);
        else
            columns.emplace_back(QPoint(x, area.top()), QPoint(x, area.bottom()));
    }
    if (columns.size() > kMostParts)
        columns = {
            QRect(QPoint(columns.front().left(), area.top()), QPoint(columns.back().right(), area.bottom()))};
    for (QRect& part : columns) {
        const auto rowHasInk = [&](int y) {
            for (int x = part.left(); x <= part.right(); ++x)
                if (ink(x, y)) return true;
            return false;
        };
        int top = part.top(), bottom = part.bottom();
        while (!rowHasInk(top)) ++top;
        while (!rowHasInk(bottom)) --bottom;
        part.setTop(top);
        part.setBottom(bottom);
    }
    return columns;
}

// The grey parts of the label, found in the rectangle around each band of
// rows with greys, as grey pictures; the band's dots become white in the
// one-bit rows, which the grey pictures then cover.
void greyPictures(const QImage& image, LabelDots& label, std::vector<PagePicture>& out) {
    const auto level = [&](int x, int y) {
        return uint8_t(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    };
    for (int y = 0; y < label.height;) {
        if (label.greyLeft[size_t(y)] < 0) {
            ++y;
            continue;
        }
        int left = label.greyLeft[size_t(y)], right = label.greyRight[size_t(y)], bottom = y;
        for (int next = y + 1; next < label.height && next <= bottom + kGreyRowsApart; ++next) {
            if (label.greyLeft[size_t(next)] < 0) continue;
            left = std::min(left, label.greyLeft[size_t(next)]);
            right = std::max(right, label.greyRight[size_t(next)]);
            bottom = next;
        }
        const QRect band(QPoint(left, y), QPoint(right, bottom));
        for (const QRect& r : inkParts(band, [&](int x, int row) { return level(x, row) != 0xff; })) {
            QByteArray levels;
            levels.reserve(qsizetype(r.width()) * r.height());
            for (int row = r.top(); row <= r.bottom(); ++row)
                for (int x = r.left(); x <= r.right(); ++x) levels.append(char(level(x, row)));
            out.push_back({"/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode", deflated(levels),
                           r, r.height()});
        }
        setWhite(label, band);
        y = bottom + 1;
    }
}

// The first and last black dot of a one-bit row; -1 and -1 when it is white.
std::pair<int, int> inkOfRow(const uint8_t* row, int width) {
    int first = -1, last = -1;
    for (int x = 0; x < width && first < 0; ++x) {
        if ((x & 7) == 0 && row[x >> 3] == 0xff) {
            x += 7;
            continue;
        }
        if (blackAt(row, x)) first = x;
    }
    if (first < 0) return {-1, -1};
    for (int x = width - 1; last < 0; --x)
        if (blackAt(row, x)) last = x;
    return {first, last};
}

// `rows` one-bit rows of `width` dots as a picture, in Group 4 or Flate
// coding, whichever is smaller.
PagePicture oneBitPicture(const QByteArray& packed, int width, int rows) {
    const int64_t stride = (width + 7) / 8;
    PagePicture out;
    out.rows = rows;
    const QByteArray fax =
        encodeFaxGroup4(reinterpret_cast<const uint8_t*>(packed.constData()), width, rows, stride);
    const QByteArray flate = deflated(packed);
    if (!flate.isEmpty() && flate.size() < fax.size()) {
        out.dictionary = "/ColorSpace/DeviceGray/BitsPerComponent 1/Filter/FlateDecode";
        out.data = flate;
    } else {
        out.dictionary =
            "/ColorSpace/DeviceGray/BitsPerComponent 1/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns " +
            QByteArray::number(width) + ">>";
        out.data = fax;
    }
    return out;
}

// The dots of rectangle `r` of the one-bit label packed from the first bit of
// each row, the bits past its width white; only the first row when `stretched`.
QByteArray packedDots(const LabelDots& label, const QRect& r, bool stretched) {
    const int width = r.width(), rows = stretched ? 1 : r.height(), shift = r.left() & 7;
    const int64_t stride = (width + 7) / 8;
    QByteArray packed(qsizetype(stride * rows), Qt::Uninitialized);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* from = label.bits.data() + (r.top() + y) * label.stride;
        const int64_t first = r.left() >> 3;
        auto* to = reinterpret_cast<uint8_t*>(packed.data() + y * stride);
        for (int64_t j = 0; j < stride; ++j) {
            uint b = uint(from[first + j]) << shift;
            if (shift && first + j + 1 < label.stride) b |= from[first + j + 1] >> (8 - shift);
            to[j] = uint8_t(b);
        }
        if (width % 8) to[stride - 1] |= uint8_t(0xffu >> (width % 8));
    }
    return packed;
}

// The black of the label as one-bit pictures: bands of rows with black in
// them, cut into their parts (inkParts), with their runs of equal rows (the
// bars of a linear barcode) stored as one row drawn stretched.
void oneBitPictures(const LabelDots& label, std::vector<PagePicture>& out) {
    std::vector<std::pair<int, int>> ink(size_t(label.height));
    const auto row = [&](int y) { return label.bits.data() + y * label.stride; };
    for (int y = 0; y < label.height; ++y) ink[size_t(y)] = inkOfRow(row(y), label.width);
    const auto sameRows = [&](int a, int b) {
        return std::memcmp(row(a), row(b), size_t(label.stride)) == 0;
    };
    const auto addParts = [&](int from, int to) {
        if (from >= to) return;
        for (const QRect& r : inkParts(QRect(0, from, label.width, to - from),
                                       [&](int x, int y) { return blackAt(row(y), x); })) {
            PagePicture picture = oneBitPicture(packedDots(label, r, false), r.width(), r.height());
            picture.dots = r;
            out.push_back(std::move(picture));
        }
    };
    const auto addStretched = [&](int from, int to) {
        const QRect r(QPoint(ink[size_t(from)].first, from), QPoint(ink[size_t(from)].second, to - 1));
        PagePicture picture = oneBitPicture(packedDots(label, r, true), r.width(), 1);
        picture.dots = r;
        out.push_back(std::move(picture));
    };
    int y = 0;
    while (y < label.height) {
        if (ink[size_t(y)].first < 0) {
            ++y;
            continue;
        }
        // The band runs on until more than a few white rows in a row.
        int end = y + 1, white = 0;
        for (int next = y + 1; next < label.height && white <= kBlankRowsInside; ++next) {
            if (ink[size_t(next)].first < 0) {
                ++white;
            } else {
                white = 0;
                end = next + 1;
            }
        }
        int start = y;
        for (int r = y; r < end;) {
            int same = r + 1;
            while (same < end && sameRows(r, same)) ++same;
            if (same - r >= kStretchedRows && ink[size_t(r)].first >= 0) {
                addParts(start, r);
                addStretched(r, same);
                start = same;
            }
            r = same;
        }
        addParts(start, end);
        y = end;
    }
}

// A label with colour or transparency, laid on white, as one colour picture.
PagePicture colourPicture(const QImage& image) {
    QImage onWhite(image.size(), QImage::Format_RGB888);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, image);
    QByteArray rgb;
    rgb.reserve(qsizetype(onWhite.width()) * 3 * onWhite.height());
    for (int y = 0; y < onWhite.height(); ++y)
        rgb.append(reinterpret_cast<const char*>(onWhite.constScanLine(y)), qsizetype(onWhite.width()) * 3);
    return {"/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode", deflated(rgb), onWhite.rect(),
            onWhite.height()};
}

std::vector<PagePicture> picturesOf(const QImage& image) {
    std::vector<PagePicture> out;
    LabelDots label;
    if (!labelDotsOf(image, label)) {
        out.push_back(colourPicture(image));
        return out;
    }
    // The greys go last: drawn over the one-bit pictures, whose white dots
    // may reach into a grey band.
    std::vector<PagePicture> greys;
    if (label.hasGrey) greyPictures(image, label, greys);
    oneBitPictures(label, out);
    for (PagePicture& g : greys) out.push_back(std::move(g));
    return out;
}

}  // namespace

LabelPdfWriter::LabelPdfWriter(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) {
        fail(file_.errorString());
        return;
    }
    // The second line's bytes above 127 tell a transfer that the file is binary.
    write("%PDF-1.4\n%\xC7\xEC\x8F\xA2\n");
    offsets_.assign(2, -1);
    beginObject(kCatalog);
    write("<</Type/Catalog/Pages 2 0 R>>\nendobj\n");
}

int LabelPdfWriter::reserveObject() {
    offsets_.push_back(-1);
    return int(offsets_.size());
}

void LabelPdfWriter::beginObject(int number) {
    offsets_[size_t(number - 1)] = written_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void LabelPdfWriter::write(const QByteArray& bytes) {
    if (!error_.isEmpty()) return;
    if (file_.write(bytes) != bytes.size()) {
        fail(file_.errorString());
        return;
    }
    written_ += bytes.size();
}

void LabelPdfWriter::writeStream(int number, const QByteArray& dictionary, const QByteArray& data) {
    beginObject(number);
    write("<<" + dictionary + "/Length " + QByteArray::number(data.size()) + ">>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

bool LabelPdfWriter::fail(const QString& why) {
    if (error_.isEmpty()) error_ = why.isEmpty() ? QStringLiteral("The PDF could not be written.") : why;
    return false;
}

QByteArray LabelPdfWriter::pictureName(const QByteArray& dictionary, const QByteArray& data) {
    const QByteArray key = QCryptographicHash::hash(dictionary + '\n' + data, QCryptographicHash::Sha256);
    const auto known = pictureNames_.constFind(key);
    if (known != pictureNames_.constEnd()) return *known;
    const int object = reserveObject();
    writeStream(object, dictionary, data);
    const QByteArray name = "/I" + QByteArray::number(qulonglong(pictureNames_.size()), 36);
    pictureNames_.insert(key, name);
    pictures_ += name + ' ' + QByteArray::number(object) + " 0 R";
    return name;
}

bool LabelPdfWriter::addPage(const QImage& image, const QSizeF& page, const QSizeF& label) {
    if (!error_.isEmpty()) return false;
    if (image.isNull() || page.isEmpty() || label.isEmpty())
        return fail(QStringLiteral("No label to write."));
    // The label's dots are the content's units: a picture placed at whole
    // dots lands on whole dots of a drawing at the label's resolution.
    const double sx = label.width() / image.width(), sy = label.height() / image.height();
    QByteArray content = "q " + number(sx) + " 0 0 " + number(sy) + ' ' +
                         number((page.width() - label.width()) / 2) + ' ' +
                         number((page.height() - label.height()) / 2) + " cm\n";
    for (const PagePicture& picture : picturesOf(image)) {
        const QRect& r = picture.dots;
        if (picture.data.isEmpty())
            return fail(QStringLiteral("The label's pictures could not be compressed."));
        // A picture met before, on this page or an earlier one (the same
        // letters on every label of a merge), is stored once.
        const QByteArray name =
            pictureName("/Subtype/Image/Width " + QByteArray::number(r.width()) + "/Height " +
                            QByteArray::number(picture.rows) + picture.dictionary,
                        picture.data);
        // Each edge sits a little inside its dot's: a renderer that widens a
        // picture to every dot its edges touch (as poppler does) would
        // otherwise stretch it by a dot over its neighbour.
        content += "q " + number(r.width() - 2 * kInset) + " 0 0 " + number(r.height() - 2 * kInset) + ' ' +
                   number(r.left() + kInset) + ' ' + number(image.height() - r.bottom() - 1 + kInset) +
                   " cm" + name + " Do Q\n";
    }
    content += "Q\n";
    const QByteArray compressed = deflated(content);
    if (compressed.isEmpty()) return fail(QStringLiteral("The page could not be compressed."));
    const int contents = reserveObject();
    writeStream(contents, "/Filter/FlateDecode", compressed);
    const int pageObject = reserveObject();
    beginObject(pageObject);
    // Pages of the first page's size take it from the page tree.
    if (pages_.empty()) firstPage_ = page;
    const QByteArray mediaBox =
        page == firstPage_ ? QByteArray()
                           : "/MediaBox[0 0 " + number(page.width()) + ' ' + number(page.height()) + ']';
    write("<</Type/Page/Parent 2 0 R" + mediaBox + "/Contents " + QByteArray::number(contents) +
          " 0 R>>\nendobj\n");
    pages_.push_back(pageObject);
    return error_.isEmpty();
}

bool LabelPdfWriter::finish() {
    if (!error_.isEmpty()) {
        file_.cancelWriting();
        return false;
    }
    beginObject(kPageTree);
    QByteArray kids;
    for (int p : pages_) kids += QByteArray::number(p) + " 0 R ";
    // Every page draws its pictures by the names of one dictionary here.
    write("<</Type/Pages/Kids[" + kids + "]/Count " + QByteArray::number(qulonglong(pages_.size())) +
          "/MediaBox[0 0 " + number(firstPage_.width()) + ' ' + number(firstPage_.height()) +
          "]/Resources<</XObject<<" + pictures_ + ">>>>>>\nendobj\n");
    const int64_t xref = written_;
    QByteArray table =
        "xref\n0 " + QByteArray::number(qulonglong(offsets_.size() + 1)) + "\n0000000000 65535 f \n";
    for (int64_t at : offsets_) table += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    write(table);
    write("trailer\n<</Size " + QByteArray::number(qulonglong(offsets_.size() + 1)) +
          "/Root 1 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    if (!error_.isEmpty()) {
        file_.cancelWriting();
        return false;
    }
    if (!file_.commit()) return fail(file_.errorString());
    return true;
}
