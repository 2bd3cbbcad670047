#pragma once
// The label's direction on screen, the unit lengths are shown in, and the one
// shared set of numbers the rulers and the label header are drawn from.
#include "RawEnum.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>

class NGXDocument;

enum class LabelDirection : int64_t { vertically = 0, horizontally = 1 };

inline std::optional<LabelDirection> labelDirection(int64_t rawValue) {
    return rawEnumCase(rawValue, LabelDirection::vertically, LabelDirection::horizontally);
}

enum class LabelDisplayUnit : int64_t { millimeter = 0, inch = 1 };

inline std::optional<LabelDisplayUnit> labelDisplayUnit(int64_t rawValue) {
    return rawEnumCase(rawValue, LabelDisplayUnit::millimeter, LabelDisplayUnit::inch);
}

// The suffix shown after a length: the inch sign is the straight double quote.
inline QString unitString(LabelDisplayUnit unit) {
    return unit == LabelDisplayUnit::inch ? QStringLiteral("\"") : QStringLiteral("mm");
}

// Ruler constants, in points.
inline constexpr double rulerWidth = 21;
inline constexpr double rulerFontSize = 9;
inline constexpr double rulerUnitNum = 10;
inline constexpr double rulerNormalLineWidth = 1;
inline constexpr double rulerThinLineWidth = 1;
// Colours; the control colour is the palette's, read once.
QColor rulerOtherColor();
inline QColor rulerLabelColor() { return Qt::white; }
inline QColor rulerForeColor() { return QColor(172, 172, 172); }
inline QColor rulerSeparaterColor() { return QColor(212, 212, 212); }
inline QColor rulerTextColor() { return QColor(64, 64, 64); }
inline QColor labelBackgroundColor() { return QColor::fromRgbF(0.8f, 0.8f, 0.8f); }
inline QColor labelAutoBackgroundColor() { return QColor::fromRgbF(0.902f, 0.902f, 0.902f); }

class LabelViewParameter {
public:
    // Every window shares it: whichever label view drew last leaves its
    // document's values here. GUI thread only.
    static LabelViewParameter& share();

    double labelZoom = 0;
    LabelDirection labelDirection = LabelDirection::horizontally;
    double labelWidthMM = 0;
    double labelHeightMM = 0;
    double labelWidthPixcel = 0;
    double labelHeightPixcel = 0;
    double labelZoomWidth = 0;
    double labelZoomHeight = 0;
    int64_t mesureUnit = 0;
    double mesureUnitWidth = 0;
    double mesureZoomUnitWidth = 0;
    QString labelText;
    QStringList labelTexts;
    // From the inner corner of the rulers, x right and y down.
    QPointF labelOrigin;

    const double mesureWidth = rulerWidth;
    const double mesureFontSize = rulerFontSize;
    const double mesureUnitNum = rulerUnitNum;
    const QColor backgroundColor = labelBackgroundColor();
    const QColor autoBackgroundColor = labelAutoBackgroundColor();
    const QColor mesureOtherColor = rulerOtherColor();
    const QColor mesureLabelColor = rulerLabelColor();
    const QColor mesureForeColor = rulerForeColor();
    const QColor mesureSeparaterColor = rulerSeparaterColor();
    const QColor mesureTextColor = rulerTextColor();
    const double mesureNormalLineWidth = rulerNormalLineWidth;
    const double mesureThinLineWidth = rulerThinLineWidth;
    const QString textNewLineContainsText = QStringLiteral("x");
    const QString textNewLineText = QStringLiteral("\n");

    // Size, direction and medium name from the document (kept without one),
    // then the derived values; the second form sets the zoom first.
    void update(NGXDocument* document);
    void update(NGXDocument* document, double scale);

    // The ruler step for a unit and zoom (display units between two numbers).
    static int64_t mesureUnitFor(LabelDisplayUnit unit, double zoom);
    // The header texts of a medium name: its two pieces and the whole name
    // broken before each "x", or the name twice.
    static QStringList labelTextsFor(const QString& text);

private:
    LabelViewParameter();
    void initializeLabelSize(NGXDocument* document);
    void initializeLabelDirection(NGXDocument* document);
    void initializeLabelText(NGXDocument* document);
    void initializeOther();
    // The derived values, each from the fields set before it.
    int64_t funcMesureUnit() const;
    double funcLabelZoomWidth() const;
    double funcLabelWidthPixcel() const;
    double funcLabelZoomHeight() const;
    double funcLabelHeightPixcel() const;
    double funcMesureZoomUnitWidth() const;
    double funcMesureUnitWidth() const;
    QStringList funcLabelTexts() const;
};
