#include "CommonOperateWrapper.h"

#include "AppPreferences.h"
#include "NCWPaper.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <charconv>
#include <cmath>

namespace {

QFont systemFont(double size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (size > 0) font.setPointSizeF(size);
    return font;
}

bool isDisplayInch() {
    return AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch;
}

// The part of a typed number shared by integers and reals: the first run of
// accepted characters, once the spaces are gone, when the text is only that
// run or names the display unit among its other characters.
// Characters are whole code points: a digit written as a surrogate pair is
// one digit, not two separators that would cut the number short before it.
std::optional<QString> numberPart(const QString& text, const QString& extra) {
    auto accepted = [&](char32_t c) {
        return QChar::isDigit(c) || (c <= 0xFFFF && extra.contains(QChar(c)));
    };
    QString spaceFree = text;
    spaceFree.remove(u' ');
    QStringList parts{QString()};
    for (char32_t c : spaceFree.toUcs4()) {
        if (accepted(c))
            parts.back() += QStringView(QChar::fromUcs4(c));
        else
            parts << QString();
    }
    if (parts.size() != 1) {
        QString others;
        for (char32_t c : text.toUcs4())
            if (!accepted(c)) others += QStringView(QChar::fromUcs4(c));
        if (!others.contains(unitString(AppPreferences::Label::labelUnit()))) return std::nullopt;
    }
    if (parts.front().isEmpty()) return std::nullopt;
    return parts.front();
}

// An optional minus sign, then ASCII digits with at most `points` full stops
// and at least one digit.
bool plainNumber(const QString& s, int points) {
    qsizetype at = s.startsWith(u'-') ? 1 : 0;
    int digits = 0;
    for (; at < s.size(); ++at) {
        if (s[at] >= u'0' && s[at] <= u'9')
            ++digits;
        else if (s[at] == u'.' && points-- > 0)
            continue;
        else
            return false;
    }
    return digits > 0;
}

}  // namespace

QSizeF CommonOperateWrapper::stringSize(const QString& text, double fontsize, LabelDirection) {
    return QFontMetricsF(systemFont(fontsize)).size(0, text);
}

AttributedString CommonOperateWrapper::attributeString(const QString& text, double fontsize,
                                                       LabelDirection direction, const QColor& color) {
    return {text, systemFont(fontsize), color, isHorizontal(direction)};
}

AttributedString CommonOperateWrapper::attributeString(const QString& text, double fontsize,
                                                       const QColor& color) {
    return {text, systemFont(fontsize), color, std::nullopt};
}

double CommonOperateWrapper::scaledDpi() {
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 72.0;
}

double CommonOperateWrapper::screenScale() {
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRectF CommonOperateWrapper::rucentRectToMM(const QRectF& r) {
    return {0, 0, 25.4 * (r.width() / ngxRucentDpi), 25.4 * (r.height() / ngxRucentDpi)};
}

double CommonOperateWrapper::mmValue(double value) {
    return roundWithUnit(NCWPaper::convertPixelToMM(value), 0);
}

double CommonOperateWrapper::roundWithUnit(double value, int64_t unit) {
    const double factor = std::pow(10.0, static_cast<double>(unit));
    return std::round(value * factor) / factor;
}

double CommonOperateWrapper::currentUnitValue(double value) {
    if (isDisplayInch()) return roundWithUnit(NCWPaper::convertPixelToInch(value), 1);
    return roundWithUnit(NCWPaper::convertPixelToMM(value), 0);
}

double CommonOperateWrapper::pixelValue(double value) {
    return isDisplayInch() ? NCWPaper::convertInchToPixel(value) : NCWPaper::convertMMToPixel(value);
}

QString CommonOperateWrapper::displayValue(double value) {
    const LabelDisplayUnit unit = AppPreferences::Label::labelUnit();
    // The C formatter's fixed notation, independent of every locale: it rounds
    // the exact binary value, a tie to even (62.5 is "62"), where Qt's own
    // formatter rounds a tie up. The separator is the user's afterwards.
    // Room for the largest double in fixed notation (309 digits and more).
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                       unit == LabelDisplayUnit::inch ? 1 : 0);
    QString text = QString::fromLatin1(digits, written.ptr - digits) + unitString(unit);
    QString separator = QLocale().decimalPoint();
    if (separator.isEmpty()) separator = QStringLiteral(".");
    return text.replace(u'.', separator);
}

std::optional<int64_t> CommonOperateWrapper::extractInt(const QString& text) {
    std::optional<QString> part = numberPart(text, QStringLiteral("-"));
    if (!part || !plainNumber(*part, 0)) return std::nullopt;
    bool ok = false;
    qlonglong n = part->toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<double> CommonOperateWrapper::extractDouble(const QString& text) {
    // displayValue writes the locale's decimal separator, which need not be
    // "." or "," (U+066B in Arabic and Persian): a value shown reads back.
    const QString separator = QLocale().decimalPoint();
    QString points = QStringLiteral(".,-");
    const bool ownSeparator = separator.size() == 1 && !points.contains(separator);
    if (ownSeparator) points += separator;
    std::optional<QString> part = numberPart(text, points);
    if (!part) return std::nullopt;
    QString s = *part;
    s.replace(u',', u'.');
    if (ownSeparator) s.replace(separator, QStringLiteral("."));
    if (!plainNumber(s, 1)) return std::nullopt;
    bool ok = false;
    double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

int64_t CommonOperateWrapper::ceilDigits(const std::vector<int64_t>& list, int64_t value) {
    if (list.empty()) return value;
    int64_t result = list.back();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (value <= *it) result = *it;
    return result;
}
