#pragma once
// Before a record source is dropped the canvas leaves text editing and
// polygon entry, so neither goes on over objects that lose their link.
#include "NGXView.h"

#include <variant>

inline void endCanvasEditing(NGXView* view) {
    if (!view) return;
    if (view->isEditingText()) view->stopTextEdit();
    if (std::holds_alternative<NGXView::InsertPolygon>(view->editMode())) view->stopInsertPolygon();
}
