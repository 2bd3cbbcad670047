// Object queries, hit tests and removal, and the object factory: every label
// object the application puts on a label is made here.
#include "Document/NGXDocument.h"
#include "PictureFile.h"

#include "CommonOperateWrapper.h"
#include "String+NSString.h"

#include "Object/NCWArrangeText.h"
#include "Object/NCWBackground.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWClipart.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"
#include "Object/NCWGroup.h"
#include "Object/NCWImage.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

bool isKind(NCWObject& o, NCWObjectType type) {
    switch (type.value()) {
        case NCWObjectType::TEXT: return dynamic_cast<NCWText*>(&o);
        case NCWObjectType::DATETIME: return dynamic_cast<NCWDatetime*>(&o);
        case NCWObjectType::FRAME: return dynamic_cast<NCWFrame*>(&o);
        case NCWObjectType::SYMBOL: return dynamic_cast<NCWSymbol*>(&o);
        case NCWObjectType::BARCODE: return dynamic_cast<NCWBarcode*>(&o);
        case NCWObjectType::IMAGE: return dynamic_cast<NCWImage*>(&o);
        case NCWObjectType::POLY: return dynamic_cast<NCWPoly*>(&o);
        case NCWObjectType::RECT: return dynamic_cast<NCWRect*>(&o);
        case NCWObjectType::CALENDAR: return dynamic_cast<NCWCalendar*>(&o);
        case NCWObjectType::CLIPART: return dynamic_cast<NCWClipart*>(&o);
        case NCWObjectType::TABLE: return dynamic_cast<NCWTable*>(&o);
        case NCWObjectType::ARRANGE: return dynamic_cast<NCWArrangeText*>(&o);
        case NCWObjectType::GROUP: return dynamic_cast<NCWGroup*>(&o);
        case NCWObjectType::BACKGROUND: return dynamic_cast<NCWBackground*>(&o);
        default: return false;
    }
}

// Qt's TIFF writer keeps a colour table only as far as TIFF's own forms do:
// a two-colour image becomes black and white by its indices whatever its
// colours, and a palette loses the alpha of its entries. Such images are
// handed over in a form that holds their colours.
QImage withWritableColours(const QImage& image) {
    const QImage::Format format = image.format();
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        const QList<QRgb> table = image.colorTable();
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        const bool bilevel = table.size() == 2 && ((table[0] == black && table[1] == white) ||
                                                   (table[0] == white && table[1] == black));
        if (bilevel) return image;
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_Indexed8);
    }
    if (format == QImage::Format_Indexed8 && image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    return image;
}

// The image's bitmap as file data the engine reads: TIFF where Qt can write
// it, else PNG (both lossless).
ByteBuffer encoded(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format =
        QImageWriter::supportedImageFormats().contains("tiff") ? QByteArrayLiteral("TIFF") : QByteArrayLiteral("PNG");
    if (!withWritableColours(image).save(&buffer, format.constData())) return nullptr;
    return std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

}  // namespace

// ---- queries

bool NGXDocument::isDatabaseSettableObject(const NCWObject& object) {
    const bool kind = dynamic_cast<const NCWText*>(&object) || dynamic_cast<const NCWBarcode*>(&object);
    return kind && !(object.linkStatus() == NCWLinkState::Child);
}

bool NGXDocument::isDatabaseConnected(const NCWObject& object) {
    return !object.mergeField().empty() && isDatabaseSettableObject(object);
}

NGXDocument::ObjectList NGXDocument::allObjects(bool includingObjectsInObject) {
    NCWObjectManager& m = ngx_->sheet().objectManager();
    return includingObjectsInObject ? m.allObjectList() : m.objectList();
}

NGXDocument::ObjectList NGXDocument::allObjects(NCWObjectType type) {
    ObjectList out;
    for (const auto& o : allObjects(false))
        if (isKind(*o, type)) out.push_back(o);
    return out;
}

std::map<std::string, int> NGXDocument::allObjectsCount() {
    std::map<std::string, int> counts;
    for (const auto& o : allObjects(false))
        ++counts[kZDObjectCountKey(QString::fromStdString(o->className())).toStdString()];
    return counts;
}

std::shared_ptr<NCWObject> NGXDocument::object(const DPoint& at, NCWCanvas& canvas) {
    const ObjectList under = ngx_->sheet().objectManager().getObjectListAt(at, *canvas.iNxCanvas());
    if (under.empty()) return nullptr;
    if (!std::dynamic_pointer_cast<NCWFrame>(under.front())) return under.front();
    // A frame never hides another object under the same point from a click.
    for (const auto& o : under)
        if (!std::dynamic_pointer_cast<NCWFrame>(o)) return o;
    return under.front();
}

std::optional<std::pair<std::shared_ptr<NCWObject>, int64_t>> NGXDocument::handle(const DPoint& at, NCWCanvas& canvas) {
    for (const auto& o : selectedObjects_)
        if (const int64_t h = o->handle(at, canvas); h != 0) return std::make_pair(o, h);
    return std::nullopt;
}

NGXDocument::ObjectList NGXDocument::objects(const DRect& in, NCWCanvas& canvas) {
    // A band dragged leftwards or upwards has negative sides; it covers the
    // same area as the one dragged the other way.
    DRect area = in;
    if (area.size.width < 0) {
        area.origin.x += area.size.width;
        area.size.width = -area.size.width;
    }
    if (area.size.height < 0) {
        area.origin.y += area.size.height;
        area.size.height = -area.size.height;
    }
    return ngx_->sheet().objectManager().getObjectListIn(area, *canvas.iNxCanvas());
}

std::shared_ptr<NCWObject> NGXDocument::databaseObject(const DPoint& at, NCWCanvas& canvas, bool createTextIfCellIsEmpty) {
    std::shared_ptr<NCWObject> candidate = object(at, canvas);
    if (!candidate) return nullptr;
    if (auto table = std::dynamic_pointer_cast<NCWTable>(candidate)) {
        if (std::shared_ptr<NCWTableCell> cell = table->cell(at, canvas)) {
            if (createTextIfCellIsEmpty && !cell->object())
                createTextObject([cell](const std::shared_ptr<NCWObject>& text, NCWNgx&) { cell->assignObject(*text); });
            candidate = cell->object();
            if (!candidate) return nullptr;
        }
    }
    return isDatabaseSettableObject(*candidate) ? candidate : nullptr;
}

namespace {

// The engine objects the label holds now, members of groups and cells
// included. A wrapper of an engine object already removed must never reach
// the engine again: that object is gone.
std::set<const void*> labelCores(NGXDocument& document) {
    std::set<const void*> cores;
    for (const auto& o : document.allObjects(true))
        if (o && o->coreObject()) cores.insert(o->coreObject());
    return cores;
}

}  // namespace

void NGXDocument::deleteObject(const std::shared_ptr<NCWObject>& given) {
    if (!given) return;
    // Held here: the argument may be an element of the selection changed below.
    const std::shared_ptr<NCWObject> object = given;
    ObjectList selection = selectedObjects_;
    for (auto it = selection.begin(); it != selection.end(); ++it)
        if (*it && **it == *object) {
            selection.erase(it);
            setSelectedObjects(selection);
            break;
        }
    // An observer of the selection may have removed it meanwhile (the canvas
    // removes a text left empty when its editing ends); a loose object that
    // was never put on the label has nothing to remove either.
    if (labelCores(*this).count(object->coreObject()) != 0) ngx_->sheet().objectManager().deleteObject(*object);
}

void NGXDocument::deleteObjects(const ObjectList& list) {
    if (list.empty()) return;
    // The list is often the selection itself, which changes below.
    const ObjectList objects = list;
    ObjectList selection = selectedObjects_;
    for (const auto& o : objects) {
        if (!o) continue;
        for (auto it = selection.begin(); it != selection.end(); ++it)
            if (*it && **it == *o) {
                selection.erase(it);
                break;
            }
    }
    // The observers hear of the objects leaving the selection while those
    // still exist: the canvas ends the editing of a text among them, which
    // reads the text and may remove it itself.
    setSelectedObjects(selection);
    std::set<const void*> live = labelCores(*this);
    for (const auto& o : objects) {
        // Each engine object once, even when the list names it twice.
        if (!o || live.erase(o->coreObject()) == 0) continue;
        const bool holdsOthers = dynamic_cast<NCWGroup*>(o.get()) || dynamic_cast<NCWTable*>(o.get());
        ngx_->sheet().objectManager().deleteObject(*o);
        // A group or a table takes its members and cell objects with it.
        if (holdsOthers) live = labelCores(*this);
    }
}

void NGXDocument::fitObjectsSizeToPrintArea(const ObjectList& objects, bool maintainRatio) {
    if (objects.empty()) return;
    DRect first = objects.front()->objRect();
    double left = first.origin.x, top = first.origin.y;
    double right = left + first.size.width, bottom = top + first.size.height;
    for (const auto& o : objects) {
        const DRect r = o->objRect();
        const DPoint p = o->position();
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + r.size.width);
        bottom = std::max(bottom, p.y + r.size.height);
    }
    const double uw = right - left, uh = bottom - top;
    const DRect P = ngx_->sheet().paper().printRect();
    if (uw == 0 || uh == 0) return;
    double sx = P.size.width / uw, sy = P.size.height / uh;
    if (maintainRatio) sx = sy = std::min(sx, sy);
    for (const auto& o : objects) {
        const DRect r = o->objRect();
        const DPoint p = o->position();
        const DRect box(P.origin.x + (p.x - left) * sx, P.origin.y + (p.y - top) * sy, r.size.width * sx,
                        r.size.height * sy);
        auto* text = dynamic_cast<NCWText*>(o.get());
        if (text && text->control() == NCWTextControl::LONGTEXT) {
            text->setControl(NCWTextControl::LONGTEXTFIXED);
            o->setObjRect(box);
            text->setControl(NCWTextControl::LONGTEXT);
        } else {
            o->setObjRect(box);
        }
    }
}

// ---- factory

void NGXDocument::addObject(const std::shared_ptr<NCWObject>& object, NCWNgx& ngx) {
    ngx.sheet().objectManager().add(object, NCWAddMode::New);
}

namespace {
template <class T>
std::shared_ptr<T> make(NCWNgx& ngx, NCWObjectType type) {
    return std::dynamic_pointer_cast<T>(ngx.sheet().objectManager().newObject(type));
}
}  // namespace

std::shared_ptr<NCWText> NGXDocument::createTextObject(const AddObjectBlock& add) {
    auto text = make<NCWText>(*ngx_, NCWObjectType::TEXT);
    if (!text) return nullptr;
    text->setFontSize(DefaultFontSize);
    add(text, *ngx_);
    text->setHorizontalAlign(NCWTextHorizontalAlign::LEFT);
    text->setUndetermined(false);
    return text;
}

std::shared_ptr<NCWText> NGXDocument::createConnectedTextObject(const std::function<void(NCWText&)>& textSettingProc) {
    auto text = createTextObject();
    if (!text) return nullptr;
    text->setVerticalAlign(text->isVertical() ? NCWTextVerticalAlign::BOTTOM : NCWTextVerticalAlign::TOP);
    text->setControl(NCWTextControl::FREE);
    text->setFontSize(DefaultFontSize);
    text->setText(MinimunText);
    const DRect minimum = text->objRect();
    text->setText(std::string());
    if (textSettingProc) textSettingProc(*text);
    DRect now = text->objRect();
    if (minimum.size.width > now.size.width) {
        now.size.width = minimum.size.width;
        text->setObjRect(now);
    }
    now = text->objRect();
    if (minimum.size.height > now.size.height) {
        now.size.height = minimum.size.height;
        text->setObjRect(now);
    }
    text->setControl(NCWTextControl::FIXEDFRAME);
    text->setVerticalAlign(NCWTextVerticalAlign::CENTER);
    // A linked text as wide as its field's first record can be wider than the
    // label, and print would cut it off: the frame stays inside the print
    // area and the fixed frame shrinks a longer record into it. A label that
    // grows with its contents bounds only its fixed side.
    NCWPaper& paper = ngx_->sheet().paper();
    const DRect area = paper.printRect();
    const bool growsAcross = paper.autoLength() && paper.orientation().value() == NCWPaperOrientation::Landscape;
    const bool growsDown = paper.autoLength() && !growsAcross;
    DRect frame = text->objRect();
    auto fit = [](double& origin, double& length, double from, double room) {
        if (room <= 0) return;
        if (length > room) length = room;
        if (origin + length > from + room) origin = from + room - length;
        if (origin < from) origin = from;
    };
    if (!growsAcross) fit(frame.origin.x, frame.size.width, area.origin.x, area.size.width);
    if (!growsDown) fit(frame.origin.y, frame.size.height, area.origin.y, area.size.height);
    if (!(frame == text->objRect())) text->setObjRect(frame);
    return text;
}

ByteBuffer NGXDocument::tiffRepresentation(const QImage& image) { return image.isNull() ? nullptr : encoded(image); }

std::shared_ptr<NCWImage> NGXDocument::createImageObject(const QImage& image, const AddObjectBlock& add) {
    const DSize own = naturalSize(image);
    return createImageObject(
        image, DSize{own.width * 72.0 / NCWPaper::CORE_DPI, own.height * 72.0 / NCWPaper::CORE_DPI}, add);
}

std::shared_ptr<NCWImage> NGXDocument::createImageObject(const QImage& image, const DSize& points,
                                                         const AddObjectBlock& add) {
    auto object = make<NCWImage>(*ngx_, NCWObjectType::IMAGE);
    if (!object) return nullptr;
    add(object, *ngx_);
    // The limit is on the picture's size in points: a fine scan of a small
    // picture keeps its pixels.
    const double w = points.width, h = points.height;
    const double ratio = (w * h) / (ImageMaxSize.width * ImageMaxSize.height);
    QImage stored = image;
    DSize storedPoints = points;
    if (ratio > 1.0) {
        // Each side is divided by the area ratio itself, as the label files
        // made so far expect (2000 x 2000 becomes 500 x 500).
        const std::optional<SizedImage> copy = CommonOperateWrapper::resizedImage(image, QSizeF(w / ratio, h / ratio));
        stored = copy ? copy->bitmap : QImage();
        if (copy) storedPoints = DSize{copy->size.width(), copy->size.height()};
        if (stored.isNull()) {
            // The object was already handed to the add step: take it back
            // rather than leave an image without a picture on the label.
            ngx_->sheet().objectManager().deleteObject(*object);
            return nullptr;
        }
    }
    if (ByteBuffer data = encoded(stored)) object->setBitmapData(data);
    // On the label a picture is no larger than its own size: the engine
    // would stretch a small one over the whole label.
    const ObjectList onLabel = allObjects(false);
    if (!stored.isNull() &&
        std::any_of(onLabel.begin(), onLabel.end(), [&](const auto& o) { return o && *o == *object; })) {
        const DSize own{storedPoints.width * NCWPaper::CORE_DPI / 72.0,
                        storedPoints.height * NCWPaper::CORE_DPI / 72.0};
        const DRect given = object->objRect();
        const double s = std::min({given.size.width / own.width, given.size.height / own.height, 1.0});
        if (own.width > 0 && own.height > 0 && s > 0)
            object->setObjRect(DRect(given.origin.x, given.origin.y, own.width * s, own.height * s));
    }
    object->setEffect(NCWEffectForShowMode(ngx_->showMode()));
    object->setBinarizationMethod(NCWBinarizationMethod::ErrorDiffusion);
    return object;
}

std::shared_ptr<NCWImage> NGXDocument::createImageObject(const QString& imagePath, const AddObjectBlock& add) {
    if (PictureFile::isCutShort(imagePath)) return nullptr;
    QImageReader reader(imagePath);
    reader.setAutoTransform(true);
    // Qt gives a file that names no resolution the screen's, which a file of
    // the screen's resolution also has. Read into an image of our own, a mark
    // that the file does not overwrite tells them apart. Only these formats'
    // readers fill the image given and read a resolution at all; the others
    // (GIF, WebP, ...) make an image of their own at the screen's, and never
    // name one.
    constexpr int unnamed = 1;
    // Asked before the read, after which the reader tells none.
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    const QImage::Format pixels = reader.imageFormat();
    // The reader turns away a file whose header asks for more memory than its
    // limit allows, but not when it is given an image to fill: this one is
    // held to the same limit before it is made.
    if (const int limit = QImageReader::allocationLimit(); limit > 0 && size.isValid()) {
        const int bits = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
        const qint64 bytes = qint64(size.width()) * size.height() * std::max(bits, 8) / 8;
        if (bytes > qint64(limit) * 1024 * 1024) return nullptr;
    }
    QImage image(size, pixels);
    image.setDotsPerMeterX(unnamed);
    image.setDotsPerMeterY(unnamed);
    if (!reader.read(&image) || image.isNull()) return nullptr;
    const bool named = format == "png" || format == "jpeg" || format == "bmp" || format == "tiff";
    const DSize points =
        named ? pointSize(image, unnamed) : DSize{double(image.width()), double(image.height())};
    // Stored, a side without a resolution says 72 dpi, as it was counted.
    constexpr int dotsPerMeterAt72 = 2835;
    if (!named || image.dotsPerMeterX() == unnamed) image.setDotsPerMeterX(dotsPerMeterAt72);
    if (!named || image.dotsPerMeterY() == unnamed) image.setDotsPerMeterY(dotsPerMeterAt72);
    auto object = createImageObject(image, points, add);
    if (!object) return nullptr;
    object->setImageName(QFileInfo(imagePath).fileName().toStdString());
    return object;
}

std::shared_ptr<NCWSymbol> NGXDocument::createSymbolObject(const std::string& fontName, int64_t index,
                                                           const AddObjectBlock& add) {
    auto o = make<NCWSymbol>(*ngx_, NCWObjectType::SYMBOL);
    if (!o) return nullptr;
    o->setIndex(index);
    o->setFontName(fontName);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWClipart> NGXDocument::createClipArtObject(const std::string& category, int64_t index,
                                                             const AddObjectBlock& add) {
    auto o = make<NCWClipart>(*ngx_, NCWObjectType::CLIPART);
    if (!o) return nullptr;
    o->setCategory(category);
    o->setIndex(index);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWFrame> NGXDocument::createFrameObject(NCWFrameCategory category, int64_t style,
                                                         const AddObjectBlock& add) {
    auto o = make<NCWFrame>(*ngx_, NCWObjectType::FRAME);
    if (!o) return nullptr;
    o->setCategory(category);
    o->setStyle(style);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWPoly> NGXDocument::createPolyObject(const AddObjectBlock& add) {
    auto o = make<NCWPoly>(*ngx_, NCWObjectType::POLY);
    if (!o) return nullptr;
    add(o, *ngx_);
    o->setPolyStyle(NCWPolyStyle::Line);
    o->setLineWidth(3);
    return o;
}

std::shared_ptr<NCWPoly> NGXDocument::createPolygonObject(const std::vector<DPoint>& points, const AddObjectBlock& add) {
    auto o = make<NCWPoly>(*ngx_, NCWObjectType::POLY);
    if (!o) return nullptr;
    o->setPolyStyle(NCWPolyStyle::Polygon);
    o->setLineWidth(3);
    add(o, *ngx_);
    for (const DPoint& p : points) o->addPoint(p);
    return o;
}

namespace {
std::shared_ptr<NCWRect> rect(NCWNgx& ngx, NCWRectStyle style, const NGXDocument::AddObjectBlock& add) {
    auto o = make<NCWRect>(ngx, NCWObjectType::RECT);
    if (!o) return nullptr;
    add(o, ngx);
    o->setRectStyle(style);
    o->setLineWidth(3);
    return o;
}
}  // namespace

std::shared_ptr<NCWRect> NGXDocument::createRectObject(const AddObjectBlock& add) {
    return rect(*ngx_, NCWRectStyle::Rectangle, add);
}
std::shared_ptr<NCWRect> NGXDocument::createRoundRectObject(const AddObjectBlock& add) {
    return rect(*ngx_, NCWRectStyle::RoundRectangle, add);
}
std::shared_ptr<NCWRect> NGXDocument::createEllipseObject(const AddObjectBlock& add) {
    return rect(*ngx_, NCWRectStyle::Ellipse, add);
}

std::shared_ptr<NCWCalendar> NGXDocument::createCalendarObject(NCWCalendarFormat format, const AddObjectBlock& add) {
    auto o = make<NCWCalendar>(*ngx_, NCWObjectType::CALENDAR);
    if (!o) return nullptr;
    const QDate today = QDate::currentDate();
    o->setStartingYear(today.year());
    o->setStartingMonth(NCWCalendarMonth::init(today.month()).value_or(NCWCalendarMonth::January));
    o->setTimePeriod(1);
    o->setFormat(format);
    o->setWeeklyHolidays({NCWCalendarWeek::Sunday, NCWCalendarWeek::Saturday});
    o->resetColor();
    o->setPublicHolidaysColor(NCWColor::named(NCWColor::BLACK));
    o->setWeeklyHolidaysColor(NCWColor::named(NCWColor::BLACK));
    // Its weeks start on Sunday, as those of every calendar the editor opens
    // do: one that took a Monday from the engine's country came back
    // starting on Sunday once the label was opened again.
    o->setFirstDay(NCWCalendarWeek::Sunday);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWTable> NGXDocument::createTableObject(int64_t row, int64_t column, const AddObjectBlock& add) {
    auto o = make<NCWTable>(*ngx_, NCWObjectType::TABLE);
    if (!o) return nullptr;
    o->setRowNumber(row);
    o->setColumnNumber(column);
    o->setAutoSize(false);
    o->setKeepSize(false);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWArrangeText> NGXDocument::createArrangeTextObject(const std::string& text, NCWArrangeCategory category,
                                                                     const AddObjectBlock& add) {
    auto o = make<NCWArrangeText>(*ngx_, NCWObjectType::ARRANGE);
    if (!o) return nullptr;
    o->setText(text);
    o->setCategory(category);
    o->setStartAngle(0);
    const bool closed = category == NCWArrangeCategory::Circle || category == NCWArrangeCategory::Rectangle;
    o->setEndAngle(closed ? 360 : 100);
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWGroup> NGXDocument::createGroupObject(const ObjectList& objectList) {
    auto o = make<NCWGroup>(*ngx_, NCWObjectType::GROUP);
    if (!o) return nullptr;
    o->group(objectList);
    return o;
}

void NGXDocument::initDateTimeObject(NCWDatetime& dateTimeObj) {
    // The present moment in the Gregorian calendar, which QDate keeps.
    const QDateTime now = QDateTime::currentDateTime();
    dateTimeObj.setYear(now.date().year());
    dateTimeObj.setMonth(now.date().month());
    dateTimeObj.setDay(now.date().day());
    dateTimeObj.setHour(now.time().hour());
    dateTimeObj.setMinute(now.time().minute());
}

std::shared_ptr<NCWDatetime> NGXDocument::createDateTimeObject(int64_t formatID, bool type, const AddObjectBlock& add) {
    auto o = make<NCWDatetime>(*ngx_, NCWObjectType::DATETIME);
    if (!o) return nullptr;
    o->setVertical(ngx_->sheet().paper().orientation() == NCWPaperOrientation::Portrait);
    o->setDateOrTime(type);
    initDateTimeObject(*o);
    if (type) o->setDateFormat(NCWDateFormat::objectFromFormatId(formatID));
    else o->setTimeFormat(NCWTimeFormat::objectFromFormatId(formatID));
    add(o, *ngx_);
    return o;
}

std::shared_ptr<NCWBarcode> NGXDocument::createBarcodeObject() {
    return make<NCWBarcode>(*ngx_, NCWObjectType::BARCODE);
}

bool NGXDocument::fitBarcodeToCell(NCWBarcode& barcode, const DRect& room) {
    const auto fits = [&] { return barcode.objRect().size.width <= room.size.width; };
    // Two-dimensional symbols scale with their cell.
    if (fits() || !barcode.bcdProperty().barcodeData) return true;
    const NCWBarcodeWidth came = barcode.width();
    for (NCWBarcodeWidth::Case narrower : {NCWBarcodeWidth::Default, NCWBarcodeWidth::Medium, NCWBarcodeWidth::Small}) {
        if (NCWBarcodeWidth(narrower).rawValue() >= came.rawValue()) continue;
        barcode.setWidth(narrower);
        if (fits()) return true;
    }
    barcode.setWidth(came);
    return false;
}
