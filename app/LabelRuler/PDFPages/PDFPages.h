#pragma once
// The entry points of the module that renders PDF pages through poppler, as
// PDFImage finds them. The path is in the file system's encoding.
#include <QImage>

extern "C" {
using PDFPagesIsEncrypted = bool(const char* path);
using PDFPagesFirstPage = QImage*(const char* path, double dpi);  // null, or the caller's to delete
bool nuvexPDFPagesIsEncrypted(const char* path);
QImage* nuvexPDFPagesFirstPage(const char* path, double dpi);
}
