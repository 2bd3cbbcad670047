#pragma once
// The editor's string table: every text is looked up under its key (its
// English wording in the code), whatever the translation context; a key the
// table lacks is shown as it stands. Tables are files of lines
//     "key" = "text";
// with \" \\ \n escapes and /* */ comments, one per language.
#include <QHash>
#include <QString>
#include <QTranslator>

class QCoreApplication;

class LocalizableTable : public QTranslator {
public:
    explicit LocalizableTable(QObject* parent = nullptr) : QTranslator(parent) {}

    // Reads a table; false when the file cannot be read.
    bool loadTable(const QString& path);
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return texts_.isEmpty(); }
    int size() const { return int(texts_.size()); }

private:
    QHash<QString, QString> texts_;
};

// Installs the table of the user's language on the application, the English
// one where that language has none.
void installLocalizableTable(QCoreApplication& app);
