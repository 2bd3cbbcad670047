#pragma once

#include <vector>

#include "common/Paper.h"

// The rows of every media list in insertion order (written by data/make_tables.py).
namespace paper_tables {
const std::vector<Paper>& nxTapes();
const std::vector<Paper>& nx3Tapes();
const std::vector<Paper>& nx36Tapes();
const std::vector<Paper>& pvcTubes();
const std::vector<Paper>& fleLabels();
const std::vector<Paper>& hvRolls();
const std::vector<Paper>& hv2ColorRolls();
const std::vector<Paper>& hv2000Rolls();
const std::vector<Paper>& fySheets300();
const std::vector<Paper>& fySheets200();
const std::vector<Paper>& fyRollSheets300();
const std::vector<Paper>& fyRollSheets200();
const std::vector<Paper>& fyRetractSheets300();
const std::vector<Paper>& fyRetractSheets200();
const std::vector<Paper>& a7Sheets();
const std::vector<Paper>& a6Sheets();
}  // namespace paper_tables
