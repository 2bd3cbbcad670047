/*
 * Ties label objects to address-book fields and fills them from a contact. Linking marks an object
 * with an attribute id, fills it, and then rebuilds the engine's field list from the objects that
 * carry such marks. The searches find nothing outside address-book mode. Texts are filled here,
 * while filling images and refitting groups go through hooks.
 */
#include "NCWContactManager.h"

#include "NCWDatabaseManager.h"
#include "NCWObjectManager.h"
#include "CharacterClusters.h"
#include "Object/NCWText.h"

#include <unicode/unistr.h>

namespace {

// The characters a text can hold of a value, as the database merge keeps
// them: a text refuses a longer value whole, and would go on showing the
// contact before.
std::string LeadingCharacters(const std::string& value, int64_t count) {
    // The cluster lengths are added up as UTF-16 units, so the cut never splits a cluster: lengths
    // 1, 2, 1 with a count of 2 keep 3 units.
    const std::vector<int64_t> clusters = CharacterClusterLengths(value);
    if (static_cast<int64_t>(clusters.size()) <= count) return value;
    int32_t units = 0;
    for (int64_t i = 0; i < count; ++i) units += static_cast<int32_t>(clusters[static_cast<size_t>(i)]);
    std::string out;
    icu::UnicodeString::fromUTF8(value).tempSubString(0, units).toUTF8String(out);
    return out;
}

}  // namespace

// One set of hooks serves every manager, created on the first call. While a hook is empty, images
// are reported unchanged and groups are not refitted.
NCWContactManager::KindHooks& NCWContactManager::kindHooks() {
    static KindHooks hooks;
    return hooks;
}

// The cast also accepts classes derived from NCWText, while images and groups must match their
// class name exactly.
bool NCWContactManager::isText(const NCWObject& object) { return dynamic_cast<const NCWText*>(&object) != nullptr; }
bool NCWContactManager::isImage(const NCWObject& object) { return object.className() == "TVNGXWrapperMac.NCWImage"; }
bool NCWContactManager::isGroup(const NCWObject& object) { return object.className() == "TVNGXWrapperMac.NCWGroup"; }

bool NCWContactManager::isContactText(const NCWObject& object) {
    return addressBookMode() && isText(object) && NCWContactType::isContactAttributeId(object.attributeId());
}

// An image is recognised by its object name, not by its attribute id as a text is.
bool NCWContactManager::isContactImage(const NCWObject& object) {
    return addressBookMode() && isImage(object) && object.extraProperty().objectName == ContactImageName;
}

bool NCWContactManager::updateTextContents(NCWObject& textObj, const VCardContact& contactData) {
    const auto type = NCWContactType::initId(textObj.attributeId());
    auto* text = dynamic_cast<NCWText*>(&textObj);
    if (!type || !text) return false;
    // The stored text is compared before and after, so the result tells whether the text really
    // changed, not merely that it was set.
    const std::string before = text->storedText();
    text->setText(LeadingCharacters(type->getContactString(contactData), NCWText::MAX_TEXT_LENGTH));
    return text->storedText() != before;
}

bool NCWContactManager::updateImageContents(NCWObject& imageObj, const VCardContact& contactData) {
    const auto& fill = kindHooks().fillImage;
    return fill ? fill(imageObj, contactData) : false;
}

void NCWContactManager::link(NCWObject& object, const VCardContact& contact, NCWContactType type) {
    if (isText(object)) {
        // The id must be set before the fill, because updateTextContents reads the contact type
        // back from the object.
        object.setAttributeId(type.getCoreAttributeId());
        updateTextContents(object, contact);
    } else if (isImage(object)) {
        object.setAttributeId(type.getCoreAttributeId());
        ExtraPropertyIOS extra = object.extraProperty();
        extra.objectName = ContactImageName;
        object.setExtraProperty(extra);
        updateImageContents(object, contact);
    }
    updateDatabaseInfo();
}

void NCWContactManager::updateDatabaseInfo() {
    databaseManager_.connect("address", 2);
    // The list is emptied and built again from the objects, so fields of objects no longer linked
    // drop out.
    iNgx_->setDatabaseFieldList({});
    databaseManager_.updateConnectedFieldList();
    databaseManager_.updateObjectsMergeField();
    for (const auto& o : contactObjects()) {
        const auto type = NCWContactType::initId(o->attributeId());
        if (!type) continue;
        // Each linked object adds its own field, so two texts showing the same attribute give two
        // entries with the same databaseID. The field joins the engine's list before the object is
        // linked to it.
        auto field = std::make_shared<DBFieldIOS>(DBFieldIOS{type->data().databaseID, false, false});
        auto fields = iNgx_->getDatabaseFieldList();
        fields.push_back(field);
        iNgx_->setDatabaseFieldList(fields);
        databaseManager_.updateConnectedFieldList();
        databaseManager_.updateObjectsMergeField();
        databaseManager_.link(*o, *field);
    }
}

void NCWContactManager::deleteOldNXEAddressInfo() {
    if (!addressBookMode()) return;
    // An empty field list beside an object that still names a merge field marks old data; the
    // first such object is enough to set the flag and disconnect.
    if (!iNgx_->getDatabaseFieldList().empty()) return;
    for (const auto& o : objectManager_.allObjectList()) {
        if (o->databaseProperty().mergeField.empty()) continue;
        hasOldVersionAddressData_ = true;
        databaseManager_.disConnect();
        return;
    }
}

void NCWContactManager::unlink(NCWObject& object) {
    object.setAttributeId(0);
    databaseManager_.unlink(object);
    // The object name is what isContactImage looks for. If it stayed, the rebuild below would
    // still count the image as a contact object.
    if (isImage(object) && object.extraProperty().objectName == ContactImageName) {
        ExtraPropertyIOS extra = object.extraProperty();
        extra.objectName.clear();
        object.setExtraProperty(extra);
    }
    updateDatabaseInfo();
}

void NCWContactManager::unlinkAllObjects() {
    for (const auto& o : objectManager_.allObjectList()) unlink(*o);
    // Each unlink has already rebuilt the list; this call matters when there are no objects and
    // the loop does nothing.
    updateDatabaseInfo();
}

bool NCWContactManager::replaceContactData(const VCardContact& contactData) {
    if (!addressBookMode()) return false;
    ObjectList texts, images;
    for (const auto& o : objectManager_.allObjectList()) {
        if (isContactText(*o)) texts.push_back(o);
        else if (isContactImage(*o)) images.push_back(o);
    }
    bool changed = false;
    // The update stands left of || so that it runs for each object; the other way round, the first
    // change would stop all later updates.
    for (const auto& t : texts) changed = updateTextContents(*t, contactData) || changed;
    for (const auto& i : images) changed = updateImageContents(*i, contactData) || changed;
    // Groups come last, once their members hold the new contents. They are refitted even when
    // nothing changed, and do not affect the result.
    if (const auto& refit = kindHooks().refitGroup)
        for (const auto& o : objectManager_.objectList())
            if (isGroup(*o)) refit(*o);
    return changed;
}

NCWContactManager::ObjectList NCWContactManager::contactObjects() {
    ObjectList texts, images;
    if (!addressBookMode()) return texts;
    for (const auto& o : objectManager_.allObjectList()) {
        if (isContactText(*o)) texts.push_back(o);
        else if (isContactImage(*o)) images.push_back(o);
    }
    // Texts come before images, whatever their order in the document; updateDatabaseInfo adds its
    // fields in this order.
    texts.insert(texts.end(), images.begin(), images.end());
    return texts;
}

int64_t NCWContactManager::contactObjectsCount() {
    return addressBookMode() ? static_cast<int64_t>(contactObjects().size()) : 0;
}

bool NCWContactManager::hasContactObjects() { return addressBookMode() && !contactObjects().empty(); }

bool NCWContactManager::isContactObject(const NCWObject& object) {
    return addressBookMode() && (isContactText(object) || isContactImage(object));
}

NCWContactManager::ObjectList NCWContactManager::contactObjects(NCWContactType of) {
    ObjectList out;
    if (!addressBookMode()) return out;
    for (const auto& o : objectManager_.allObjectList()) {
        // Image goes by the object name. Other types compare the attribute id alone, without
        // checking that the object is a text.
        if (of == NCWContactType::Image ? isContactImage(*o) : o->attributeId() == of.getCoreAttributeId())
            out.push_back(o);
    }
    return out;
}

bool NCWContactManager::hasContactObject(NCWContactType of) {
    return addressBookMode() && !contactObjects(of).empty();
}
