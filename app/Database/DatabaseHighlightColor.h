#pragma once
// The translucent blue that marks a database field: the record grid's column
// overlay and the canvas's fill of the objects linked to the field.
#include <QColor>

inline const QColor& DatabaseHighlightColor() {
    static const QColor color = QColor::fromRgbF(64.0f / 255.0f, 112.0f / 255.0f, 245.0f / 255.0f, 0.2f);
    return color;
}
