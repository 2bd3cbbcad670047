#include "NCWDatabaseManager.h"

#include "CanonicalText.h"
#include "NCWObjectManager.h"
#include "Object/NCWObject.h"
#include "RefusalMessage.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

// The last path component, trailing slashes ignored; the whole path when it
// holds no slash.
std::string LastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
    return std::string(path.substr(slash + 1));
}

}  // namespace

bool NCWDatabaseManager::hasField(const FieldList& fields, const std::string& fieldName, bool joinedField) {
    return std::any_of(fields.begin(), fields.end(), [&](const std::shared_ptr<DBFieldIOS>& f) {
        return f && f->joinedField == joinedField && CanonicallyEqual(f->fieldName, fieldName);
    });
}

void NCWDatabaseManager::relink(NCWObject& object, const std::string& mergeField) {
    DBMergePropertyIOS record = object.databaseProperty();
    record.mergeField = mergeField;
    object.setDatabaseProperty(record);
    object.updateProperties();
}

bool NCWDatabaseManager::hasDatabase() {
    if (iNgx_->getDatabaseType() == 2) return false;
    const std::string file = iNgx_->getDatabaseFileName();
    if (file.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::u8path(file), ec)) return false;
    return iNgx_->getDatabaseType() == 0;
}

void NCWDatabaseManager::connect(const std::string& path, CoreDatabaseType type) {
    iNgx_->setDatabaseFileName(path);
    iNgx_->setDatabaseTableName(LastPathComponent(path));
    iNgx_->setDatabaseType(type);
}

std::string NCWDatabaseManager::tableName() { return iNgx_->getDatabaseTableName(); }

std::string NCWDatabaseManager::filePath() {
    return iNgx_->getDatabaseType() == 2 ? std::string() : iNgx_->getDatabaseFileName();
}

int64_t NCWDatabaseManager::currentRecord() { return iNgx_->getDatabaseRecordNum(); }
void NCWDatabaseManager::setCurrentRecord(int64_t record) { iNgx_->setDatabaseRecordNum(record); }
bool NCWDatabaseManager::containsFieldName() { return iNgx_->getDatabaseContainsFieldName(); }
void NCWDatabaseManager::setContainsFieldName(bool on) { iNgx_->setDatabaseContainsFieldName(on); }
std::vector<int64_t> NCWDatabaseManager::cellWidthList() { return iNgx_->getDatabaseCellWidth(); }
void NCWDatabaseManager::setCellWidthList(const std::vector<int64_t>& widths) { iNgx_->setDatabaseCellWidth(widths); }

NCWDatabaseManager::FieldList NCWDatabaseManager::fieldList() { return iNgx_->getDatabaseFieldList(); }

void NCWDatabaseManager::setFieldList(const FieldList& fields) {
    iNgx_->setDatabaseFieldList(fields);
    updateConnectedFieldList();
    updateObjectsMergeField();
}

void NCWDatabaseManager::setConnectedfieldList(const StyleList& styles) {
    const FieldList fields = fieldList();
    for (const auto& s : styles) {
        if (!s || !hasField(fields, s->fieldName, s->joinedField)) {
            ReportRefusal("Connected Field cannot be update because of invalid data.");
            return;
        }
    }
    iNgx_->setDatabaseMergeFieldStyleList(styles);
}

std::optional<DBMergeFieldStyleIOS> NCWDatabaseManager::getConnectedDatabaseField(const DBFieldIOS& field) {
    for (const auto& s : iNgx_->getDatabaseMergeFieldStyleList())
        if (s && s->joinedField == field.joinedField && CanonicallyEqual(s->fieldName, field.fieldName)) return *s;
    return std::nullopt;
}

void NCWDatabaseManager::updateConnectedFieldList() {
    const ObjectList objects = objectManager_.allObjectList();
    StyleList kept;
    for (const auto& s : iNgx_->getDatabaseMergeFieldStyleList()) {
        if (!s || !hasField(fieldList(), s->fieldName, s->joinedField)) continue;
        const bool named = std::any_of(objects.begin(), objects.end(), [&](const std::shared_ptr<NCWObject>& o) {
            return CanonicallyEqual(o->mergeField(), s->name);
        });
        if (named) kept.push_back(s);
    }
    setConnectedfieldList(kept);
}

bool NCWDatabaseManager::namesStoredStyle(const FieldList& fields, const std::string& name) {
    for (const auto& s : iNgx_->getDatabaseMergeFieldStyleList())
        if (s && CanonicallyEqual(s->name, name)) return hasField(fields, s->fieldName, s->joinedField);
    return false;
}

void NCWDatabaseManager::updateObjectsMergeField() {
    for (const auto& o : objectManager_.allObjectList()) {
        if (o->mergeField().empty()) continue;
        const FieldList fields = fieldList();
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const std::shared_ptr<DBFieldIOS>& f) {
            return f && CanonicallyEqual(f->fieldName, o->mergeField());
        });
        if (!known && !namesStoredStyle(fields, o->mergeField())) relink(*o, "");
    }
}

void NCWDatabaseManager::link(NCWObject& object, const DBFieldIOS& field) {
    if (const auto style = getConnectedDatabaseField(field)) {
        // The style's own name: a joined field's style named after a column
        // of the same name carries a "_" more than the field.
        relink(object, style->name);
    } else {
        if (!hasField(fieldList(), field.fieldName, field.joinedField)) {
            ReportRefusal(("Object cannot be linked because of unknown field [" + field.fieldName + "] .").c_str());
            return;
        }
        auto taken = [this](const std::string& name) {
            const StyleList styles = iNgx_->getDatabaseMergeFieldStyleList();
            return std::any_of(styles.begin(), styles.end(),
                               [&](const auto& s) { return s && CanonicallyEqual(s->name, name); });
        };
        std::string name = field.fieldName;
        while (name.empty() || taken(name)) name += "_";
        StyleList styles = iNgx_->getDatabaseMergeFieldStyleList();
        styles.push_back(std::make_shared<DBMergeFieldStyleIOS>(
            DBMergeFieldStyleIOS{name, field.fieldName, field.joinedField}));
        setConnectedfieldList(styles);
        relink(object, name);
    }
    updateConnectedFieldList();
}

void NCWDatabaseManager::link(NCWObject& object, const std::string& fieldName) {
    for (const auto& f : fieldList()) {
        if (f && CanonicallyEqual(f->fieldName, fieldName)) {
            link(object, *f);
            return;
        }
    }
    ReportRefusal(("Object cannot be linked because of unknown field [" + fieldName + "] .").c_str());
}

void NCWDatabaseManager::unlink(NCWObject& object) {
    const std::string was = object.mergeField();
    relink(object, "");
    if (was.empty()) return;
    StyleList styles = iNgx_->getDatabaseMergeFieldStyleList();
    std::erase_if(styles, [&](const auto& s) { return !s || CanonicallyEqual(s->name, was); });
    setConnectedfieldList(styles);
}

void NCWDatabaseManager::initDatabase() {
    if (iNgx_->getDatabaseType() != 0 || iNgx_->getDatabaseFileName().empty() || !fieldList().empty()) return;
    std::vector<std::pair<std::shared_ptr<NCWObject>, DBFieldIOS>> pairs;
    for (const auto& o : objectManager_.allObjectList()) {
        for (const auto& s : iNgx_->getDatabaseMergeFieldStyleList()) {
            if (s && CanonicallyEqual(s->fieldName, o->mergeField())) {
                pairs.emplace_back(o, DBFieldIOS{s->fieldName, s->joinedField, false});
                break;
            }
        }
    }
    FieldList fields;
    for (const auto& [object, field] : pairs) fields.push_back(std::make_shared<DBFieldIOS>(field));
    iNgx_->setDatabaseFieldList(fields);
    updateConnectedFieldList();
    updateObjectsMergeField();
    for (const auto& [object, field] : pairs) link(*object, field);
}

void NCWDatabaseManager::disConnect() {
    iNgx_->setDatabaseTableName("");
    iNgx_->setDatabaseFileName("");
    setConnectedfieldList({});
    iNgx_->setDatabaseFieldList({});
    updateConnectedFieldList();
    updateObjectsMergeField();
    iNgx_->setDatabaseRecordNum(1);
    iNgx_->setDatabaseContainsFieldName(false);
    for (const auto& o : objectManager_.allObjectList()) relink(*o, "");
}

int64_t NCWDatabaseManager::databaseLinkedObjectCount() {
    if (!hasDatabase()) return 0;
    const ObjectList objects = objectManager_.allObjectList();
    return std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->mergeField().empty(); });
}

bool NCWDatabaseManager::hasDatabaseLinkedObject() {
    return hasDatabase() && databaseLinkedObjectCount() > 0 && iNgx_->getDatabaseType() == 0;
}

NCWDatabaseManager::ObjectList NCWDatabaseManager::getDatabaseLinkedObjects(const std::string& fieldName) {
    ObjectList out;
    for (const auto& o : objectManager_.allObjectList())
        if (CanonicallyEqual(o->mergeField(), fieldName)) out.push_back(o);
    return out;
}
