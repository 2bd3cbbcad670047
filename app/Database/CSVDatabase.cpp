#include "CSVDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtDebug>

bool CSVDatabase::fail(const char* why) {
    if (why) qWarning("%s", why);
    failed_ = true;
    return false;
}

std::vector<QStringList> CSVDatabase::parse(const QString& text) {
    std::vector<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool lineOpen = false;   // something of the current line has been read
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            lineOpen = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
            lineOpen = true;
        } else if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
            fields << field;
            lines.push_back(fields);
            fields.clear();
            field.clear();
            lineOpen = false;
        } else {
            field += c;
            lineOpen = true;
        }
    }
    // A last line without its terminator still counts; a terminator at the
    // very end adds no empty line.
    if (lineOpen || !field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        lines.push_back(fields);
    }
    return lines;
}

bool CSVDatabase::tableContentsDeploy(const QString& filepath) {
    failed_ = false;
    if (filepath.isEmpty()) return fail("ERROR! Invalid CSV file path!");
    const QString ext = QFileInfo(filepath).suffix().toLower();
    if (ext != QLatin1String("csv") && ext != QLatin1String("txt")) return fail("ERROR! Not CSV file!");
    loaded_ = false;
    records_.clear();
    columnCount_ = 0;

    QFile file(filepath);
    if (!file.exists()) return fail("ERROR! No file!");
    if (!file.open(QIODevice::ReadOnly)) return fail("ERROR! No file!");
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return fail(nullptr);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    std::vector<QStringList> lines = parse(text);
    if (lines.empty()) return fail(nullptr);
    for (const QStringList& l : lines) columnCount_ = std::max(columnCount_, static_cast<int>(l.size()));
    if (columnCount_ <= 0) return fail("ERROR! Invalid CSV file!");
    for (QStringList& l : lines)
        while (l.size() < columnCount_) l << QString();

    QStringList header;
    if (headerRowContainsFieldNames) {
        header = lines.front();
        lines.erase(lines.begin());
    }
    records_ = std::move(lines);
    loaded_ = true;
    if (headerRowContainsFieldNames && records_.size() <= 1) return fail("ERROR! No data to display!");

    fieldName_.clear();
    for (int i = 0; i < columnCount_; ++i) {
        QString name = headerRowContainsFieldNames ? header.at(i) : QString();
        if (name.isEmpty()) name = QStringLiteral("F%1").arg(i + 1);
        if (headerRowContainsFieldNames && fieldName_.contains(name)) {
            int k = 1;
            while (fieldName_.contains(QStringLiteral("%1-%2").arg(name).arg(k))) ++k;
            name = QStringLiteral("%1-%2").arg(name).arg(k);
        }
        fieldName_ << name;
    }
    if (displayLineNo) fieldName_.prepend(QString());
    return true;
}

int CSVDatabase::numberOfColumn() const {
    if (failed_) return -1;
    if (!loaded_) return 0;
    return columnCount_ + (displayLineNo ? 1 : 0);
}

int CSVDatabase::numberOfRows() const {
    if (failed_) return -1;
    if (!loaded_) return 0;
    return static_cast<int>(records_.size());
}

std::optional<QStringList> CSVDatabase::rowArray(int row) const {
    if (!loaded_ || row < 0 || row >= numberOfRows()) return std::nullopt;
    QStringList out = records_[static_cast<size_t>(row)];
    if (displayLineNo) out.prepend(QString::number(row + 1));
    return out;
}
