#pragma once
// A PDF of label pages, written by the editor itself: each label image is
// stored so that drawn at its own resolution it gives back every dot. Black
// and white go as one-bit pictures (Group 4 fax or Flate coding, whichever is
// smaller, with rows that repeat stored once and drawn stretched), the greys
// of smoothed edges as small grey pictures over them, and a label with colour
// as one colour picture. The file appears whole when finish() succeeds and
// not at all otherwise.
#include <QByteArray>
#include <QHash>
#include <QSaveFile>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QImage;

class LabelPdfWriter {
public:
    explicit LabelPdfWriter(const QString& path);
    LabelPdfWriter(const LabelPdfWriter&) = delete;
    LabelPdfWriter& operator=(const LabelPdfWriter&) = delete;

    // Appends a page `page` points in size with the label image drawn
    // `label` points in size in its middle. False, with errorString(), when
    // the file cannot be written or the image is null.
    bool addPage(const QImage& image, const QSizeF& page, const QSizeF& label);
    // Writes the page tree, cross-reference table and trailer and puts the
    // file in place; false when that or an earlier step failed.
    bool finish();
    QString errorString() const { return error_; }

private:
    int reserveObject();
    void beginObject(int number);
    void write(const QByteArray& bytes);
    void writeStream(int number, const QByteArray& dictionary, const QByteArray& data);
    bool fail(const QString& why);
    // The resource name of a picture, written when it is new.
    QByteArray pictureName(const QByteArray& dictionary, const QByteArray& data);

    QSaveFile file_;
    int64_t written_ = 0;
    std::vector<int64_t> offsets_;  // by object number less one
    std::vector<int> pages_;
    QSizeF firstPage_;
    QHash<QByteArray, QByteArray> pictureNames_;  // by a hash of the picture
    QByteArray pictures_;                         // the entries of the page tree's XObject dictionary
    QString error_;
};
