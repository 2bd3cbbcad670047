#pragma once
// Links a document's objects to address-book attributes and fills them from
// one contact the caller hands in. The link lives in the engine document as
// an address-book database link with one field per linked text.
#include "Contacts/VCardContact.h"
#include "INgxIOS.h"
#include "NCWContactType.h"

#include <functional>
#include <memory>
#include <vector>

class NCWDatabaseManager;
class NCWObject;
class NCWObjectManager;

class NCWContactManager {
public:
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;
    static constexpr const char* ContactImageName = "#Photo";

    // What the image and group kinds do for this class, installed from their
    // own area: put a contact's picture into an image (answering whether it
    // changed) and refit a group around its members.
    struct KindHooks {
        std::function<bool(NCWObject& image, const VCardContact& contact)> fillImage;
        std::function<void(NCWObject& group)> refitGroup;
    };
    static KindHooks& kindHooks();

    NCWContactManager(std::shared_ptr<INgxIOS> iNgx, NCWObjectManager& objectManager,
                      NCWDatabaseManager& databaseManager)
        : iNgx_(std::move(iNgx)), objectManager_(objectManager), databaseManager_(databaseManager) {}

    bool hasOldVersionAddressData() const { return hasOldVersionAddressData_; }

    void link(NCWObject& object, const VCardContact& contact, NCWContactType type);
    void updateDatabaseInfo();
    // Clears an address-book link of the older editor (merge fields without
    // a field list) and raises the flag the application reports.
    void deleteOldNXEAddressInfo();
    void unlink(NCWObject& object);
    void unlinkAllObjects();
    // Whether any linked object changed.
    bool replaceContactData(const VCardContact& contactData);

    bool hasContactObjects();
    ObjectList contactObjects();
    int64_t contactObjectsCount();
    bool isContactObject(const NCWObject& object);
    bool hasContactObject(NCWContactType of);
    ObjectList contactObjects(NCWContactType of);

    static bool isText(const NCWObject& object);
    static bool isImage(const NCWObject& object);
    static bool isGroup(const NCWObject& object);

private:
    bool addressBookMode() { return iNgx_->getDatabaseType() == 2; }
    bool isContactText(const NCWObject& object);
    bool isContactImage(const NCWObject& object);
    bool updateTextContents(NCWObject& textObj, const VCardContact& contactData);
    bool updateImageContents(NCWObject& imageObj, const VCardContact& contactData);

    std::shared_ptr<INgxIOS> iNgx_;
    NCWObjectManager& objectManager_;
    NCWDatabaseManager& databaseManager_;
    bool hasOldVersionAddressData_ = false;
};
