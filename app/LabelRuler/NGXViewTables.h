#pragma once
// Table helpers the canvas's mouse and keys share.
#include "Document/NGXDocument.h"

#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

namespace ngxview {

// Every given cell without an object receives an empty text, ready for typing.
inline void fillTextObjectIfEmpty(const NCWTable::CellList& cells, NGXDocument& document) {
    for (const auto& cell : cells)
        if (cell && !cell->object())
            document.createTextObject([cell](const std::shared_ptr<NCWObject>& text, NCWNgx&) { cell->assignObject(*text); });
}

inline std::shared_ptr<NCWTable> firstSelectedTable(NGXDocument& document) {
    const auto& s = document.selectedObjects();
    return s.empty() ? nullptr : std::dynamic_pointer_cast<NCWTable>(s.front());
}

}  // namespace ngxview
