/*
 * Turns the closures given to setup into a table of numbered, reduced pictures. viewDidLoad takes
 * the heading and the row height from what setup stored, so it comes after it. When the table
 * paints a row, the model passes the request to objectValue, which marks the row and queues its
 * picture; the worker writes the reduced file and posts imageFinished to the GUI thread, whose
 * change signal makes the table ask again. An atomic count, raised on queueing and lowered by the
 * worker, shows and hides the progress bar.
 */
#include "Print/Dialogs/PreviewViewController.h"

#include "AppPreferences.h"
#include "CrossThread.h"
#include "Document/NGXDocument.h"

#include "NCWPaper.h"
#include "NCWSheet.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// Written aside and renamed over the original.
bool saveAsPNG(const QImage& image, const QString& path) {
    QSaveFile file(path);
    // The tests run in this order and stop at the first failure, so commit replaces the file only
    // after the whole PNG was written; otherwise the earlier file stays.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::printf("%s\n", file.errorString().toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

class PreviewViewController::TableModel : public QAbstractTableModel {
public:
    explicit TableModel(PreviewViewController* owner) : QAbstractTableModel(owner), owner_(owner) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no rows beneath a cell, so a valid parent gives 0.
        return parent.isValid() ? 0 : owner_->numberOfRows();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (index.column() == 0 && role == Qt::DisplayRole)
            return owner_->objectValue(QStringLiteral("numberColumn"), index.row());
        if (index.column() == 1 && role == Qt::DecorationRole)
            return owner_->objectValue(QStringLiteral("imageColumn"), index.row());
        return {};
    }
    QVariant headerData(int, Qt::Orientation, int) const override { return {}; }
    // Only the picture cell is announced. The view then calls data again, which now finds the
    // finished picture.
    void rowChanged(int row) { emit dataChanged(index(row, 1), index(row, 1)); }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    PreviewViewController* owner_;
};

PreviewViewController::PreviewViewController(NGXDocument* document, QWidget* parent)
    : QDialog(parent), document_(document), model_(new TableModel(this)) {
    setObjectName(QStringLiteral("id_PreviewView"));
    setWindowTitle(QCoreApplication::translate("Localizable", "Print Preview"));
    setWindowModality(Qt::WindowModal);
    // With one thread the closures never run side by side.
    createImageQueue_.setMaxThreadCount(1);
    auto* layout = new QVBoxLayout(this);
    previewDescription = new QLabel(this);
    layout->addWidget(previewDescription);
    previewTableView = new QTableView(this);
    previewTableView->setModel(model_);
    previewTableView->horizontalHeader()->hide();
    previewTableView->verticalHeader()->hide();
    previewTableView->setShowGrid(false);
    previewTableView->setSelectionMode(QAbstractItemView::NoSelection);
    previewTableView->setColumnWidth(0, 40);
    previewTableView->setColumnWidth(1, 60);
    previewTableView->setMinimumSize(360, 320);
    layout->addWidget(previewTableView, 1);
    auto* bottom = new QHBoxLayout;
    progressIcon = new QProgressBar(this);
    // An empty range makes the bar run without a percentage, as only a count of open pictures is
    // known.
    progressIcon->setRange(0, 0);
    progressIcon->setTextVisible(false);
    progressIcon->setMaximumWidth(80);
    bottom->addWidget(progressIcon);
    bottom->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { pushOK(); });
    bottom->addWidget(ok);
    layout->addLayout(bottom);
}

PreviewViewController::~PreviewViewController() {
    // Lowered before the wait, so a picture not yet begun returns at once and the one under way
    // leaves the count alone. The wait must end before the members go, because the worker still
    // reads them through its plain owner pointer.
    alive_->store(false);
    createImageQueue_.clear();
    const EngineLock::Suspension waiting;  // the picture under way renders under the lock
    createImageQueue_.waitForDone();
}

void PreviewViewController::setup(std::vector<MakeImageClosure> makeImageClosures, bool showCollateSetting,
                                  bool showPortraitImage, double printImageHeight) {
    makeImageClosures_ = std::move(makeImageClosures);
    // One state for each closure, so a row number indexes both lists. The size is read from the
    // member, since the parameter has been moved from.
    previewImageList_.assign(makeImageClosures_.size(), NoImage{});
    showCollateSetting_ = showCollateSetting;
    showPortraitImage_ = showPortraitImage;
    printImageHeight_ = printImageHeight;
    model_->reset();
}

void PreviewViewController::viewDidLoad() {
    QString text = localized("Copies") + QStringLiteral(" : ") +
                   QString::number(AppPreferences::PrintSettings::copies());
    if (showCollateSetting_)
        text += u'\t' + localized("Collate Pages") + QStringLiteral(" : ") +
                (AppPreferences::PrintSettings::collate() ? localized("ON") : localized("OFF"));
    previewDescription->setText(text);
    // With displayMagnification 0.3, a print height of 300 gives rows of 90, while 40 would give
    // 12 and is raised to 16.
    const int height = int(std::max(printImageHeight_ * displayMagnification, defaultRowHeight));
    // The style's own minimum may be larger than 16, so it is lowered before the row height is
    // set.
    previewTableView->verticalHeader()->setMinimumSectionSize(1);
    previewTableView->verticalHeader()->setDefaultSectionSize(height);
}

void PreviewViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    progressIcon->setHidden(makeImageClosures_.empty() || operationCount_.load() == 0);
}

int PreviewViewController::previewTableColumnWidth() const {
    return previewTableView->columnWidth(1);
}

QVariant PreviewViewController::objectValue(const QString& column, int row) {
    // A row outside the list gives an empty string, so the indexing below stays within bounds.
    if (row < 0 || size_t(row) >= previewImageList_.size()) return QString();
    if (column == QStringLiteral("numberColumn")) return row + 1;
    if (column != QStringLiteral("imageColumn")) return QString();
    ImageProcess& state = previewImageList_[size_t(row)];
    if (std::holds_alternative<NoImage>(state)) {
        // Marked before queueing: the table asks again at each repaint, and a row still in NoImage
        // would queue its picture again each time.
        state = Creating{};
        createPrintImage(row);
        return {};
    }
    if (const auto* done = std::get_if<Complete>(&state)) {
        const QImage image(done->path);
        if (image.isNull()) return {};
        return image;
    }
    return {};
}

void PreviewViewController::createPrintImage(int row) {
    NGXDocument* document = document_.data();
    if (!document) return;
    // Read here: the engine is never asked from the worker.
    const DSize resolution = document->ngx().sheet().paper().resolution();
    const double ratio = resolution.height > 0 ? resolution.width / resolution.height : 1.0;
    // Copied for the worker, so it never reads the list, which belongs to the GUI thread.
    const MakeImageClosure closure = makeImageClosures_[size_t(row)];
    const QPointer<PreviewViewController> self(this);
    const std::shared_ptr<std::atomic<bool>> alive = alive_;
    // Raised before the task starts; a quick worker could otherwise count down first and take the
    // number below zero.
    operationCountChanged(++operationCount_);
    CrossThread::start(createImageQueue_, [this, self, alive, closure, row, ratio] {
        // Counts down on leaving the task by whichever return, so a picture that could not be made
        // does not keep the progress bar running. The flag is tested first, because a controller
        // being torn down needs no more updates.
        struct Done {
            PreviewViewController* owner;
            std::shared_ptr<std::atomic<bool>> alive;
            ~Done() {
                if (alive->load()) owner->operationCountChanged(--owner->operationCount_);
            }
        } done{this, alive};
        if (!alive->load()) return;
        const QString path = closure(QStringLiteral("PreviewImage_") + QString::number(row));
        if (path.isEmpty()) return;
        const QImage image(path);
        if (image.isNull()) return;
        // At ratio 1 a picture of 400 by 200 becomes 120 by 60. A very thin one keeps at least one
        // pixel each way, as scaling to a zero size would give a null image.
        const QSize size(std::max(1, int(std::lround(image.width() * displayMagnification * ratio))),
                         std::max(1, int(std::lround(image.height() * displayMagnification))));
        const QImage reduced = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (reduced.isNull()) return;
        saveAsPNG(reduced, path);
        // Widgets and row states are touched on the GUI thread only, so just the path and the
        // width are handed over. The guarded pointer is tested there, where the dialog is
        // destroyed, and a result that comes too late is dropped.
        CrossThread::post(qApp, [self, row, path, width = reduced.width()] {
            if (self) self->imageFinished(row, path, width);
        });
    });
}

void PreviewViewController::imageFinished(int row, const QString& path, int width) {
    if (width > previewTableView->columnWidth(1)) previewTableView->setColumnWidth(1, width);
    previewImageList_[size_t(row)] = Complete{path};
    model_->rowChanged(row);
}

void PreviewViewController::operationCountChanged(int count) {
    if (count > 0)
        startProgressAnimation();
    else
        stopProgressAnimation();
}

// Both may be asked for from the worker: the indicator changes on the GUI thread.
void PreviewViewController::startProgressAnimation() {
    const QPointer<PreviewViewController> self(this);
    CrossThread::post(qApp, [self] {
        // isHidden tells the bar's own flag. isVisible would also be false whenever the dialog
        // itself is not shown.
        if (self && self->progressIcon->isHidden()) self->progressIcon->setVisible(true);
    });
}

void PreviewViewController::stopProgressAnimation() {
    const QPointer<PreviewViewController> self(this);
    CrossThread::post(qApp, [self] {
        if (self && !self->progressIcon->isHidden()) self->progressIcon->setVisible(false);
    });
}

void PreviewViewController::pushOK() {
    operationCountChanged(1);
    // The pictures still queued are dropped unmade (so they never count down);
    // the one being made finishes first.
    createImageQueue_.clear();
    const EngineLock::Suspension waiting;  // the picture under way renders under the lock
    createImageQueue_.waitForDone();
    // Reset only after the wait. With three counted and one under way, that one lowers the count
    // to 2, and the two dropped never lower it; a reset before the wait would end at -1.
    operationCount_ = 0;
    operationCountChanged(0);
    accept();
}
