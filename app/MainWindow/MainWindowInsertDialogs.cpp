// The insert commands that go through a dialog or a font table: symbols,
// arranged text, barcodes, a table of typed size and pictures from a file.
// Each result goes onto the label or into every selected cell of the
// selected table, in one undo step.
#include "MainWindowController.h"

#include "AppPreferences.h"
#include "Barcode/EditBarcodeDataViewController.h"
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "LabelObjectTool/InsertTableObjectManuallyViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "LabelRuler/PDFImage.h"

#include "Object/NCWArrangeEnums.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWImage.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTableCell.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

namespace {

NGXDocument::AddObjectBlock intoCell(const std::shared_ptr<NCWTableCell>& cell) {
    return [cell](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
        if (cell && object) cell->assignObject(*object);
    };
}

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
    return symbolFontName::NX_DINGBATS1();
}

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
    BarcodeInsertDelegate(MainWindowController* window, QObject* parent) : QObject(parent), window_(window) {}
    void editBarcodeDataViewController(EditBarcodeDataViewController* sheet,
                                       const std::shared_ptr<NCWBarcode>& barcode) override {
        if (window_ && sheet) window_->insertBarcode(barcode, sheet->insertTargetMode);
    }

private:
    QPointer<MainWindowController> window_;
};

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

void MainWindowController::addSymbol(QObject* sender) {
    if (auto symbol = TagNumber::symbol(senderTag(sender))) addSymbol(*symbol, InsertTargetMode::Label);
}

void MainWindowController::insertSymbolInCell(QObject* sender) {
    if (auto symbol = TagNumber::symbol(senderTag(sender))) addSymbol(*symbol, InsertTargetMode::TableCell);
}

// ---- arranged text

void MainWindowController::insertArrangeText(const QString& text, int64_t category, InsertTargetMode mode) {
    NGXDocument* document = currentNgxDocument();
    const std::optional<NCWArrangeCategory> shape = NCWArrangeCategory::init(category);
    if (!document || !shape) return;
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
    if (auto b = TagNumber::barcode(senderTag(sender)))
        showBarcodeEditPanel(this, TagNumber::barcodeProtocol(*b), InsertTargetMode::Label);
}

void MainWindowController::insertBarcodeInCell(QObject* sender) {
    if (auto b = TagNumber::barcode(senderTag(sender)))
        showBarcodeEditPanel(this, TagNumber::barcodeProtocol(*b), InsertTargetMode::TableCell);
}

// ---- a table of typed size

void MainWindowController::openManuallSettingView(QObject*) {
    auto* sheet = new InsertTableObjectManuallyViewController(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setDelegate(this);
    sheet->open();
}

// ---- pictures

void MainWindowController::addImage(const QString& path, InsertTargetMode mode) {
    NGXDocument* document = currentNgxDocument();
    if (!document) return;
    const bool pdf = PDFImage::isPDF(path);
    if (pdf && PDFImage::isEncrypted(path)) {
        showAlertLater(getString(QStringLiteral("Failed to open.")));
        return;
    }
    const std::string name = QFileInfo(path).fileName().toStdString();
    const QImage page = pdf ? PDFImage::firstPage(path) : QImage();
    auto make = [&](const NGXDocument::AddObjectBlock& add) -> std::shared_ptr<NCWImage> {
        if (!pdf) return document->createImageObject(path, add);
        if (page.isNull()) return nullptr;
        auto image = document->createImageObject(page, add);
        if (image) image->setImageName(name);
        return image;
    };
    if (mode == InsertTargetMode::Label)
        addObject(NCWObjectType::IMAGE, [&] { return std::shared_ptr<NCWObject>(make(NGXDocument::addObject)); });
    else
        insertObjectInTable([&](const std::shared_ptr<NCWTableCell>& cell) -> std::shared_ptr<NCWObject> {
            return make(intoCell(cell));
        });
}

namespace {
QString imageFilter() {
    QStringList patterns;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    patterns << QStringLiteral("*.pdf");
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}
}  // namespace

namespace {
void showImageOpenPanel(MainWindowController* window, InsertTargetMode mode) {
    // An edit in place or a polygon entry ends before the panel shows.
    window->addObject(NCWObjectType::IMAGE, [] { return std::shared_ptr<NCWObject>(); });
    auto* dialog = new QFileDialog(window);
    dialog->setObjectName(QStringLiteral("ImageOpenPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(QFileDialog::Accept, MainWindowController::getString(QStringLiteral("Insert")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter());
    AppPreferences::General::setInsertImageWithFavorite(false);
    QPointer<MainWindowController> target(window);
    QObject::connect(dialog, &QFileDialog::fileSelected, window, [target, mode](const QString& file) {
        if (target && !file.isEmpty()) target->addImage(file, mode);
    });
    dialog->open();
}
}  // namespace

void MainWindowController::addImage(QObject*) {
    // No favourite images yet: the open panel is the only picker.
    showImageOpenPanel(this, InsertTargetMode::Label);
}

void MainWindowController::insertImageInCell(QObject*) { showImageOpenPanel(this, InsertTargetMode::TableCell); }
