/*
 * Lets callers drive a cable label through an abstract interface and one flat settings record.
 * GetProperties fills a _CableProperty and SetProperties takes one, so a caller can read the
 * settings, change a field and hand them back. The text setters and the cell lookup work beside
 * that record.
 */
#pragma once
// The cable-label interface of the engine.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/INxObj.h"
#include "table/ITableObj.h"

namespace ngxcore {

class ITableCell;

// Every parameter of every cable-label type at once.
struct _CableProperty {
    uint32_t labelType = 0;
    bool printerFont = true;
    std::u16string fontName;
    // The same value UpdateFontName falls back on when a label has no cable data.
    uint32_t fontSize = 240;
    bool generalAutoSize = true;
    bool generalOrientation = false;
    int32_t facePlateBlockNumber = 1;
    bool facePlateOrientation = false;
    uint32_t wrapUnitOfMeasure = 0;
    uint32_t wrapAWG = 9;
    int32_t wrapDiameter = 169;
    bool wrapRepeat = true;
    bool heatShrinkAutoSize = true;
    uint32_t flagDiameter = 170;
    uint32_t flagLength = 864;
    int32_t flagLayoutType = 0;
    uint32_t patchBlockLength = 425;
    int32_t patchBlockNumber = 4;
    // Starts empty although patchBlockNumber starts at 4, so do not assume one entry per block.
    std::vector<int32_t> patchMultipliers;
    uint32_t patchSeparator = 1;
    bool patchReverse = false;
    bool patchOrientation = false;
    uint32_t punchBlockType = 4;
    uint32_t punchSequenceType = 0;
    int32_t punchStartValue = 1;
    bool pvcTubeAutoSize = true;
    int32_t dieCutLayoutType = 0;
};

// Virtual inheritance keeps a single INxObj in a class that also reaches it through another
// interface.
class ICableObj : public virtual INxObj {
public:
    virtual void SetProperties(const _CableProperty& property) = 0;
    virtual void GetProperties(_CableProperty& property) = 0;
    virtual void SetTextControl(int32_t control) = 0;
    virtual void SetTextVertical(bool on) = 0;
    virtual void SetTextHAlign(int32_t align) = 0;
    virtual void SetTextVAlign(int32_t align) = 0;
    virtual void SetTextCharSpace(int32_t space) = 0;
    virtual void SetTextLineSpace(int32_t space) = 0;
    // The cell at a document point, measured on the given side of the cell frames.
    virtual ITableCell* GetCableCellAt(tagPOINT point, ITableObj::CellSide side) = 0;
};

}  // namespace ngxcore
