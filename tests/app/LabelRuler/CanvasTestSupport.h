#pragma once
// The canvas tests run on the shared engine start of the widget tests and
// compare pixels with a small tolerance.
#include "../AppTestSupport.h"
#include "Document/NGXDocument.h"

#include <QColor>
#include <QImage>

namespace canvas_test {

using ::keepScreenshot;

inline bool near(QRgb a, QColor b, int tolerance = 3) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace canvas_test
