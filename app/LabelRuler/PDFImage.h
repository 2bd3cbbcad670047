#pragma once
// PDF files as pictures: the first page of an unencrypted file. poppler reads
// the file in a program of its own, nuvex-pdf-page (app/PDFPage), so the
// editor loads none of it at its start and a file that crashes the parser
// cannot take the editor with it.
#include <QImage>
#include <QString>

namespace PDFImage {
// By the content, never the name: only these files are handed to poppler.
bool isPDF(const QString& path);
// True for a PDF that is encrypted (or locked) and so cannot be placed.
bool isEncrypted(const QString& path);
// The first page at `dpi`; a null image for an encrypted, broken or empty
// file, or a page whose picture would exceed the size of pictures the
// editor keeps, and so too when the program that reads it fails.
QImage firstPage(const QString& path, double dpi = 300);

// The program that reads the files (empty: nuvex-pdf-page beside the running
// program) and how long it may take over one before it is stopped. Tests
// point these elsewhere.
struct Reader {
    QString program;
    int timeoutMs = 60000;
};
extern Reader reader;
}  // namespace PDFImage
