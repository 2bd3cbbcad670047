#pragma once
// PDF417, truncated PDF417 and MicroPDF417 (with the PDF417-based composite
// components): the parameter record and the three calls that encode it.
#include <cstdint>

struct Pdf417Work;

struct Pdf417Param {
    int32_t micro = 0;          // nonzero: MicroPDF417
    int16_t truncated = 0;      // PDF417 only: no right row indicator, one-module stop
    int16_t prepared = 0;       // 1: data is a prepared composite component
    int16_t eccLevel = 0;       // 0..8, -1: from eccPercent
    int16_t eccPercent = 0;     // 0..400
    int16_t columns = 0;        // 0: automatic
    int16_t rows = 0;           // 0: automatic
    double aspectRatio = 0.28;  // height / width target of the automatic layout
    uint16_t microMode = 0;
    uint16_t macroMode = 0;  // 0 plain, 1 Macro set, 2 Macro set of at most symbolLimit symbols
    int64_t symbolLimit = 0;
    const char* addressee = nullptr;  // Macro optional fields; null or empty: none
    int32_t checksumOn = 0;
    const char* fileId = nullptr;  // null or empty: generated from the clock
    const char* fileName = nullptr;
    int32_t fileSizeOn = 0;
    int32_t segmentCountOn = 0;
    const char* sender = nullptr;
    int64_t timeStamp = 0;
    int16_t compositeType = 0;   // with prepared: 1 CC-A, 2 CC-B, 3 CC-C
    const void* data = nullptr;  // bytes; a prepared CC-A: int16_t codewords
    int64_t length = 0;          // bytes (CC-A: codewords)
    Pdf417Work* work = nullptr;
    int16_t outColumns = 0;
    int16_t outRows = 0;
    int64_t symbolCount = 0;
    int64_t symbolIndex = 0;
    int64_t errorCode = 0;  // written only on failure
};

enum Pdf417Error : int64_t {
    kPdfNoFit = 22101,
    kPdfSetFinished = 22200,
    kPdfTooManySymbols = 22220,
    kPdfNoRoom = 22221,
    kPdfOverLimit = 22270,
    kPdfBadSetting = 25000,
};

// Returns 1, or 0 when the work area cannot be allocated.
int PDF417Initialize(Pdf417Param* param);
// The next symbol as a malloc'ed width array: [0] elements per row E, [1] row
// width W in modules, then the rows top first, E widths each, bar first.
// Null with errorCode written on failure.
int16_t* PDF417Encode(Pdf417Param* param);
void PDF417Terminate(Pdf417Param* param);

// The eight element widths of codeword (0..928) in cluster index 0..2 (clusters
// 0, 3 and 6) at out; returns the position after them.
int16_t* PdfSetPattern(int codeword, int cluster, int16_t* out);
