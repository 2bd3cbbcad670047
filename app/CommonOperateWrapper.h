#pragma once
// Helper operations the editor shares: text measuring, length units and the
// display unit, numbers typed by the user, mixed selections, contacts, text
// encodings, temporary files, table text from the clipboard, image scaling
// and the network link. No state; everything is class-level.
#include "Contacts/VCardContact.h"
#include "LabelRuler/LabelViewParameter.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

// A short text styled for drawing: font, colour and, where one was asked
// for, the vertical glyph form.
struct AttributedString {
    QString text;
    QFont font;
    QColor color;
    std::optional<bool> verticalGlyphForm;
};

// A bitmap with the size in points it stands for.
struct SizedImage {
    QImage bitmap;
    QSizeF size;
};

class CommonOperateWrapper {
public:
    static constexpr double ngxRucentDpi = 720.0;  // engine units per inch
    static constexpr double inchTomm = 25.4;
    static constexpr const char* defaultEncoding = "UTF-8";
    static constexpr const char* DroppedTableDataFileName = "TempDatabaseFile";

    // Text in the system font of the given size. The vertical glyph form is
    // on for a horizontal label; measuring does not depend on it.
    static QSizeF stringSize(const QString& text, double fontsize, LabelDirection direction);
    static AttributedString attributeString(const QString& text, double fontsize, LabelDirection direction,
                                            const QColor& color);
    static AttributedString attributeString(const QString& text, double fontsize, const QColor& color);
    static bool isHorizontal(LabelDirection direction) { return direction == LabelDirection::horizontally; }

    // Millimetres to screen points.
    static double changeUnitMM(double nowValue) { return nowValue / inchTomm * scaledDpi(); }
    static double changeUnitInchToMM(double nowValue) { return inchTomm * nowValue; }
    // Points per inch of the primary screen (72 without one) and its pixel ratio.
    static double scaledDpi();
    static double screenScale();
    static QRectF rucentRectToMM(const QRectF& rucentRect);
    static double mmValue(double value);
    // Halves round away from zero.
    static double roundWithUnit(double value, int64_t unit);
    // Engine units to the display unit: inches to 0.1, millimetres whole.
    static double currentUnitValue(double value);
    static double pixelValue(double value);
    // "12mm", or 2.5 and the inch sign, with the locale's decimal separator.
    static QString displayValue(double value);

    // A number typed into a field; the display unit's suffix may follow it.
    static std::optional<int64_t> extractInt(const QString& text);
    static std::optional<double> extractDouble(const QString& text);

    // Whether the list holds a value that `equal` finds different from the first.
    template <class T, class Equal>
    static bool containMultiValue(const std::vector<T>& list, Equal equal) {
        if (list.empty()) return false;
        for (const T& v : list)
            if (!equal(v, list.front())) return true;
        return false;
    }
    // The value every entry shares, or absent (also when the entries are mixed).
    template <class T>
    static std::optional<T> extractUniqValue(const std::vector<std::optional<T>>& list) {
        if (list.empty()) return std::nullopt;
        if (containMultiValue(list,
                              [](const std::optional<T>& a, const std::optional<T>& b) { return a == b; }))
            return std::nullopt;
        return list.front();
    }
    // The first entry at least `value`, else the last entry; `value` for an
    // empty list.
    static int64_t ceilDigits(const std::vector<int64_t>& list, int64_t value);

    // Whether numbering applies to the document's selection: every selected
    // text (or, for a table, every text among its selected cells) numbers and
    // none is merged with a field. Never while the document prints through
    // the system print dialog.
    template <class Document>
    static bool numberingIsEnable(Document& document) {
        if (document.isAirprint()) return false;
        const auto& selected = document.selectedObjects();
        if (selected.empty()) return false;
        std::vector<const NCWText*> texts;
        for (const auto& object : selected)
            if (auto* text = dynamic_cast<const NCWText*>(object.get())) texts.push_back(text);
        std::vector<std::shared_ptr<NCWObject>> cellObjects;
        if (texts.empty()) {
            if (auto* table = dynamic_cast<const NCWTable*>(selected.front().get())) {
                cellObjects = table->selectedCellObjects();
                for (const auto& object : cellObjects)
                    if (auto* text = dynamic_cast<const NCWText*>(object.get())) texts.push_back(text);
            }
        }
        if (texts.empty()) return false;
        for (const NCWText* text : texts)
            if (!text->isNumberingEnable() || !text->mergeField().empty()) return false;
        return true;
    }

    // The address book's contact with the record's identifier, and back; both
    // look the identifier up in AddressBook.
    static std::optional<VCardContact> convertContactFromRecord(const VCardContact& abRecord);
    static std::optional<VCardContact> convertContactToRecord(const VCardContact& contact);

    // The text encodings offered for database files, as converter names: UTF-8,
    // the other Unicode encodings, then the rest grouped by script.
    static QStringList availableEncodings();
    // The same, led by the file's detected encoding, the locale's, UTF-16.
    static QStringList availableEncodingsForFile(const QString& path);
    static std::optional<QString> detectEncoding(const QString& filePath);
    // Whether two names name one converter.
    static bool sameEncoding(const QString& a, const QString& b);
    // The bytes as UTF-16 when the encoding `name` defines every sequence in
    // them; `whole` false lets them end inside a character (a cut sample).
    static std::optional<std::u16string> decodeStrictly(const QByteArray& data, bool whole, const QString& name);

private:
    // Whether the converter `first` is offered before `second`.
    static bool encodingCompare(const QString& first, const QString& second);

public:
    // The model part of a printer name: its second word, or the whole name.
    static QString printerModelCode(const QString& name);

    // The application's own temporary folder, made once per process (mode
    // 0700) below the system one, with the sub-folder's name appended. Ends
    // with "/"; empty when the folder cannot be made.
    static QString appTemporaryFolder(const std::optional<QString>& subFolder = std::nullopt);
    static QString generateUniqueTemporaryFolder(const QString& targetPath);
    // A free file name in the sub-folder (made 0700), reserved by creating the
    // file empty: the stem is `name`, or the time and `suffix`; "_(2)" and up
    // follow a taken stem. Empty when nothing can be reserved.
    static QString createTempPath(const QString& folder, const std::optional<QString>& name = std::nullopt,
                                  const QString& suffix = QString(), const QString& extention = QString());
    // Tab-separated table text written as a CSV file; absent when it cannot
    // be written.
    static std::optional<QString> writeTableTextToTemp(const QString& text);
    // A cell as a CSV file holds it (RFC 4180): one holding a comma, a quote
    // or a line break is quoted, its quotes doubled.
    static QString csvCell(const QString& cell);
    // Whether the clipboard holds a table copied from a spreadsheet program.
    static bool pasteboardHasTableString(const QMimeData* pasteboard);
    // The image drawn stretched into a bitmap of the size's whole pixels.
    static std::optional<SizedImage> resizedImage(const QImage& image, const QSizeF& size);
    // Whether the interface of the IPv4 default route is up and running.
    static bool networkActive() {
        return networkActive(QStringLiteral("/proc/net/route"), QStringLiteral("/sys/class/net"));
    }
    // The same over a route table and an interface folder of the kernel's forms.
    static bool networkActive(const QString& routeTable, const QString& interfaceFolder);
};
