#pragma once
// The work area that a Pdf417Param owns between Initialize and Terminate.
#include <cstdint>
#include <vector>

#include "barcode/pdf417/Pdf417Compaction.h"
#include "barcode/pdf417/Pdf417Param.h"

inline constexpr int64_t kPdfMaxSymbols = 99999;

struct PdfMacroField {
    bool on = false;
    CodewordList list;  // 923, the designator, the field's codewords
};

struct PdfSymbolSpan {
    int64_t start = 0;
    int64_t length = 0;
};

enum PdfWorkState : int { kPdfFresh = 1, kPdfPending = 2, kPdfFinished = 3 };

struct Pdf417Work {
    int state = kPdfFresh;
    int16_t rows = 0;
    int16_t columns = 0;
    int16_t eccLevel = 0;
    int16_t eccCount = 0;
    int16_t baseEccLevel = 0;  // the level before it is raised to fill a symbol
    int16_t sizeIndex = 0;     // MicroPDF417 / CC-A
    int total = 0;
    int capacity = 0;
    // The size the set was split for; every symbol starts its layout from it.
    int16_t plannedRows = 0;
    int16_t plannedColumns = 0;
    int plannedTotal = 0;
    PdfSource src;
    CodewordList list;

    // Macro PDF417: 928, the segment index and the file ID; then the optional fields.
    CodewordList head;
    PdfMacroField fileName, segmentCount, timeStamp, sender, addressee, fileSize, checksum;
    std::vector<PdfSymbolSpan> symbols;
    int16_t trial = 0;
};

// Part of the encoder shared with the Macro set-up.
int prepareEncode(Pdf417Param* param);

// Macro PDF417: builds the control block pieces and splits the data over the
// symbols. 0, or -1 with errorCode written.
int PdfStructureAppendSetup(Pdf417Param* param);
// Codewords of the control block of symbol index (including its 900 or 922).
int PdfControlBlockSize(const Pdf417Work& work, int64_t index);
// Appends the control block of symbol index of count symbols.
bool PdfAppendControlBlock(const Pdf417Work& work, int64_t index, int64_t count, CodewordList& list);
