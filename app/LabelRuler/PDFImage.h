#pragma once
// PDF files as pictures: the first page of an unencrypted file, rendered
// through poppler.
#include <QImage>
#include <QString>

namespace PDFImage {
// By the content, never the name: only these files are handed to poppler.
bool isPDF(const QString& path);
// True for a PDF that is encrypted (or locked) and so cannot be placed.
bool isEncrypted(const QString& path);
// The first page at `dpi`; a null image for an encrypted, broken or empty
// file, or a page whose picture would exceed the size of pictures the
// editor keeps.
QImage firstPage(const QString& path, double dpi = 300);
}  // namespace PDFImage
