#pragma once

#include "common/Paper.h"
#include "common/PrinterSpec.h"
#include "common/RasterPrintOption.h"

// Builds a model's media catalogue from the list builders its paperKinds flags
// select. Stateless; every list builder only adds rows, keeping an earlier row
// when an identifier repeats.
class PaperBuilder {
public:
    enum PaperKind : int32_t {
        KIND_A7 = 0x0001,
        KIND_A6 = 0x0002,
        KIND_FY = 0x0004,
        KIND_CUSTOM_FILE = 0x0008,
        KIND_HV = 0x0010,
        KIND_NX = 0x0020,
        KIND_NX3 = 0x0040,
        KIND_NX36 = 0x0080,
        KIND_TUBE = 0x0100,
        KIND_FLE = 0x0200,
        KIND_HV2000 = 0x0400,
    };

    // Replaces `papers`; reads only fy_feed and fy_paper_kind of the option.
    void createPaperList(PrinterSpec& spec, RasterPrintOption option, PaperMap& papers);

    void createNXPaperList(PrinterSpec& spec, PaperMap& papers);
    void createNX3PaperList(PrinterSpec& spec, PaperMap& papers);
    void createNX36PaperList(PrinterSpec& spec, PaperMap& papers);
    void createTubePaperList(PrinterSpec& spec, PaperMap& papers);
    void createFLePaperList(PrinterSpec& spec, PaperMap& papers);
    void createHVPaperList(PrinterSpec& spec, PaperMap& papers);
    void createHV2ColorPaperList(PrinterSpec& spec, PaperMap& papers);
    void createHV2000PaperList(PrinterSpec& spec, PaperMap& papers);
    void createFYPaperList(PrinterSpec& spec, PaperMap& papers);
    void createFYRollPaperList(PrinterSpec& spec, PaperMap& papers);
    void createFYEndOfPageRetractPaperList(PrinterSpec& spec, PaperMap& papers);
    void createA7PaperList(PrinterSpec& spec, PaperMap& papers);
    void createA6PPaperList(PrinterSpec& spec, PaperMap& papers);
};
