#pragma once
// The API objects of a document's current page, front-most first, and the one
// place where an engine object wrapper becomes an API object.
#include "DGeometry.h"
#include "INgxIOS.h"
#include "NCWAddMode.h"
#include "NCWLayoutMediator.h"
#include "NCWLayoutZOrder.h"
#include "NCWObjectType.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class NCWObject;
class NCWBackground;

class NCWObjectManager {
public:
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;

    explicit NCWObjectManager(std::shared_ptr<INgxIOS> iNgx) : iNgx_(std::move(iNgx)) {}
    void setLayoutMediator(NCWLayoutMediator* mediator) { layoutMediator_ = mediator; }

    const ObjectList& objectList() const {
        settle();
        return objectList_;
    }
    // The list followed by the objects that groups and table cells hold; kinds
    // holding others add theirs here.
    ObjectList allObjectList() const;

    void initObjects();
    std::shared_ptr<NCWObject> createObject(const std::shared_ptr<INxObjIOS>& obj);
    std::shared_ptr<NCWObject> newObject(NCWObjectType type);
    std::shared_ptr<NCWObject> cloneObject(const NCWObject& object);
    // A new API object over the page's one background on every read; reading
    // it leaves the document unmodified.
    std::shared_ptr<NCWBackground> background();

    void add(const std::shared_ptr<NCWObject>& object, NCWAddMode mode = NCWAddMode::New);
    void deleteObject(const NCWObject& ngxObject);
    bool canMoveZOrder(NCWLayoutZOrder order, const ObjectList& objects);
    void moveZOrder(NCWLayoutZOrder order, const ObjectList& objects);

    // Queries in device units of the canvas; they leave the modified flag alone.
    ObjectList getObjectListAt(const DPoint& point, INxCanvasIOS& canvas);
    ObjectList getObjectListIn(const DRect& rect, INxCanvasIOS& canvas);
    DRect getSelectedObjRect(NCWObject& obj, INxCanvasIOS& canvas);
    // The object's top-left corner goes to the point.
    void move(NCWObject& ngxObject, const DPoint& point, INxCanvasIOS& canvas);
    void moveDis(NCWObject& ngxObject, const DPoint& distance, INxCanvasIOS& canvas);
    void moveHandleTo(NCWObject& ngxObject, INxCanvasIOS& canvas, int64_t handle, const DPoint& point);

    std::optional<DRect> getObjectsRect();

    // Clipboard text: the objects as label XML, and new objects read from it,
    // put on the page as pasted copies when addLabel is set.
    std::string exportObjects(const ObjectList& objects);
    ObjectList importObjects(const std::string& string, bool addLabel);
    void moveHandleToDis(NCWObject& ngxObject, class NCWCanvas& canvas, int64_t handle, const DPoint& distance);
    bool hasNumberingObject() const;

    // For the kinds that hold others (groups): the manager as they may refer
    // to it without keeping it alive, and the entries that leave and join the
    // list, which then follows the engine's order again.
    std::weak_ptr<NCWObjectManager> weakSelf() const { return std::shared_ptr<NCWObjectManager>(alive_, self()); }
    void removeEntry(const NCWObject& object);
    void appendEntry(std::shared_ptr<NCWObject> object);
    void followEngineOrder() { reorderObjects(); }

private:
    // A new straight line: a polygon of the line shape.
    std::shared_ptr<NCWObject> createPoly();
    // A new table of 2 rows and 2 columns.
    std::shared_ptr<NCWObject> createTable();
    NCWObjectManager* self() const { return const_cast<NCWObjectManager*>(this); }
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);

    void reorderObjects();
    // Puts the entry just appended where the engine's order wants it.
    void placeLastEntry();
    bool isEntry(const NCWObject& object) const;
    bool isCoreEntry(const ngxcore::INxObj* core) const;
    // objectList_ changes only through these two beside sorting, so that
    // entryCores_ counts the entries wrapping each engine object.
    void noteEntry(const NCWObject& entry);
    void forgetEntry(const NCWObject& entry);

    // The list is addedFront_ back to front followed by objectList_: an add
    // that lands in front of everything costs nothing per entry listed, and
    // settle() joins the two before the list is read.
    void settle() const;

    std::shared_ptr<INgxIOS> iNgx_;
    NCWLayoutMediator* layoutMediator_ = nullptr;
    // Set while an import adds its copies, which it then places together.
    bool placingCopiesTogether_ = false;
    mutable ObjectList objectList_;
    mutable ObjectList addedFront_;
    std::unordered_map<const ngxcore::INxObj*, size_t> entryCores_;
};
