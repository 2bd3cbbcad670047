/*
 * Shows a two-level gallery in one grid: kinds of layout first, then the labels of the chosen
 * kind. The layout mode decides which records initLayoutCollectionViewItems loads and which of
 * them reloadData turns into new tiles, so a change of level sets the mode first, loads next and
 * rebuilds the tiles last. A tile's action carries only its position in the record array; the
 * click handlers check and store it, then create a label, go one level down or open a file. The
 * arrow keys move a frame over the same tiles, and Return runs the framed tile's action.
 */
#include "LayoutTemplate/LayoutViewController.h"

#include "AlertTitle.h"
#include "AppPreferences.h"
#include "CommonFileWrapper.h"
#include "LayoutTemplate/LayoutCollectionViewItem.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QVBoxLayout>

// ---- grid

void LayoutGridView::setTiles(std::vector<LayoutCollectionViewItem*> tiles) {
    // A tile may be running its own action now: it goes once that returns.
    for (LayoutCollectionViewItem* old : tiles_) {
        // Hidden at once because the deletion waits for the event loop, and until then the old
        // tile would show among the new ones.
        old->hide();
        old->deleteLater();
    }
    tiles_ = std::move(tiles);
    // Reset directly, not through setCurrent, which would use the old index on the new list: with
    // 5 framed before and only 3 tiles now, it would read past the end.
    current_ = -1;
    for (LayoutCollectionViewItem* tile : tiles_) {
        // Setting a parent hides a widget, so the show call has to follow it.
        tile->setParent(this);
        tile->show();
    }
    relayout();
}

namespace {
constexpr int kTileSpacing = 16;
}  // namespace

// Measures the scroll area's viewport, which is the grid's parent, where there is one. A width of
// 800 gives (800 - 16) / 180 = 4 columns. The result is at least 1, as relayout divides by it.
int LayoutGridView::columns() const {
    const int available = parentWidget() ? parentWidget()->width() : width();
    return std::max(1, (available - kTileSpacing) / (LayoutCollectionViewItem::tileSize().width() + kTileSpacing));
}

// An index of -1 takes the frame away; one outside the list changes nothing.
void LayoutGridView::setCurrent(int index) {
    if (index < -1 || index >= static_cast<int>(tiles_.size())) return;
    if (current_ >= 0) tiles_[static_cast<size_t>(current_)]->setCurrent(false);
    current_ = index;
    if (current_ >= 0) tiles_[static_cast<size_t>(current_)]->setCurrent(true);
}

void LayoutGridView::relayout() {
    constexpr int spacing = kTileSpacing;
    const QSize tile = LayoutCollectionViewItem::tileSize();
    const int columns = this->columns();
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
        // With 4 columns, tile 5 falls in row 1, column 1 and goes to x 16 + 180 = 196, y 16 + 212
        // = 228.
        tiles_[i]->move(spacing + column * (tile.width() + spacing), spacing + row * (tile.height() + spacing));
    }
    // Rounded up, so a partly filled row counts: 9 tiles in 4 columns give 3 rows and a minimum
    // height of 16 + 3 * 212 = 652. That minimum is what makes the resizable scroll area scroll.
    const int rows = (static_cast<int>(tiles_.size()) + columns - 1) / columns;
    setMinimumHeight(spacing + rows * (tile.height() + spacing));
}

void LayoutGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// ---- shared seams

LayoutViewController::DocumentActions& LayoutViewController::documentActions() {
    // One set of actions, made on the first call, serves all controllers; the reference lets a
    // caller replace its parts.
    static DocumentActions actions;
    return actions;
}

// Returned by reference so that it can be replaced. The default shows a modal box and returns only
// when that is dismissed.
std::function<void(QWidget*, const QString&)>& LayoutViewController::alertPresenter() {
    static std::function<void(QWidget*, const QString&)> presenter = [](QWidget* parent, const QString& text) {
        QMessageBox box(parent);
        box.setWindowTitle(alertTitle(parent));
        box.setText(text);
        WindowPlacement::fitTitle(box);
        box.exec();
    };
    return presenter;
}

QString& LayoutViewController::resourceFolder() {
    static QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources");
    return folder;
}

QString& LayoutViewController::languageCode() {
    // Worked out on the first call and then kept, so a resource folder set later no longer changes
    // it. A system language of pt-BR looks for Template/pt; the first language with such a folder
    // wins, and en is the fallback.
    static QString code = [] {
        const QStringList languages = QLocale().uiLanguages();
        // Only the languages whose templates ship count as localisations.
        for (const QString& l : languages) {
            const QString base = l.section(QLatin1Char('-'), 0, 0).toLower();
            if (QFileInfo(resourceFolder() + QStringLiteral("/Template/") + base).isDir()) return base;
        }
        return QStringLiteral("en");
    }();
    return code;
}

// ---- the controller

LayoutViewController::LayoutViewController(QWidget* parent) : QWidget(parent) {
    isUseCurrentMediaSize = AppPreferences::Layout::useCurrentMediaSize();
    isDisplayOnlineContents_ = AppPreferences::Layout::displayOnlineContents();
    // The controller takes the focus itself while the back button and the scroll area refuse it,
    // so the arrow keys reach keyPressEvent instead of scrolling the area.
    setFocusPolicy(Qt::StrongFocus);

    navigationBar_ = new QWidget(this);
    navigationBar_->setObjectName(QStringLiteral("navigationBar"));
    auto* bar = new QHBoxLayout(navigationBar_);
    bar->setContentsMargins(12, 0, 12, 0);
    backButton_ = new QPushButton(QStringLiteral("‹"), navigationBar_);
    backButton_->setFixedWidth(40);
    backButton_->setFocusPolicy(Qt::NoFocus);
    // Bold from the first time the bar slides in: the first level lays the
    // bar out at no height, and a bold face there cost the first window
    // a font of its own to load, never drawn.
    labCategoryName_ = new QLabel(navigationBar_);
    // The heading is a tile's title, as plain as the tile shows it.
    labCategoryName_->setTextFormat(Qt::PlainText);
    bar->addWidget(backButton_);
    bar->addWidget(labCategoryName_, 1);
    connect(backButton_, &QPushButton::clicked, this, [this] { btnBackClicked(); });

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    layoutView_ = new LayoutGridView;
    layoutView_->setObjectName(QStringLiteral("layoutView"));
    scrollArea_->setWidget(layoutView_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(navigationBar_);
    column->addWidget(scrollArea_, 1);

    navigationAnimation_ = new QPropertyAnimation(navigationBar_, "maximumHeight", this);
    navigationAnimation_->setDuration(200);
    // The image area of a first-level tile; the tiles confirm it as they are made.
    drawItemSize_ = QSizeF(LayoutCollectionViewItem().imageView()->size());
    initializeNavigatorBar();
}

LayoutViewController::~LayoutViewController() {
    if (connectedCloud_) connectedCloud_->cancel();
}

// Only stores the paper type: tiles already on show stay as they are until the next reload. No
// printer, and any type not named in the switch, count as label.
void LayoutViewController::setPrinter(const std::optional<NCWPrinter>& printer) {
    printer_ = printer;
    if (!printer) {
        paperType_ = PapertTypeName::label;
        return;
    }
    switch (printer->printerType().value()) {
    case NCWPrinterType::HV: paperType_ = PapertTypeName::roll; break;
    case NCWPrinterType::XU: paperType_ = PapertTypeName::none; break;
    default: paperType_ = PapertTypeName::label; break;
    }
}

void LayoutViewController::setDisplayOnlineContents(bool on) {
    const bool changed = on != isDisplayOnlineContents_;
    isDisplayOnlineContents_ = on;
    // An empty kind array means nothing has been loaded yet, so the flag is only stored for the
    // first load. Otherwise the level on show is loaded again.
    if (changed && !layoutKindArray_.empty()) {
        initLayoutCollectionViewItems();
        reloadData();
    }
}

void LayoutViewController::setLayoutMode(LayoutMode mode) {
    layoutMode_ = mode;
    // Told after the mode is stored but before the records and tiles of the new level exist.
    if (delegate) delegate->layoutViewController(this, mode);
}

void LayoutViewController::reloadCollectionItems() {
    initLayoutCollectionViewItems();
    reloadData();
}

void LayoutViewController::initLayoutCollectionViewItems() {
    if (layoutMode_ == LayoutMode::media) initLayoutMediaCollectionViewItems();
    else initLayoutKindCollectionViewItems();
}

// Needs kindIndex_ to be a valid position, since it is used here unchecked; clickKindItem checks
// and stores it before calling.
void LayoutViewController::moveNextPage() {
    setLayoutMode(LayoutMode::media);
    const LayoutViewKindData& kind = layoutKindArray_[static_cast<size_t>(kindIndex_)];
    // Set before the records load and kept for clickMediaItem, which passes its opposite on when a
    // file is opened.
    isRecentMediaMode_ = kind.kind() == LaoutCategoryKind::recent;
    if (!labCategoryName_->font().bold()) {
        QFont heading = labCategoryName_->font();
        heading.setBold(true);
        labCategoryName_->setFont(heading);
    }
    labCategoryName_->setText(kind.title);
    initLayoutCollectionViewItems();
    settingNavigatorBar();
    // Both levels share one scroll area, so without this the new level would open at the old one's
    // scroll position.
    scrollArea_->verticalScrollBar()->setValue(0);
    reloadData();
}

void LayoutViewController::movePrevPage() {
    setLayoutMode(LayoutMode::kind);
    initLayoutCollectionViewItems();
    settingNavigatorBar();
    scrollArea_->verticalScrollBar()->setValue(0);
    reloadData();
}

void LayoutViewController::btnBackClicked() { movePrevPage(); }

// Goes back from the second level; on the first level the key is taken and does nothing.
void LayoutViewController::deleteBackward() {
    if (layoutMode_ == LayoutMode::media) movePrevPage();
}

void LayoutViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteBackward();
        event->accept();
        return;
    }
    // The tiles are a grid, walked as a collection view is: the arrows move
    // the frame (the first press frames the first tile), Return or Enter
    // opens the framed tile as a click does.
    const int count = static_cast<int>(layoutView_->tiles().size());
    const int current = layoutView_->current();
    int next = current;
    // Left and Right run through the tiles in reading order and stop at the ends, while Up and
    // Down keep the column or stay put. With 9 tiles in 4 columns, Right from 3 goes to 4 in the
    // next row, and Down from 6 stays, as there is no tile 10.
    switch (event->key()) {
    case Qt::Key_Left: next = current < 0 ? 0 : std::max(0, current - 1); break;
    case Qt::Key_Right: next = current < 0 ? 0 : std::min(count - 1, current + 1); break;
    case Qt::Key_Up: next = current < 0 ? 0 : (current >= layoutView_->columns() ? current - layoutView_->columns() : current); break;
    case Qt::Key_Down:
        next = current < 0 ? 0 : (current + layoutView_->columns() < count ? current + layoutView_->columns() : current);
        break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = count - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // With no tile framed, Return is accepted but opens nothing.
        if (current >= 0 && current < count) {
            // The action may close the chooser, and with it this gallery.
            const std::function<void()> run = layoutView_->tiles()[static_cast<size_t>(current)]->action;
            if (run) run();
        }
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    // In an empty grid next is 0, or -1 after End, and neither names a tile, so this has to come
    // before the list is indexed.
    if (count == 0) return;
    layoutView_->setCurrent(next);
    scrollArea_->ensureWidgetVisible(layoutView_->tiles()[static_cast<size_t>(next)], 0, 16);
}

void LayoutViewController::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Reached by Tab, the grid shows where the keys stand at once rather than
    // after the first arrow; a click frames nothing (it opens its own tile).
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
    frameFirstTile();
}

void LayoutViewController::frameFirstTile() {
    // A frame already on a tile is kept, so tabbing away and back does not lose the place.
    if (layoutView_->tiles().empty() || layoutView_->current() >= 0) return;
    layoutView_->setCurrent(0);
    scrollArea_->ensureWidgetVisible(layoutView_->tiles().front(), 0, 16);
}

void LayoutViewController::initializeNavigatorBar() {
    navigationBar_->setMaximumHeight(0);
    settingNavigatorBar();
}

void LayoutViewController::settingNavigatorBar() {
    const int target = layoutMode_ == LayoutMode::media ? static_cast<int>(navigatorBarHeight) : 0;
    // A slide still running would overwrite the height set below.
    navigationAnimation_->stop();
    // With no minimum height, the maximum alone can press the bar down to nothing.
    navigationBar_->setMinimumHeight(0);
    // Not on screen, the bar takes its final height at once.
    if (!isVisible()) {
        navigationBar_->setMaximumHeight(target);
        return;
    }
    // Starts from the height of the moment, so going back in the middle of a slide turns it round
    // without a jump.
    navigationAnimation_->setStartValue(navigationBar_->maximumHeight());
    navigationAnimation_->setEndValue(target);
    navigationAnimation_->start();
}

// Makes a new tile for each record of the current level and hands them all over together; the grid
// then drops the old ones. It reads the arrays as they are, so they must be loaded before.
void LayoutViewController::reloadData() {
    std::vector<LayoutCollectionViewItem*> tiles;
    const size_t count = layoutMode_ == LayoutMode::media ? layoutMediaArray_.size() : layoutKindArray_.size();
    tiles.reserve(count);
    for (size_t i = 0; i < count; ++i)
        tiles.push_back(layoutMode_ == LayoutMode::media ? updateCollectionViewMediaItem(i)
                                                         : updateCollectionViewKindItem(i));
    layoutView_->setTiles(std::move(tiles));
}

LayoutCollectionViewItem* LayoutViewController::updateCollectionViewKindItem(size_t index) {
    const LayoutViewKindData& record = layoutKindArray_[index];
    auto* item = new LayoutCollectionViewItem;
    if (item->imageView()) drawItemSize_ = QSizeF(item->imageView()->size());
    item->textField()->setWordWrap(false);
    item->textField()->setText(record.title);
    item->sizeTextField()->setText(QString());
    if (item->imageView()) item->imageView()->setImage(record.image);
    const int64_t position = static_cast<int64_t>(index);
    // Holds the position and not the record, as a reference into the array would dangle once the
    // records are loaded anew.
    item->action = [this, position] { clickKindItem(position); };
    return item;
}

LayoutCollectionViewItem* LayoutViewController::updateCollectionViewMediaItem(size_t index) {
    const LayoutViewMediaData& record = layoutMediaArray_[index];
    auto* item = new LayoutCollectionViewItem;
    item->textField()->setWordWrap(true);
    item->textField()->setText(record.title);
    item->sizeTextField()->setText(record.labelWidthText);
    if (item->imageView()) item->imageView()->setImage(record.image);
    const int64_t position = static_cast<int64_t>(index);
    item->action = [this, position] { clickMediaItem(position); };
    return item;
}

void LayoutViewController::clickKindItem(int64_t index) {
    // A click on the position already stored is ignored, so a second click on the same tile does
    // not start its work twice.
    if (index == kindIndex_) return;
    if (index < 0 || static_cast<size_t>(index) >= layoutKindArray_.size()) return;
    // Stored before moveNextPage, which reads the chosen record through it.
    kindIndex_ = index;
    if (layoutKindArray_[static_cast<size_t>(index)].kind() == LaoutCategoryKind::new_) createNewLabel();
    else moveNextPage();
}

void LayoutViewController::clickMediaItem(int64_t index) {
    if (index == mediaIndex_) return;
    // The negative test comes first because the cast would turn -1 into a huge size.
    if (index < 0 || static_cast<size_t>(index) >= layoutMediaArray_.size()) return;
    mediaIndex_ = index;
    openSelectedFile(!isRecentMediaMode_);
}

void LayoutViewController::onClose() {
    // Embedded in another window, the gallery closes that whole window; as a window of its own, it
    // closes itself.
    if (QWidget* w = window(); w && w != this) w->close();
    else close();
}
