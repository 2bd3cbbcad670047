#include "common/PaperBuilder.h"

#include "common/PaperTables.h"

namespace {

void insertAll(const std::vector<Paper>& rows, PaperMap& papers) {
    for (const Paper& p : rows) papers.emplace(p.id, p);
}

// The sheet lists apply only to a model whose flags are exactly the sheet kind,
// and only at the two resolutions the sheet heads have.
void insertSheets(const PrinterSpec& spec, const std::vector<Paper>& rows300,
                  const std::vector<Paper>& rows200, PaperMap& papers) {
    if (spec.paperKinds != PaperBuilder::KIND_FY) return;
    if (spec.dpiX == 300) insertAll(rows300, papers);
    if (spec.dpiX == 200) insertAll(rows200, papers);
}

}  // namespace

void PaperBuilder::createPaperList(PrinterSpec& spec, RasterPrintOption option, PaperMap& papers) {
    papers.clear();
    const int32_t kinds = spec.paperKinds;
    if (kinds & KIND_FY) {
        if (option.fy_feed == 4)
            createFYEndOfPageRetractPaperList(spec, papers);
        else if (option.fy_paper_kind == 1)
            createFYRollPaperList(spec, papers);
        else
            createFYPaperList(spec, papers);
    }
    if (kinds & KIND_A7) createA7PaperList(spec, papers);
    if (kinds & KIND_A6) createA6PPaperList(spec, papers);
    if (kinds & KIND_HV) {
        createHVPaperList(spec, papers);
        createHV2ColorPaperList(spec, papers);
    }
    if (kinds & KIND_HV2000) createHV2000PaperList(spec, papers);
    if (kinds & KIND_NX) createNXPaperList(spec, papers);
    if (kinds & KIND_NX3) createNX3PaperList(spec, papers);
    if (kinds & KIND_NX36) createNX36PaperList(spec, papers);
    if (kinds & KIND_TUBE) createTubePaperList(spec, papers);
    if (kinds & KIND_FLE) createFLePaperList(spec, papers);
}

void PaperBuilder::createNXPaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::nxTapes(), papers);
}

void PaperBuilder::createNX3PaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::nx3Tapes(), papers);
}

void PaperBuilder::createNX36PaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::nx36Tapes(), papers);
}

// The 360-dpi tape models share one media-kind word, but only a model with the
// tube head can take a tube: offering one elsewhere would print it across the
// tape head at the tube head's offsets.
void PaperBuilder::createTubePaperList(PrinterSpec& spec, PaperMap& papers) {
    if (!spec.tube) return;
    insertAll(paper_tables::pvcTubes(), papers);
}

void PaperBuilder::createFLePaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::fleLabels(), papers);
}

void PaperBuilder::createHVPaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::hvRolls(), papers);
}

void PaperBuilder::createHV2ColorPaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::hv2ColorRolls(), papers);
}

void PaperBuilder::createHV2000PaperList(PrinterSpec&, PaperMap& papers) {
    insertAll(paper_tables::hv2000Rolls(), papers);
}

void PaperBuilder::createFYPaperList(PrinterSpec& spec, PaperMap& papers) {
    insertSheets(spec, paper_tables::fySheets300(), paper_tables::fySheets200(), papers);
}

void PaperBuilder::createFYRollPaperList(PrinterSpec& spec, PaperMap& papers) {
    insertSheets(spec, paper_tables::fyRollSheets300(), paper_tables::fyRollSheets200(), papers);
}

void PaperBuilder::createFYEndOfPageRetractPaperList(PrinterSpec& spec, PaperMap& papers) {
    insertSheets(spec, paper_tables::fyRetractSheets300(), paper_tables::fyRetractSheets200(), papers);
}

void PaperBuilder::createA7PaperList(PrinterSpec& spec, PaperMap& papers) {
    if (spec.paperKinds == KIND_A7) insertAll(paper_tables::a7Sheets(), papers);
}

void PaperBuilder::createA6PPaperList(PrinterSpec& spec, PaperMap& papers) {
    if (spec.paperKinds == KIND_A6) insertAll(paper_tables::a6Sheets(), papers);
}
