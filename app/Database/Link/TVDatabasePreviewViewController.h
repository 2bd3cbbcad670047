#pragma once
// The import preview over the connect pane: the chosen file read into a
// database of its own with the delimiter, encoding and header choice shown,
// every record in a table. Confirming a delimiter other than the comma or an
// encoding other than UTF-8 writes a comma-separated UTF-8 copy beside the
// file (after the user agrees) and hands that copy on instead.
#include "Database/CSVDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include "Database/Link/LinkSheet.h"
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class TVDatabasePreviewViewController;

class TVDatabasePreviewViewControllerDelegate {
public:
    virtual ~TVDatabasePreviewViewControllerDelegate() = default;
    virtual void databasePreviewViewControllerDidOK(TVDatabasePreviewViewController& preview,
                                                    const QString& path,
                                                    bool headerRowContainsFieldNames) = 0;
};

class TVDatabasePreviewViewController : public LinkSheet {
    Q_OBJECT
public:
    explicit TVDatabasePreviewViewController(QWidget* parent = nullptr);
    ~TVDatabasePreviewViewController() override;

    // CR LF, as CSV files end their lines and as every reader here takes
    // them; a lone CR made one long line for line-based tools.
    QString defaultNewLine = QStringLiteral("\r\n");
    std::optional<QString> previewDatabaseFilePath;
    std::optional<Qt::CheckState> stateMarkFieldNameTheFirst;

    QComboBox* ConversionDelimiter = nullptr;
    QComboBox* FileEncoding = nullptr;
    QCheckBox* MarkFieldNameTheFirst = nullptr;
    QTableView* PreviewTable = nullptr;
    QLabel* delimiterField = nullptr;
    QLabel* originalFileField = nullptr;
    QLabel* fileEncodeField = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* doneButton = nullptr;
    QLabel* previewField = nullptr;
    TVDatabasePreviewViewControllerDelegate* delegate = nullptr;

    const CSVDatabase& database() const { return *database_; }
    // Shown encoding name to the converter name the database takes.
    const QMap<QString, QString>& encodingDict() const { return encodingDict_; }

    // The OK/Cancel question before a copy is written; true for OK. Tests put
    // their own in; an empty one restores the message box.
    using ConfirmPresenter = std::function<bool(QWidget* parent, const QString& message)>;
    static void setConfirmPresenter(ConfirmPresenter presenter);

    // The actions of the sheet's controls.
    void FileEncodingChange();
    void ConversionDelimiterChange();
    void MarkFieldNameTheFirstChange();
    void controlTextDidChange();
    void OK();
    void Cancel();

    // list.csv -> list1.csv, or list2.csv when list1.csv exists.
    static QString createNewFilePath(const QString& orgFilePath);
    // One line: every field quoted, inner quotes doubled, joined by commas.
    static QString createLineData(const QStringList& data);
    // The converted copy of what the database read, written to a temporary
    // name in its folder and renamed; none when it could not be written
    // (nothing is left behind then).
    std::optional<QString> fileCopy(const QString& newPath, bool outputFieldName) const;

private:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void initTableView();
    void reloadTable();
    void initFileEncoding();
    void setLanguage();

    std::unique_ptr<CSVDatabase> database_;
    QMap<QString, QString> encodingDict_;
    class RecordModel;
    RecordModel* model_ = nullptr;
};
