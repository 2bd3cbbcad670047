#include "Document/NGXDocument.h"

#include "LabelColor/ColorSelectButton.h"
#include "AppPreferences.h"
#include "LabelObjectSettings/CalendarFormatMenuItem.h"
#include "LabelObjectSettings/TVDateTimeSettingLimits.h"
#include "LabelObjectTool/InsertTimestampFormats.h"
#include "Document/DocumentAlerts.h"
#include "Document/NCWObjectDrawing.h"
#include "Document/SnapshotHistory.h"

#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWImage.h"
#include "Object/NCWPoly.h"
#include "Object/NCWTable.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

bool sameObject(const std::shared_ptr<NCWObject>& a, const std::shared_ptr<NCWObject>& b) {
    return a && b && *a == *b;
}

bool contains(const NGXDocument::ObjectList& list, const std::shared_ptr<NCWObject>& o) {
    for (const auto& x : list)
        if (sameObject(x, o)) return true;
    return false;
}

bool sameList(const NGXDocument::ObjectList& a, const NGXDocument::ObjectList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameObject(a[i], b[i])) return false;
    return true;
}

}  // namespace

const NCWColor NGXDocument::HandleFrameColor = NCWColor::named(NCWColor::WHITE);
const NCWColor NGXDocument::HandleFillColor = NCWColor::manual(64 / 255.0, 112 / 255.0, 245 / 255.0);
const NCWColor NGXDocument::ObjectFrameColor = NCWColor::manual(230 / 255.0, 230 / 255.0, 230 / 255.0);

QString rawValue(NGXEditSource source) {
    return source == NGXEditSource::New ? QStringLiteral("New") : QStringLiteral("Other");
}

std::optional<NGXEditSource> NGXEditSourceFromRaw(const QString& raw) {
    if (raw == QLatin1String("New")) return NGXEditSource::New;
    if (raw == QLatin1String("Other")) return NGXEditSource::Other;
    return std::nullopt;
}

NCWEffect NCWEffectForShowMode(NCWShowMode mode) {
    return mode == NCWShowMode::FullColor ? NCWEffect::None : NCWEffect::Grayscale;
}

NGXDocument::NGXDocument() : historyFolder_(SnapshotHistory::makeFolder()) {
    ngx_ = std::make_unique<NCWNgx>();
    ngx_->setShowMode(NCWShowMode::Mono);
    ngx_->setHandleSize(DefaultHandleSize);
    NCWPaper& paper = ngx_->sheet().paper();
    // Another printer or medium moves the objects with the printable area's
    // corner and never rescales them, which would distort the design; the
    // layout's Maximum commands fit them to the new label when asked.
    paper.setAutoResize(false);
    // The engine keeps one record per printer model for all its documents,
    // and a new document takes that record's sheet: the medium and the
    // orientation of whichever label of the model was set up or opened last.
    // A new label starts as a new sheet does, along the tape, and on the
    // default medium (below).
    paper.setOrientation(NCWPaperOrientation::Landscape);
    ngx_->setHandleStyle(true, 1, HandleFrameColor, HandleFillColor);
    ngx_->setObjectFrameStyle(false, 1, ObjectFrameColor);
    if (const std::optional<NCWPrinter> printer = AppPreferences::Printer::printer()) {
        changePrinter(*printer);
        const std::optional<NCWMedia> stored = AppPreferences::Label::media();
        const std::vector<NCWMedia> offered = printer->mediaList();
        if (stored && std::find(offered.begin(), offered.end(), *stored) != offered.end()) {
            paper.setMedia(*stored);
        } else if (const std::optional<NCWMedia> fallback = defaultMedia(*printer)) {
            paper.setMedia(*fallback);
        }
    } else if (const std::optional<NCWMedia> fallback = defaultMedia(ngx_->currentPrinter())) {
        paper.setMedia(*fallback);
    }
    if (!paper.isDiecutPaper()) paper.setAutoLength(true);
    clearUndoPoint();

    autosaveTimer_.setSingleShot(true);
    autosaveTimer_.setInterval(kAutosaveDelayMs);
    connect(&undoManager_.stack, &QUndoStack::indexChanged, this, [this] {
        noteEdited();
        if (!fileURL_.isEmpty()) autosaveTimer_.start();
    });
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] {
        const EngineUse use;
        if (!fileURL_.isEmpty() && isDocumentEdited()) save(fileURL_, true);
    });
}

NGXDocument::~NGXDocument() {
    {
        const EngineUse use;
        renderLife_->alive = false;
    }
    // The stack empties itself when it goes and says so; the autosave timer
    // that would hear it may already be gone.
    QObject::disconnect(&undoManager_.stack, nullptr, this, nullptr);
    autosaveTimer_.stop();
    SnapshotHistory::removeFolder(historyFolder_);
}

// ---- observers and selection

void NGXDocument::addDelegate(QObject* delegate) {
    if (!delegate) return;
    delegateList_.erase(std::remove_if(delegateList_.begin(), delegateList_.end(),
                                       [](const QPointer<QObject>& p) { return p.isNull(); }),
                        delegateList_.end());
    for (const auto& p : delegateList_)
        if (p.data() == delegate) return;
    delegateList_.emplace_back(delegate);
}

void NGXDocument::setSelectedObjects(const ObjectList& objects) {
    const ObjectList old = selectedObjects_;
    if (sameList(old, objects)) {
        selectedObjects_ = objects;
        return;
    }
    ObjectList added, removed;
    for (const auto& o : objects)
        if (!contains(old, o)) added.push_back(o);
    for (const auto& o : old)
        if (!contains(objects, o)) removed.push_back(o);
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentWillChangeSelectedObjects(*this, old, added, removed); });
    selectedObjects_ = objects;
    for (const auto& o : removed)
        if (auto table = std::dynamic_pointer_cast<NCWTable>(o)) table->selectedCells.clear();
    forEachDelegate(
        [&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeSelectedObjects(*this, selectedObjects_, added, removed); });
    // The colour panel may still be open on a swatch of the objects left
    // behind: from now on it colours nothing.
    ColorSelectButton::clearColorPanelTarget();
}

void NGXDocument::setScale(double scale) {
    scale_ = scale;
    ngx_->setHandleSize({DefaultHandleSize.width / scale, DefaultHandleSize.height / scale});
}

bool NGXDocument::isAirprint() { return ngx_->currentPrinter() == NCWPrinter::XU_300W; }

void NGXDocument::markNeedsDisplay() {
    if (QWidget* w = window_.data()) w->update();
}

// ---- opening and saving

std::optional<NCWMedia> NGXDocument::defaultMedia(NCWPrinter printer) {
    std::vector<NCWMedia> candidates;
    switch (printer.printerType().value()) {
        case NCWPrinterType::NX:
            candidates = {NCWMedia::NX_36mm, NCWMedia::NX_24mm, NCWMedia::NX_18mm, NCWMedia::NX_12mm};
            break;
        case NCWPrinterType::HV:
            candidates = {NCWMedia::HV_103mm_164mm, NCWMedia::HV_102mm_152mm, NCWMedia::HV_62mm_100mm};
            break;
        case NCWPrinterType::XU:
            candidates = {NCWMedia::XU_50mm};
            break;
    }
    const std::vector<NCWMedia> offered = printer.mediaList();
    for (const NCWMedia& m : candidates)
        if (std::find(offered.begin(), offered.end(), m) != offered.end()) return m;
    return std::nullopt;
}

void NGXDocument::initExistingDateTimeObject(NCWDatetime& object) {
    object.setForwardPeriod(possibleInputValuesMin);
    object.setIsForward(false);
    object.setForwardUnit(object.dateOrTime() ? NCWDateUnit::Days : NCWDateUnit::Minutes);
}

bool NGXDocument::openNgxFile(const QString& path, bool showAlert) {
    setSelectedObjects({});
    const std::string file = path.toStdString();
    if (!NCWNgx::isNgx(file)) return false;
    if (ngx_->open(file) != NCWError::NoError) return false;
    isNew_ = false;

    QStringList alerts;
    NCWPaper& paper = ngx_->sheet().paper();
    if (paper.media().isDia()) {
        if (const std::optional<NCWMedia> m = defaultMedia(ngx_->currentPrinter())) {
            paper.setMedia(*m);
            alerts << QCoreApplication::translate("NGXDocument", "The set value has changed.");
        }
    }
    if (const std::optional<NCWPrinter> printer = AppPreferences::Printer::printer()) changePrinter(*printer);

    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    const std::string linked = db.filePath();
    if (!linked.empty()) {
        if (db.hasDatabase()) {
            // The link stays for a file that reads again; the user is told
            // why the label opened without its records.
            QString refusal;
            if (!initializeDatabase(false, &refusal))
                alerts << QString::fromStdString(linked) + QStringLiteral("\n") + refusal;
        } else {
            db.disConnect();
            // The path leads and the localised key follows: no text of the
            // file is ever used as a format.
            alerts << QString::fromStdString(linked) +
                          QCoreApplication::translate("NGXDocument", " File was not found");
        }
    }
    if (ngx_->isChangeToInstalledFont())
        alerts << QCoreApplication::translate("NGXDocument", "Unsupported Font included in the NGX file");
    // Each such picture is drawn as an empty frame. One whose bytes do not
    // decode keeps them for the next save; one whose file the label lacks
    // has nothing to keep, and the user is told so apart from the others.
    // The names follow the localised line, so a name that looks like markup
    // is shown as it stands. A picture placed many times is named once, and
    // a long list ends in a count, so the alert and its button stay on the
    // screen.
    const std::vector<std::string> noted = ngx_->unshownPictures();
    if (!noted.empty()) {
        // The engine names a picture by the name the user gave it, or by its
        // file's name when it has none; a picture without bytes is one whose
        // file was missing.
        QHash<QString, int> missingNamed;
        QSet<QString> givenNames;
        int missingUnnamed = 0;
        for (const auto& o : allObjects(true)) {
            const auto image = std::dynamic_pointer_cast<NCWImage>(o);
            if (!image) continue;
            const QString name = QString::fromStdString(image->imageName());
            if (!name.isEmpty()) givenNames.insert(name);
            if (const ByteBuffer& bytes = image->bitmapData(); bytes && !bytes->empty()) continue;
            if (name.isEmpty())
                ++missingUnnamed;
            else
                ++missingNamed[name];
        }
        QStringList kept, missing;
        for (const std::string& raw : noted) {
            const QString n = QString::fromStdString(raw);
            bool lacksFile = false;
            if (missingNamed.value(n) > 0) {
                --missingNamed[n];
                lacksFile = true;
            } else if (!givenNames.contains(n) && missingUnnamed > 0) {
                --missingUnnamed;
                lacksFile = true;
            }
            QStringList& list = lacksFile ? missing : kept;
            if (!list.contains(n)) list << n;
        }
        constexpr qsizetype kListed = 10;
        auto listed = [&](QString text, const QStringList& names) {
            for (const QString& name : names.mid(0, kListed)) text += QStringLiteral("\n") + name;
            if (names.size() > kListed)
                text +=
                    QStringLiteral("\n") + QCoreApplication::translate("NGXDocument", "and %n more", nullptr,
                                                                       int(names.size() - kListed));
            return text;
        };
        if (!kept.empty())
            alerts << listed(
                QCoreApplication::translate(
                    "NGXDocument",
                    "These pictures could not be shown. They are kept in the label as they are:"),
                kept);
        if (!missing.empty())
            alerts << listed(
                QCoreApplication::translate(
                    "NGXDocument",
                    "These pictures are missing from the label file and are shown as empty frames:"),
                missing);
    }

    for (const auto& o : allObjects(false))
        if (hasDrawingEdge(*o)) o->setLineWidth(o->lineWidth());

    bool changed = false;
    for (const auto& o : allObjects(true)) {
        auto dt = std::dynamic_pointer_cast<NCWDatetime>(o);
        if (!dt) continue;
        if (!dt->isSupportedFormat()) {
            if (dt->dateOrTime()) dt->setDateFormat(defaultDateFormat);
            else dt->setTimeFormat(defaultTimeFormat);
            changed = true;
        }
        if (std::abs(dt->forwardPeriod()) > possibleInputValuesMax) {
            initExistingDateTimeObject(*dt);
            changed = true;
        }
        if (dt->dateOrTime() && (dt->forwardUnit() == NCWDateUnit::Minutes || dt->forwardUnit() == NCWDateUnit::Hours)) {
            initExistingDateTimeObject(*dt);
            changed = true;
        }
        if (dt->isAuto() && !dt->isForward()) {
            initExistingDateTimeObject(*dt);
            changed = true;
        }
    }
    bool calendarChanged = false;
    for (const auto& o : allObjects(true)) {
        auto cal = std::dynamic_pointer_cast<NCWCalendar>(o);
        if (!cal) continue;
        // A calendar keeps its layout and takes the format family of the engine's country.
        const std::optional<CalendarFormatMenuItem> item = CalendarFormatMenuItem::init(cal->format());
        const NCWCalendarFormat f = item ? item->getNgxUnit() : NCWCalendarFormat(NCWCalendarFormat::Other1);
        if (!(f == cal->format())) {
            cal->setFormat(f);
            calendarChanged = true;
        }
        cal->setCirclePublicHolidays(false);
        cal->setArrangement(NCWCalendarArrangement::Column1);
        cal->setPublicHolidaysColor(NCWColor::named(NCWColor::BLACK));
        cal->setTimePeriod(1);
        cal->setWeeklyHolidays({NCWCalendarWeek::Sunday, NCWCalendarWeek::Saturday});
        cal->setWeeklyHolidaysColor(NCWColor::named(NCWColor::BLACK));
        cal->setFirstDay(NCWCalendarWeek::Sunday);
        cal->setOrder(NCWCalendarOrder::Column);
    }
    if (changed || calendarChanged)
        alerts << QCoreApplication::translate("NGXDocument", "The set value has changed.");

    clearUndoPoint();
    if (showAlert)
        for (const QString& text : alerts) DocumentAlerts::queue(window_, text);
    return true;
}

bool NGXDocument::saveNGX(const QString& path) {
    // The engine writes beside the target and renames, so a failed save keeps
    // the old file whole.
    return ngx_->save(path.toStdString()) == NCWError::NoError;
}

// ---- print resolution

PrintResolution NGXDocument::printResolution() { return PrintResolution(*ngx_); }

void NGXDocument::setPrintResolution(PrintResolution resolution) {
    if (const std::optional<DSize> r = resolution.value(*ngx_)) ngx_->sheet().paper().setResolution(*r);
}
