#include "Database/Link/TVDatabasePreviewViewController.h"

#include "AlertTitle.h"
#include "CommonFileWrapper.h"
#include "CommonOperateWrapper.h"
#include "Database/Link/DatabaseDelimiterChar.h"
#include "Database/Link/DatabaseLinkStrings.h"
#include "Document/DocumentAlerts.h"
#include "WindowPlacement.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QShowEvent>
#include <QVBoxLayout>

// The records of the preview's database under the columns of its last
// successful read.
class TVDatabasePreviewViewController::RecordModel : public QAbstractTableModel {
public:
    explicit RecordModel(const CSVDatabase& db, QObject* parent)
        : QAbstractTableModel(parent), db_(db) {}

    void setColumns(const QStringList& columns) { columns_ = columns; }
    void reload() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, db_.numberOfRows());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const std::optional<QStringList> fields = db_.rowArray(index.row());
        if (!fields) return {};
        return index.column() < fields->size() ? fields->at(index.column()) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            section >= columns_.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return columns_[section];
    }

private:
    const CSVDatabase& db_;
    QStringList columns_;
};

namespace {

TVDatabasePreviewViewController::ConfirmPresenter& confirmPresenter() {
    static TVDatabasePreviewViewController::ConfirmPresenter presenter;
    return presenter;
}

bool askToConvert(QWidget* parent, const QString& message) {
    if (const auto& presenter = confirmPresenter()) return presenter(parent, message);
    QMessageBox box(QMessageBox::Information, alertTitle(parent), message, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(databaseLinkString("OK"), QMessageBox::AcceptRole);
    box.addButton(databaseLinkString("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    WindowPlacement::fitTitle(box);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace

void TVDatabasePreviewViewController::setConfirmPresenter(ConfirmPresenter presenter) {
    confirmPresenter() = std::move(presenter);
}

TVDatabasePreviewViewController::TVDatabasePreviewViewController(QWidget* parent)
    : LinkSheet(parent), database_(std::make_unique<CSVDatabase>()) {
    setWindowModality(Qt::WindowModal);
    delimiterField = new QLabel(this);
    originalFileField = new QLabel(this);
    fileEncodeField = new QLabel(this);
    previewField = new QLabel(this);
    ConversionDelimiter = new QComboBox(this);
    ConversionDelimiter->setEditable(true);
    ConversionDelimiter->setInsertPolicy(QComboBox::NoInsert);
    FileEncoding = new QComboBox(this);
    MarkFieldNameTheFirst = new QCheckBox(this);
    PreviewTable = new QTableView(this);
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewTable->verticalHeader()->hide();
    model_ = new RecordModel(*database_, this);
    PreviewTable->setModel(model_);
    cancelButton = new QPushButton(this);
    doneButton = new QPushButton(this);
    doneButton->setDefault(true);

    auto* form = new QGridLayout;
    form->addWidget(originalFileField, 0, 0);
    form->addWidget(ConversionDelimiter, 0, 1);
    form->addWidget(fileEncodeField, 1, 0);
    form->addWidget(FileEncoding, 1, 1);
    form->addWidget(MarkFieldNameTheFirst, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(delimiterField);
    layout->addLayout(form);
    layout->addWidget(previewField);
    layout->addWidget(PreviewTable, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(FileEncoding, &QComboBox::activated, this, [this] { FileEncodingChange(); });
    connect(ConversionDelimiter, &QComboBox::activated, this, [this] { ConversionDelimiterChange(); });
    connect(ConversionDelimiter->lineEdit(), &QLineEdit::textEdited, this,
            [this] { controlTextDidChange(); });
    connect(MarkFieldNameTheFirst, &QCheckBox::clicked, this, [this] { MarkFieldNameTheFirstChange(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { OK(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
}

TVDatabasePreviewViewController::~TVDatabasePreviewViewController() {
    // The dialog deletes its child widgets only after the members are gone; a
    // sheet deleted while shown (its window closing) would let the table ask
    // the released database for its rows while hiding.
    if (PreviewTable) PreviewTable->setModel(nullptr);
}

void TVDatabasePreviewViewController::viewDidLoad() {
    ConversionDelimiter->clear();
    for (DatabaseDelimiterChar c : DatabaseDelimiter::allCases)
        ConversionDelimiter->addItem(databaseLinkString(DatabaseDelimiter::titleKey(c)));
    if (stateMarkFieldNameTheFirst) MarkFieldNameTheFirst->setCheckState(*stateMarkFieldNameTheFirst);
    if (database_->numberOfRows() == 0) reloadTable();
    initFileEncoding();
    setLanguage();
}

void TVDatabasePreviewViewController::viewDidAppear() {
    database_->delimiter = DatabaseDelimiter::rawValue(DatabaseDelimiterChar::Comma);
    ConversionDelimiter->setCurrentIndex(0);
    database_->fileEncoding.reset();
    FileEncoding->setCurrentIndex(0);
}

void TVDatabasePreviewViewController::initTableView() {
    database_->headerRowContainsFieldNames = stateMarkFieldNameTheFirst == Qt::Checked;
    database_->displayLineNo = false;
    if (!previewDatabaseFilePath) return;
    if (database_->tableContentsDeploy(*previewDatabaseFilePath)) model_->setColumns(database_->fieldName());
}

void TVDatabasePreviewViewController::reloadTable() {
    initTableView();
    model_->reload();
}

void TVDatabasePreviewViewController::initFileEncoding() {
    FileEncoding->clear();
    encodingDict_.clear();
    FileEncoding->addItem(databaseLinkString("Auto"));
    for (const QString& name : CommonOperateWrapper::availableEncodings()) {
        if (!encodingDict_.contains(name)) FileEncoding->addItem(name);
        encodingDict_.insert(name, name);
    }
}

void TVDatabasePreviewViewController::setLanguage() {
    setWindowTitle(databaseLinkString("Delimiter and File Encoding Replacement"));
    delimiterField->setText(databaseLinkString("Delimiter and File Encoding Replacement"));
    originalFileField->setText(databaseLinkString("Original File Conversion Delimiter"));
    fileEncodeField->setText(databaseLinkString("File Encoding"));
    cancelButton->setText(databaseLinkString("Cancel"));
    doneButton->setText(databaseLinkString("OK"));
    previewField->setText(databaseLinkString("Preview"));
    MarkFieldNameTheFirst->setText(databaseLinkString("Header Row Contains Fields Names"));
}

void TVDatabasePreviewViewController::FileEncodingChange() {
    if (FileEncoding->currentIndex() < 0) return;
    const QString title = FileEncoding->currentText();
    if (encodingDict_.contains(title))
        database_->fileEncoding = encodingDict_.value(title);
    else
        database_->fileEncoding.reset();
    reloadTable();
    doneButton->setEnabled(database_->numberOfRows() >= 0 && database_->numberOfColumn() >= 0);
}

void TVDatabasePreviewViewController::ConversionDelimiterChange() {
    if (std::optional<DatabaseDelimiterChar> c =
            DatabaseDelimiter::atPosition(ConversionDelimiter->currentIndex()))
        database_->delimiter = DatabaseDelimiter::rawValue(*c);
    reloadTable();
}

void TVDatabasePreviewViewController::controlTextDidChange() {
    QLineEdit* field = ConversionDelimiter->lineEdit();
    const QString typed = field->text();
    if (typed.size() > 1) field->clear();
    database_->delimiter = field->text();
    if (!typed.isEmpty()) reloadTable();
}

void TVDatabasePreviewViewController::MarkFieldNameTheFirstChange() {
    stateMarkFieldNameTheFirst = MarkFieldNameTheFirst->checkState();
    reloadTable();
}

void TVDatabasePreviewViewController::OK() {
    if (!previewDatabaseFilePath) return;
    const QString chosen = *previewDatabaseFilePath;
    const bool header = stateMarkFieldNameTheFirst == Qt::Checked;
    const bool otherEncoding =
        database_->fileEncoding &&
        !CommonOperateWrapper::sameEncoding(*database_->fileEncoding,
                                            QString::fromLatin1(CommonOperateWrapper::defaultEncoding));
    QString result = chosen;
    if (database_->delimiter != QLatin1String(",") || otherEncoding) {
        const QString newPath = createNewFilePath(chosen);
        // The names are arguments, never part of the format.
        const QString message = databaseLinkString("Database Create New")
                                    .arg(QFileInfo(chosen).fileName(), QFileInfo(newPath).fileName());
        if (!askToConvert(this, message)) return;
        const std::optional<QString> written = fileCopy(newPath, header);
        if (!written) {
            DocumentAlerts::show(this, newPath + databaseLinkString(" could not be written."));
            return;
        }
        result = *written;
    }
    if (delegate) delegate->databasePreviewViewControllerDidOK(*this, result, header);
    accept();
}

void TVDatabasePreviewViewController::Cancel() {
    reject();
}

QString TVDatabasePreviewViewController::createNewFilePath(const QString& orgFilePath) {
    const QString stem = CommonFileWrapper::filePathNotExt(orgFilePath);
    const QString extension = QFileInfo(orgFilePath).suffix();
    for (qint64 n = 1;; ++n) {
        const QString candidate = stem + QString::number(n) + QLatin1Char('.') + extension;
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString TVDatabasePreviewViewController::createLineData(const QStringList& data) {
    QString line;
    for (const QString& field : data) {
        if (!line.isEmpty()) line += QLatin1Char(',');
        QString quoted = field;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        line += QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return line;
}

std::optional<QString> TVDatabasePreviewViewController::fileCopy(const QString& newPath,
                                                                 bool outputFieldName) const {
    QStringList lines;
    if (outputFieldName) lines << createLineData(database_->fieldName());
    const int rows = database_->numberOfRows();
    for (int row = 0; row < rows; ++row)
        if (std::optional<QStringList> fields = database_->rowArray(row)) lines << createLineData(*fields);
    // The copy is UTF-8 without a byte-order mark: every text converts.
    const QByteArray bytes = lines.join(defaultNewLine).toUtf8();
    QSaveFile file(newPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("File Create Error!");
        return std::nullopt;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("File Write Error!");
        return std::nullopt;
    }
    return newPath;
}
