// The insert commands that go through a dialog or a font table: symbols,
// arranged text, barcodes, a table of typed size and pictures from a file.
// Each result goes onto the label or into every selected cell of the
// selected table, in one undo step.
#include "MainWindowController.h"

#include "Alert+EncryptedPDF.h"
#include "Document/DocumentAlerts.h"
#include "AppPreferences.h"
#include "Barcode/EditBarcodeDataViewController.h"
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "FileDialogFolder.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"
#include "LabelObjectTool/ImageOpenPanelAccessoryView.h"
#include "LabelObjectTool/InsertFavoriteImageViewController.h"
#include "LabelObjectTool/InsertTableObjectManuallyViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "LabelRuler/PDFImage.h"
#include "SheetClosing.h"

#include "Object/NCWArrangeEnums.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWImage.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTableCell.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A window-modal dialog over the document window that goes when it closes.
QDialog* sheet(QWidget* window, const QString& objectName) {
    // The caller still fills the dialog and calls open(). After the dialog closes it is deleted,
    // so a pointer kept beyond that point has to be a QPointer.
    auto* dialog = new QDialog(window);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

// Builds the add step handed to the document's create methods when the target is a cell; the
// picture code passes NGXDocument::addObject in the same place for the label. The new object is
// assigned to the cell by reference, and a null cell or object does nothing. The closure holds the
// cell by shared_ptr, so the cell stays alive as long as the step does.
NGXDocument::AddObjectBlock intoCell(const std::shared_ptr<NCWTableCell>& cell) {
    return [cell](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
        if (cell && object) cell->assignObject(*object);
    };
}

// Maps a menu tag to the font name that createSymbolObject takes. The switch has no default, so a
// compiler can warn when an enumerator is added without a case here.
const std::string& symbolFont(TagNumber::Symbol symbol) {
    using S = TagNumber::Symbol;
    switch (symbol) {
        case S::NX_Dingbats1: return symbolFontName::NX_DINGBATS1();
        case S::NX_Dingbats2: return symbolFontName::NX_DINGBATS2();
        case S::NX_Dingbats3: return symbolFontName::NX_DINGBATS3();
        case S::NX_Dingbats4: return symbolFontName::NX_DINGBATS4();
        case S::Symbol: return symbolFontName::SYMBOL();
        case S::Webdings: return symbolFontName::WEBDINGS();
        case S::Wingdings1: return symbolFontName::WINGDINGS();
        case S::Wingdings2: return symbolFontName::WINGDINGS2();
        case S::Wingdings3: return symbolFontName::WINGDINGS3();
        case S::NX_Symbol1: return symbolFontName::NX_SYMBOL1();
        case S::NX_Symbol2: return symbolFontName::NX_SYMBOL2();
    }
    // Reached by a value outside the cases above, such as a number cast to the enum; it falls back
    // to the first Dingbats font instead of running off the end.
    return symbolFontName::NX_DINGBATS1();
}

// Translates the menu's shape into the engine's category. The names differ in places: Broken
// becomes PolyLine and Arc becomes Arcline. A value outside the four cases is treated as a
// straight line.
NCWArrangeCategory arrangeCategory(TagNumber::ArrangeText shape) {
    switch (shape) {
        case TagNumber::ArrangeText::Straight: return NCWArrangeCategory::Line;
        case TagNumber::ArrangeText::Broken: return NCWArrangeCategory::PolyLine;
        case TagNumber::ArrangeText::Circle: return NCWArrangeCategory::Circle;
        case TagNumber::ArrangeText::Arc: return NCWArrangeCategory::Arcline;
    }
    return NCWArrangeCategory::Line;
}

// Hands the barcode sheet's result to the window; lives as long as the sheet.
class BarcodeInsertDelegate : public QObject, public EditBarcodeDataViewControllerDelegate {
public:
    // The parent is the editor, so Qt destroys this delegate together with it and nothing else has
    // to free it.
    BarcodeInsertDelegate(MainWindowController* window, QObject* parent) : QObject(parent), window_(window) {}
    void editBarcodeDataViewController(EditBarcodeDataViewController* sheet,
                                       const std::shared_ptr<NCWBarcode>& barcode) override {
        // The target is read from the sheet when the result arrives, so it is the mode
        // showBarcodeEditPanel stored there before opening.
        if (window_ && sheet) window_->insertBarcode(barcode, sheet->insertTargetMode);
    }

private:
    // Becomes null if the window is destroyed first, and a late result is then dropped.
    QPointer<MainWindowController> window_;
};

// Opens the barcode editor for one protocol. The document is checked before anything is allocated,
// so the early return leaves nothing behind. Delegate, mode and initial data are set before
// open(), because the result comes back later through the delegate and not as a return value.
void showBarcodeEditPanel(MainWindowController* window, int protocol, InsertTargetMode mode) {
    NGXDocument* document = window->currentNgxDocument();
    if (!document) return;
    auto* editor = new EditBarcodeDataViewController;
    editor->delegate = new BarcodeInsertDelegate(window, editor);
    editor->insertTargetMode = mode;
    editor->setInitialInfo(*document, CoreBcdProtocol(protocol));
    EditBarcodeDataViewController::open(window, editor);
}

}  // namespace

// ---- symbols

void MainWindowController::addSymbol(TagNumber::Symbol symbol, InsertTargetMode mode) {
    // Both branches make the symbol at index 0 of the chosen font. For the label the factory has
    // no add step of its own to pass; for a table, insertObjectInTable supplies the cell and
    // intoCell puts the object there. The lambdas capture locals by reference, so they have to run
    // before this method returns and must not be stored for later.
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const std::string& font = symbolFont(symbol);
    if (mode == InsertTargetMode::Label)
        addObject(NCWObjectType::SYMBOL,
                  [&] { return std::shared_ptr<NCWObject>(document->createSymbolObject(font, 0)); });
    else
        insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
            return document->createSymbolObject(font, 0, intoCell(cell));
        });
}

// senderTag and TagNumber::symbol turn the sender into an optional symbol; a tag that stands for
// no symbol inserts nothing.
void MainWindowController::addSymbol(QObject* sender) {
    if (auto symbol = TagNumber::symbol(senderTag(sender))) addSymbol(*symbol, InsertTargetMode::Label);
}

void MainWindowController::insertSymbolInCell(QObject* sender) {
    if (auto symbol = TagNumber::symbol(senderTag(sender))) addSymbol(*symbol, InsertTargetMode::TableCell);
}

// ---- arranged text

void MainWindowController::insertArrangeText(const QString& text, int64_t category, InsertTargetMode mode) {
    // The shape arrives as a raw number and is turned back into a category here. A number that is
    // no category gives an empty optional, and the method returns before touching the document.
    NGXDocument* document = currentNgxDocument();
    const std::optional<NCWArrangeCategory> shape = NCWArrangeCategory::init(category);
    if (!document || !shape) return;
    // Converted once, outside the factory, so that each cell gets the same string without
    // repeating the conversion.
    const std::string utf8 = text.toStdString();
    if (mode == InsertTargetMode::Label)
        addObject(NCWObjectType::ARRANGE,
                  [&] { return std::shared_ptr<NCWObject>(document->createArrangeTextObject(utf8, *shape)); });
    else
        insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
            return document->createArrangeTextObject(utf8, *shape, intoCell(cell));
        });
}

namespace {
// The arranged-text editor given no objects only collects the text; the
// window then makes the object in the chosen shape.
void showArrangeTextEditPanel(MainWindowController* window, NCWArrangeCategory category, InsertTargetMode mode) {
    // open() returns at once, so the target mode travels on the editor and is read back in
    // editArrangeTextDataViewController. Delegate, mode and shape are therefore set before the
    // editor is shown.
    auto* editor = new EditArrangeTextDataViewController(window->currentNgxDocument(), window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    editor->setDelegate(window);
    editor->insertTargetMode = mode;
    editor->setInitialInfo(category);
    editor->open();
}
}  // namespace

void MainWindowController::editArrangeTextDataViewController(EditArrangeTextDataViewController& controller,
                                                             const QString& text, NCWArrangeCategory arrangeCategory) {
    // Receives the typed text from the editor. The category goes through rawValue() because
    // insertArrangeText takes a number and checks it again with init().
    insertArrangeText(text, arrangeCategory.rawValue(), controller.insertTargetMode);
}

void MainWindowController::addArrangeText(QObject* sender) {
    if (auto shape = TagNumber::arrangeText(senderTag(sender)))
        showArrangeTextEditPanel(this, arrangeCategory(*shape), InsertTargetMode::Label);
}

void MainWindowController::insertArrangeTextInCell(QObject* sender) {
    if (auto shape = TagNumber::arrangeText(senderTag(sender)))
        showArrangeTextEditPanel(this, arrangeCategory(*shape), InsertTargetMode::TableCell);
}

// ---- barcodes

void MainWindowController::addBarcode(QObject* sender) {
    // The tag is first turned into a barcode kind and then into the protocol number, which
    // showBarcodeEditPanel casts to CoreBcdProtocol.
    if (auto b = TagNumber::barcode(senderTag(sender)))
        showBarcodeEditPanel(this, TagNumber::barcodeProtocol(*b), InsertTargetMode::Label);
}

void MainWindowController::insertBarcodeInCell(QObject* sender) {
    if (auto b = TagNumber::barcode(senderTag(sender)))
        showBarcodeEditPanel(this, TagNumber::barcodeProtocol(*b), InsertTargetMode::TableCell);
}

// ---- a table of typed size

void MainWindowController::openManuallSettingView(QObject*) {
    // Within this method the local name hides the sheet() helper above. The argument is ignored,
    // which the table popover relies on when it passes a button whose chooser it has just
    // dismissed.
    auto* sheet = new InsertTableObjectManuallyViewController(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setDelegate(this);
    sheet->open();
}

// ---- pictures

namespace {

// A favourite file first (its bytes may not match its name's extension),
// then a PDF's first page, then any picture file; named after the file.
std::shared_ptr<NCWImage> createImageObject(NGXDocument& document, const QUrl& imageURL,
                                            const NGXDocument::AddObjectBlock& add) {
    // Returns null when no picture can be made; addImage takes that as an unreadable file. The
    // `add` step decides where the object goes, so the same code serves the label and a cell.
    const QString path = imageURL.toLocalFile();
    QImage image = favoriteImageOf(imageURL);
    // The PDF test runs only when the favourite lookup found nothing. For a plain report.pdf, the
    // lookup gives a null image, isPDF is true and the first page becomes the picture. If that
    // page cannot be drawn the function stops here, so the PDF is not handed on to the loader for
    // ordinary picture files.
    if (image.isNull() && PDFImage::isPDF(path)) {
        image = PDFImage::firstPage(path);
        if (image.isNull()) return nullptr;
    }
    // Still null here means neither a favourite nor a PDF, so the document loads the file from its
    // path.
    if (image.isNull()) return document.createImageObject(path, add);
    auto object = document.createImageObject(image, add);
    // A QImage carries no file name, so the name is set by hand: /home/pictures/cat.pdf gives
    // "cat.pdf".
    if (object) object->setImageName(QFileInfo(path).fileName().toStdString());
    return object;
}

// Builds one filter from the formats this Qt installation can read. With png and jpg supported the
// result is "Images (*.png *.jpg *.pdf)". PDF is added separately because createImageObject reads
// it through PDFImage, not through QImageReader. The filter looks at names alone, so a matching
// file can still fail to load in addImage.
QString imageFilter() {
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    patterns << QStringLiteral("*.pdf");
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

}  // namespace

// Shared end point of the file panel and the favourites picker.
void MainWindowController::addImage(const QString& path, InsertTargetMode mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const QUrl url = QUrl::fromLocalFile(path);
    // Asked before addObject or insertObjectInTable is called, so an encrypted PDF ends the
    // command before any insertion has started.
    if (alertIfEncryptedPDF(url)) return;
    // Set inside the factories and read after they have run, which works because they are called
    // before addObject or insertObjectInTable returns. If a factory is not called at all, the flag
    // stays false and no alert is queued.
    bool unreadable = false;
    if (mode == InsertTargetMode::Label)
        addObject(NCWObjectType::IMAGE, [&] {
            std::shared_ptr<NCWObject> made = createImageObject(*document, url, NGXDocument::addObject);
            unreadable = !made;
            return made;
        });
    else
        insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
            // One failing cell is enough for the alert. The flag is only ever raised here, not
            // assigned, so a later cell that succeeds cannot clear it.
            std::shared_ptr<NCWObject> made = createImageObject(*document, url, intoCell(cell));
            if (!made) unreadable = true;
            return made;
        });
    // A file that is no picture (whatever its name says) inserts nothing:
    // the user is told which one, once the open panel has gone.
    if (unreadable)
        DocumentAlerts::queue(QPointer<QWidget>(this), QCoreApplication::translate("Localizable", "Failed to open.") +
                                                          u'\n' + QFileInfo(path).fileName());
}

// Shows the file panel without blocking. The mode is captured by the connections below and comes
// back to addImage with the chosen file.
void MainWindowController::showImageOpenPanel(InsertTargetMode mode) {
    // An edit in place or a polygon entry ends before the panel shows.
    addObject(NCWObjectType::IMAGE, [] { return std::shared_ptr<NCWObject>(); });
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(QStringLiteral("ImageOpenPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The accessory is added to the dialog's own grid layout, which exists only when Qt draws the
    // dialog itself; a native dialog would have no place for it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLabelText(QFileDialog::Accept, getString(QStringLiteral("Insert")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter());
    FileDialogFolder::follow(*dialog);
    // The accessory joins the bottom of the dialog's own grid.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        // release() gives up the smart pointer's ownership; setParent just below hands it to the
        // dialog, which then deletes the accessory with itself.
        ImageOpenPanelAccessoryView* accessory =
            ImageOpenPanelAccessoryView::initImageOpenPanelAccessoryView().release();
        accessory->setParent(dialog);
        // rowCount() is the first row past the existing ones, since rows count from 0. In a grid
        // of 4 rows and 3 columns the accessory lands in row 4, column 0, and spans all 3 columns.
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
        QPointer<MainWindowController> self(this);
        // The picker closes this dialog itself in showFavoriteImagePanel, so nothing is closed
        // here.
        connect(accessory->openFavoriteImageButton, &QPushButton::clicked, this, [self, mode] {
            if (!self) return;
            if (mode == InsertTargetMode::TableCell) self->showFavoriteImagePanelForCell(nullptr);
            else self->showFavoriteImagePanelForLabel(nullptr);
        });
    }
    // Remembers the file panel as the last one used; offersFavoritesFirst reads this at the next
    // insert.
    AppPreferences::General::setInsertImageWithFavorite(false);
    QPointer<MainWindowController> target(this);
    connect(dialog, &QFileDialog::fileSelected, this, [target, mode](const QString& file) {
        if (target && !file.isEmpty()) target->addImage(file, mode);
    });
    dialog->open();
}

// Counterpart of showImageOpenPanel for favourites. Visible window-modal dialogs directly under
// the window are closed first, so two sheets do not stack when the picker is opened from the file
// panel's button.
void MainWindowController::showFavoriteImagePanel(InsertTargetMode mode) {
    // The open panel among them: the picker takes its place.
    for (QDialog* open : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->isVisible() && open->windowModality() == Qt::WindowModal) closeSheet(open);
    // The factory returns null, so no object is made; the call is there to end an edit in place or
    // a polygon entry, as in showImageOpenPanel.
    addObject(NCWObjectType::IMAGE, [] { return std::shared_ptr<NCWObject>(); });
    QDialog* dialog = sheet(this, QStringLiteral("InsertFavoriteImage"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Parented to the dialog and deleted with it. The mode stored on the picker is what the two
    // delegate methods below read.
    auto* picker = new InsertFavoriteImageViewController(dialog);
    picker->setDelegate(this);
    picker->insertTargetMode = mode;
    layout->addWidget(picker);
    AppPreferences::General::setInsertImageWithFavorite(true);
    dialog->open();
}

void MainWindowController::showFavoriteImagePanelForLabel(QObject*) { showFavoriteImagePanel(InsertTargetMode::Label); }

void MainWindowController::showFavoriteImagePanelForCell(QObject*) {
    showFavoriteImagePanel(InsertTargetMode::TableCell);
}

void MainWindowController::insertFavoriteImageViewController(InsertFavoriteImageViewController& controller,
                                                             const QUrl& imageURL) {
    // A URL that is not a local file is ignored, because addImage works on a path.
    if (imageURL.isLocalFile()) addImage(imageURL.toLocalFile(), controller.insertTargetMode);
}

// Goes back to the file panel with the same target. That panel sets the favourites preference to
// false, so the next insert starts with the file panel too.
void MainWindowController::insertFavoriteImageViewDidClose(InsertFavoriteImageViewController& controller) {
    showImageOpenPanel(controller.insertTargetMode);
}

namespace {
// The picker first when it was the last one used and there is something in it.
bool offersFavoritesFirst() {
    // Both conditions are needed: with the preference on but no favourites stored, the picker
    // would open empty, so the file panel is used instead.
    return AppPreferences::General::InsertImageWithFavorite() && FavoriteImageDataManager::existsImageFromFavorite();
}
}  // namespace

void MainWindowController::addImage(QObject*) {
    if (offersFavoritesFirst()) showFavoriteImagePanel(InsertTargetMode::Label);
    else showImageOpenPanel(InsertTargetMode::Label);
}

void MainWindowController::insertImageInCell(QObject*) {
    if (offersFavoritesFirst()) showFavoriteImagePanel(InsertTargetMode::TableCell);
    else showImageOpenPanel(InsertTargetMode::TableCell);
}
