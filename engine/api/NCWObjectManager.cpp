#include "NCWObjectManager.h"

#include "IBcdObjIOS.h"
#include "INxCanvasIOS.h"
#include "ITextObjIOS.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWObject.h"
#include "Object/NCWText.h"
#include "Object/NCWClipart.h"
#include "Object/NCWFrame.h"
#include "Object/NCWGroup.h"
#include "Object/NCWImage.h"
#include "Object/NCWMontage.h"
#include "Object/NCWPict.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWCable.h"
#include "Object/NCWTable.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBackground.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "RefusalMessage.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {

using Maker = std::shared_ptr<NCWObject> (*)(const std::shared_ptr<INxObjIOS>&, const std::shared_ptr<INgxIOS>&,
                                             NCWObjectManager&);

std::shared_ptr<NCWObject> MakeText(const std::shared_ptr<INxObjIOS>& obj, const std::shared_ptr<INgxIOS>& ngx,
                                    NCWObjectManager&) {
    auto text = std::dynamic_pointer_cast<ITextObjIOS>(obj);
    if (!text) return nullptr;
    return std::make_shared<NCWText>(std::move(text), ngx);
}

std::shared_ptr<NCWObject> MakeBarcode(const std::shared_ptr<INxObjIOS>& obj, const std::shared_ptr<INgxIOS>& ngx,
                                       NCWObjectManager&) {
    auto barcode = std::dynamic_pointer_cast<IBcdObjIOS>(obj);
    if (!barcode) return nullptr;
    auto made = std::make_shared<NCWBarcode>(barcode, ngx);
    // A printer of 225 dots per inch or less draws a barcode as fitted to
    // its own rectangle at that resolution.
    if (ngx && ngx->getCurrentPrinterDpi() <= 225) barcode->MoveTo(made->posProperty().rcPos);
    return made;
}

// Whether the engine put the object on its page: it refuses some (a second
// cable label, a table without cells), which then stay with the caller.
bool OnEnginePage(INgxIOS& ngx, const INxObjIOS& object) {
    return ngx.hasCoreObject(object.getObject());
}

// The kinds whose API class takes just their wrapper and the document.
template <class Api, class Wrapper>
std::shared_ptr<NCWObject> MakeKind(const std::shared_ptr<INxObjIOS>& obj, const std::shared_ptr<INgxIOS>& ngx,
                                    NCWObjectManager&) {
    auto kind = std::dynamic_pointer_cast<Wrapper>(obj);
    if (!kind) return nullptr;
    return std::make_shared<Api>(std::move(kind), ngx);
}

std::shared_ptr<NCWObject> MakeGroup(const std::shared_ptr<INxObjIOS>& obj, const std::shared_ptr<INgxIOS>& ngx,
                                     NCWObjectManager& manager) {
    auto group = std::dynamic_pointer_cast<IGroupObjIOS>(obj);
    if (!group) return nullptr;
    return std::make_shared<NCWGroup>(std::move(group), manager.weakSelf(), ngx);
}

std::shared_ptr<NCWObject> MakeTable(const std::shared_ptr<INxObjIOS>& obj, const std::shared_ptr<INgxIOS>& ngx,
                                     NCWObjectManager& manager) {
    auto table = std::dynamic_pointer_cast<ITableObjIOS>(obj);
    if (!table) return nullptr;
    return std::make_shared<NCWTable>(std::move(table), ngx, manager.weakSelf());
}

// One row per API class, matched by the wrapper's kind; each kind adds its row.
struct FactoryRow {
    bool (INxObjIOS::*isKind)() const;
    Maker make;
    std::optional<NCWObjectType> type;
};
const FactoryRow kFactory[] = {
    {&INxObjIOS::isTextObj, MakeText, NCWObjectType::TEXT},
    {&INxObjIOS::isBcdObj, MakeBarcode, NCWObjectType::BARCODE},
    {&INxObjIOS::isSymbolObj, MakeKind<NCWSymbol, ISymbolObjIOS>, NCWObjectType::SYMBOL},
    {&INxObjIOS::isDateTimeObj, MakeKind<NCWDatetime, IDateTimeObjIOS>, NCWObjectType::DATETIME},
    {&INxObjIOS::isArrangeObj, MakeKind<NCWArrangeText, IArrangeObjIOS>, NCWObjectType::ARRANGE},
    {&INxObjIOS::isCalendarObj, MakeKind<NCWCalendar, ICalendarObjIOS>, NCWObjectType::CALENDAR},
    {&INxObjIOS::isFrameObj, MakeKind<NCWFrame, IFrameObjIOS>, NCWObjectType::FRAME},
    {&INxObjIOS::isBitmapObj, MakeKind<NCWImage, IBitmapObjIOS>, NCWObjectType::IMAGE},
    {&INxObjIOS::isPolyObj, MakeKind<NCWPoly, IPolyObjIOS>, NCWObjectType::POLY},
    {&INxObjIOS::isRectObj, MakeKind<NCWRect, IRectObjIOS>, NCWObjectType::RECT},
    {&INxObjIOS::isClipartObj, MakeKind<NCWClipart, IClipartObjIOS>, NCWObjectType::CLIPART},
    {&INxObjIOS::isMontageObj, MakeKind<NCWMontage, IMontageObjIOS>, std::nullopt},
    {&INxObjIOS::isPictObj, MakeKind<NCWPict, IPictObjIOS>, std::nullopt},
    {&INxObjIOS::isGroupObj, MakeGroup, NCWObjectType::GROUP},
    {&INxObjIOS::isTableObj, MakeTable, NCWObjectType::TABLE},
    {&INxObjIOS::isCableObj, MakeKind<NCWCable, ICableObjIOS>, std::nullopt},
};

INgxIOS::ObjectList Wrappers(const NCWObjectManager::ObjectList& objects) {
    INgxIOS::ObjectList out;
    out.reserve(objects.size());
    for (const auto& o : objects)
        if (o && o->iNxObj()) out.push_back(o->iNxObj());
    return out;
}

}  // namespace

std::optional<NCWObjectType> NCWObjectType::type(const NCWObject& object) {
    if (dynamic_cast<const NCWText*>(&object)) return NCWObjectType::TEXT;
    if (dynamic_cast<const NCWBarcode*>(&object)) return NCWObjectType::BARCODE;
    if (dynamic_cast<const NCWFrame*>(&object)) return NCWObjectType::FRAME;
    if (dynamic_cast<const NCWSymbol*>(&object)) return NCWObjectType::SYMBOL;
    if (dynamic_cast<const NCWImage*>(&object)) return NCWObjectType::IMAGE;
    if (dynamic_cast<const NCWPoly*>(&object)) return NCWObjectType::POLY;
    if (dynamic_cast<const NCWRect*>(&object)) return NCWObjectType::RECT;
    if (dynamic_cast<const NCWClipart*>(&object)) return NCWObjectType::CLIPART;
    if (dynamic_cast<const NCWGroup*>(&object)) return NCWObjectType::GROUP;
    if (dynamic_cast<const NCWDatetime*>(&object)) return NCWObjectType::DATETIME;
    if (dynamic_cast<const NCWArrangeText*>(&object)) return NCWObjectType::ARRANGE;
    if (dynamic_cast<const NCWCalendar*>(&object)) return NCWObjectType::CALENDAR;
    if (dynamic_cast<const NCWBackground*>(&object)) return NCWObjectType::BACKGROUND;
    if (dynamic_cast<const NCWTable*>(&object)) return NCWObjectType::TABLE;
    return std::nullopt;
}

std::shared_ptr<NCWObject> NCWObjectManager::createObject(const std::shared_ptr<INxObjIOS>& obj) {
    if (obj) {
        for (const FactoryRow& row : kFactory)
            if (((*obj).*row.isKind)())
                if (auto made = row.make(obj, iNgx_, *this)) return made;
    }
    return std::make_shared<NCWObject>(obj, iNgx_);
}

void NCWObjectManager::initObjects() {
    INgxIOS::ObjectList engine = iNgx_->getObjects();
    objectList_.clear();
    addedFront_.clear();
    entryCores_.clear();
    for (auto it = engine.rbegin(); it != engine.rend(); ++it) {
        objectList_.push_back(createObject(*it));
        noteEntry(*objectList_.back());
    }
}

void NCWObjectManager::noteEntry(const NCWObject& entry) { ++entryCores_[entry.coreObject()]; }

void NCWObjectManager::forgetEntry(const NCWObject& entry) {
    auto it = entryCores_.find(entry.coreObject());
    if (it != entryCores_.end() && --it->second == 0) entryCores_.erase(it);
}

std::shared_ptr<NCWObject> NCWObjectManager::newObject(NCWObjectType type) {
    if (type == NCWObjectType::BACKGROUND) {
        ReportRefusal("Background-Object cannot be created. Please use property \"background\".");
        return nullptr;
    }
    std::shared_ptr<INxObjIOS> made;
    if (type == NCWObjectType::TEXT) {
        DRect rect = iNgx_->getInitialObjectPosition(type.coreObjectType());
        made = iNgx_->createObject(type.coreObjectType(), rect);
    } else if (type == NCWObjectType::POLY) {
        return createPoly();
    } else if (type == NCWObjectType::TABLE) {
        return createTable();
    } else {
        made = iNgx_->createObject(type.coreObjectType());
    }
    if (!made) return nullptr;
    // A new barcode keeps the size it was made with, whatever the printer.
    if (auto barcode = std::dynamic_pointer_cast<IBcdObjIOS>(made)) return std::make_shared<NCWBarcode>(barcode, iNgx_);
    // A new stamp starts unmoved.
    if (auto stamp = std::dynamic_pointer_cast<IDateTimeObjIOS>(made)) {
        DateTimePropertyIOS p;
        stamp->getProperty(p);
        p.nForwardPeriod = 0;
        stamp->setProperty(p);
    }
    return createObject(made);
}

std::shared_ptr<NCWBackground> NCWObjectManager::background() {
    auto wrapper = std::dynamic_pointer_cast<IBkgrObjIOS>(iNgx_ ? iNgx_->getBackgroundObj() : nullptr);
    if (!wrapper) return nullptr;
    return std::make_shared<NCWBackground>(std::move(wrapper), iNgx_);
}

std::shared_ptr<NCWObject> NCWObjectManager::createPoly() {
    std::shared_ptr<INxObjIOS> made = iNgx_->createObject(NCWObjectType(NCWObjectType::POLY).coreObjectType());
    auto poly = std::dynamic_pointer_cast<IPolyObjIOS>(made);
    if (!poly) return nullptr;
    poly->setShape(NCWPolyStyle(NCWPolyStyle::Line).rawValue());
    return createObject(made);
}

std::shared_ptr<NCWObject> NCWObjectManager::createTable() {
    std::shared_ptr<INxObjIOS> made = iNgx_->createObject(NCWObjectType(NCWObjectType::TABLE).coreObjectType());
    auto table = std::dynamic_pointer_cast<NCWTable>(createObject(made));
    if (!table) return nullptr;
    table->setRowNumber(2);
    table->setColumnNumber(2);
    return table;
}

NCWObjectManager::ObjectList NCWObjectManager::allObjectList() const {
    settle();
    ObjectList all = objectList_;
    for (const auto& entry : objectList_)
        if (auto* group = dynamic_cast<NCWGroup*>(entry.get())) {
            ObjectList members = group->objects();
            all.insert(all.end(), members.begin(), members.end());
        }
    for (const auto& entry : objectList_)
        if (auto* table = dynamic_cast<NCWTable*>(entry.get()))
            for (const auto& cell : table->allCells())
                if (auto held = cell->object()) all.push_back(std::move(held));
    return all;
}

void NCWObjectManager::settle() const {
    if (addedFront_.empty()) return;
    ObjectList all;
    all.reserve(addedFront_.size() + objectList_.size());
    std::move(addedFront_.rbegin(), addedFront_.rend(), std::back_inserter(all));
    std::move(objectList_.begin(), objectList_.end(), std::back_inserter(all));
    objectList_.swap(all);
    addedFront_.clear();
}

void NCWObjectManager::removeEntry(const NCWObject& object) {
    settle();
    auto it = std::find_if(objectList_.begin(), objectList_.end(),
                           [&](const std::shared_ptr<NCWObject>& e) { return *e == object; });
    if (it == objectList_.end()) return;
    forgetEntry(**it);
    objectList_.erase(it);
}

void NCWObjectManager::appendEntry(std::shared_ptr<NCWObject> object) {
    if (!object) return;
    noteEntry(*object);
    objectList_.push_back(std::move(object));
}

std::shared_ptr<NCWObject> NCWObjectManager::cloneObject(const NCWObject& object) {
    if (!object.iNxObj()) return nullptr;
    if (object.iNxObj()->isBackgroundObj()) {
        ReportRefusal("background object cannot be cloned");
        return nullptr;
    }
    std::shared_ptr<INxObjIOS> copy = object.iNxObj()->clone();
    if (!copy) return nullptr;
    std::shared_ptr<NCWObject> made = createObject(copy);
    add(made, NCWAddMode::New);
    return made;
}

bool NCWObjectManager::isEntry(const NCWObject& object) const {
    // Entries compare by the engine object they wrap.
    return isCoreEntry(object.coreObject());
}

void NCWObjectManager::add(const std::shared_ptr<NCWObject>& object, NCWAddMode mode) {
    if (!object || !object->iNxObj()) return;
    if (isEntry(*object)) {
        ReportRefusal("This object cannot be added because it already exists");
        return;
    }
    INxObjIOS& wrapper = *object->iNxObj();
    if ((mode == NCWAddMode::New && wrapper.isGroupObj()) || wrapper.isBackgroundObj()) {
        ReportRefusal("Group and background object and cannot be added");
        return;
    }
    // Only a new object can be placed: one that a page, a group or a cell of
    // this label or another holds already would be listed twice and freed
    // twice. It is refused as an object that exists already.
    if (!wrapper.ownsUnplaced()) {
        ReportRefusal("This object cannot be added because it already exists");
        return;
    }
    // Only a frame placed as new changes objects other than itself: it fits
    // the objects inside it, which then read their properties again.
    bool othersChanged = false;
    if (mode == NCWAddMode::Copy) {
        iNgx_->add(wrapper, false, false, nullptr);
        if (!OnEnginePage(*iNgx_, wrapper)) return;
        objectList_.push_back(object);
        noteEntry(*object);
        if (layoutMediator_ && !placingCopiesTogether_) layoutMediator_->putCopyingPosition(*object);
    } else {
        if (wrapper.isFrameObj()) {
            // A new frame goes behind everything already on the page.
            INgxIOS::ObjectList engine = iNgx_->getObjects();
            iNgx_->add(wrapper, true, false, engine.empty() ? nullptr : engine.front().get());
            othersChanged = true;
        } else {
            // A new text takes its first frame and font from the label it lands on.
            if (auto* text = dynamic_cast<NCWText*>(object.get()); text && text->iTextObj())
                text->iTextObj()->setInitOption(1);
            iNgx_->add(wrapper, true, false, nullptr);
        }
        if (!OnEnginePage(*iNgx_, wrapper)) return;
        object->updateProperties();
        // A new line runs corner to corner of its rectangle from the start.
        if (auto* poly = dynamic_cast<NCWPoly*>(object.get()); poly && poly->iPolyObj() &&
                                                                 poly->iPolyObj()->getShape() == 2)
            poly->initialize();
        objectList_.push_back(object);
        noteEntry(*object);
    }
    placeLastEntry();
    if (othersChanged) {
        settle();
        for (const auto& entry : objectList_) entry->updateProperties();
    } else {
        object->updateProperties();
    }
}

void NCWObjectManager::placeLastEntry() {
    // The list was in the engine's order before the add; an object that went
    // to the front of the page, as all but new frames do, goes to the front
    // of the list without sorting the others again.
    constexpr size_t kLookBehind = 8;
    const std::vector<const ngxcore::INxObj*> front = iNgx_->getFrontCoreObjects(kLookBehind);
    const bool inOrder = [&] {
        if (front.empty() || front.front() != objectList_.back()->coreObject()) return false;
        if (objectList_.size() + addedFront_.size() < 2) return true;
        // The entry that was front-most must be the next listed object
        // behind it.
        const auto& wasFront = addedFront_.empty() ? objectList_.front() : addedFront_.back();
        const ngxcore::INxObj* previous = wasFront->coreObject();
        for (size_t i = 1; i < front.size(); ++i) {
            if (front[i] == previous) return true;
            if (isCoreEntry(front[i])) return false;
        }
        return false;
    }();
    if (!inOrder) {
        reorderObjects();
        return;
    }
    addedFront_.push_back(std::move(objectList_.back()));
    objectList_.pop_back();
}

bool NCWObjectManager::isCoreEntry(const ngxcore::INxObj* core) const { return entryCores_.count(core) != 0; }

void NCWObjectManager::deleteObject(const NCWObject& ngxObject) {
    if (!ngxObject.iNxObj()) return;
    // Held here: the object given may be the list's own entry, and the entry
    // is found by its engine object, of which every wrapper lets go once the
    // document frees it.
    const std::shared_ptr<INxObjIOS> bridge = ngxObject.iNxObj();
    ngxcore::INxObj* core = bridge->getObject();
    // The engine frees whatever it is handed. Only an object of the page is
    // its own to free: a group's member or a cell's object is still held
    // there, and an object already deleted is gone.
    if (!core || !iNgx_->hasCoreObject(core)) return;
    settle();
    auto it = std::find_if(objectList_.begin(), objectList_.end(),
                           [&](const std::shared_ptr<NCWObject>& e) { return e->coreObject() == core; });
    if (it != objectList_.end()) {
        forgetEntry(**it);
        objectList_.erase(it);
    }
    iNgx_->remove(*bridge);
}

bool NCWObjectManager::canMoveZOrder(NCWLayoutZOrder order, const ObjectList& objects) {
    return iNgx_->canMoveZOrder(order.rawValue(), Wrappers(objects));
}

void NCWObjectManager::moveZOrder(NCWLayoutZOrder order, const ObjectList& objects) {
    if (!canMoveZOrder(order, objects)) return;
    iNgx_->moveZOrder(order.rawValue(), Wrappers(objects));
    for (const auto& o : objects) o->updateProperties();
    reorderObjects();
}

void NCWObjectManager::reorderObjects() {
    std::unordered_map<const ngxcore::INxObj*, size_t> at;
    const std::vector<const ngxcore::INxObj*> engine = iNgx_->getCoreObjects();
    for (size_t i = 0; i < engine.size(); ++i) at.emplace(engine[i], i);
    settle();
    auto position = [&](const std::shared_ptr<NCWObject>& o) {
        auto it = at.find(o->coreObject());
        return it == at.end() ? size_t{0} : it->second;
    };
    // Stable, so entries the engine does not list keep their relative order.
    std::stable_sort(objectList_.begin(), objectList_.end(),
                     [&](const auto& a, const auto& b) { return position(a) > position(b); });
}

std::optional<DRect> NCWObjectManager::getObjectsRect() {
    settle();
    if (objectList_.empty()) return std::nullopt;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& o : objectList_) {
        if (!o->iNxObj()) continue;
        DRect r = o->iNxObj()->getPosition();
        left = std::min(left, r.origin.x);
        top = std::min(top, r.origin.y);
        right = std::max(right, r.origin.x + r.size.width);
        bottom = std::max(bottom, r.origin.y + r.size.height);
    }
    return DRect(left, top, right - left, bottom - top);
}

NCWObjectManager::ObjectList NCWObjectManager::getObjectListAt(const DPoint& point, INxCanvasIOS& canvas) {
    const DPoint logical = canvas.DPtoLPPoint(point);
    const DSize handle = iNgx_->getHandleSize();
    settle();
    ObjectList out;
    for (const auto& o : objectList_)
        if (o->hitTest(logical, canvas, handle, 0) == 1) out.push_back(o);
    return out;
}

NCWObjectManager::ObjectList NCWObjectManager::getObjectListIn(const DRect& rect, INxCanvasIOS& canvas) {
    const DRect r = canvas.DPtoLP(rect);
    auto intersects = [](const DRect& a, const DRect& b) {
        if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) return false;
        return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
               a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
    };
    settle();
    ObjectList out;
    for (const auto& o : objectList_) {
        o->updatePosition();
        if (intersects(o->posProperty().rcPos, r)) out.push_back(o);
    }
    return out;
}

DRect NCWObjectManager::getSelectedObjRect(NCWObject& obj, INxCanvasIOS& canvas) {
    obj.updatePosition();
    return canvas.LPtoDP(obj.posProperty().rcPos);
}

void NCWObjectManager::move(NCWObject& ngxObject, const DPoint& point, INxCanvasIOS& canvas) {
    const DPoint logical = canvas.DPtoLPPoint(point);
    const DPoint origin = ngxObject.posProperty().rcPos.origin;
    ngxObject.moveByDistance({logical.x - origin.x, logical.y - origin.y});
    iNgx_->setModifiedFlag();
}

void NCWObjectManager::moveDis(NCWObject& ngxObject, const DPoint& distance, INxCanvasIOS& canvas) {
    const DPoint origin = ngxObject.posProperty().rcPos.origin;
    const DPoint device = canvas.LPtoDPPoint(origin);
    const DPoint logical = canvas.DPtoLPPoint({device.x + distance.x, device.y + distance.y});
    ngxObject.moveByDistance({logical.x - origin.x, logical.y - origin.y});
    iNgx_->setModifiedFlag();
}

void NCWObjectManager::moveHandleTo(NCWObject& ngxObject, INxCanvasIOS& canvas, int64_t handle, const DPoint& point) {
    iNgx_->setModifiedFlag();
    if (ngxObject.iNxObj()) ngxObject.iNxObj()->moveHandleTo(canvas, handle, canvas.DPtoLPPoint(point));
    ngxObject.updateProperties();
}
