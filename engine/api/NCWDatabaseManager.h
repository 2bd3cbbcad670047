#pragma once
// A document's link to a database file or to the address book: the link
// settings, the field list, the merge field styles and which objects show
// which field. Nothing is kept here; every value is the engine document's.
#include "CoreDatabaseType.h"
#include "DBFieldIOS.h"
#include "DBMergeFieldStyleIOS.h"
#include "INgxIOS.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NCWObject;
class NCWObjectManager;

class NCWDatabaseManager {
public:
    using FieldList = std::vector<std::shared_ptr<DBFieldIOS>>;
    using StyleList = std::vector<std::shared_ptr<DBMergeFieldStyleIOS>>;
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;

    NCWDatabaseManager(std::shared_ptr<INgxIOS> iNgx, NCWObjectManager& objectManager)
        : iNgx_(std::move(iNgx)), objectManager_(objectManager) {}

    // Rebuilds the field list a file link lacks from the stored styles; run
    // once after a label file is opened.
    void initDatabase();
    // A linked database file that exists; the address book never is one.
    bool hasDatabase();
    // Type 0 is a database file, 2 the address book.
    void connect(const std::string& path, CoreDatabaseType type = 0);
    void disConnect();

    std::string tableName();
    std::string filePath();
    FieldList fieldList();
    // Storing a field list drops styles and links whose field is gone.
    void setFieldList(const FieldList& fields);
    void updateConnectedFieldList();
    void updateObjectsMergeField();

    int64_t currentRecord();
    void setCurrentRecord(int64_t record);
    bool containsFieldName();
    void setContainsFieldName(bool on);
    std::vector<int64_t> cellWidthList();
    void setCellWidthList(const std::vector<int64_t>& widths);

    void link(NCWObject& object, const DBFieldIOS& field);
    // The first stored field of that name, column or joined field.
    void link(NCWObject& object, const std::string& fieldName);
    void unlink(NCWObject& object);

    bool hasDatabaseLinkedObject();
    int64_t databaseLinkedObjectCount();
    ObjectList getDatabaseLinkedObjects(const std::string& fieldName);

    // Inside the library: the style store refuses styles naming no stored field.
    void setConnectedfieldList(const StyleList& styles);
    std::optional<DBMergeFieldStyleIOS> getConnectedDatabaseField(const DBFieldIOS& field);

private:
    static void relink(NCWObject& object, const std::string& mergeField);
    static bool hasField(const FieldList& fields, const std::string& fieldName, bool joinedField);
    // An object's link may name its field or, when a column and a joined
    // field share a name, the second one's style.
    bool namesStoredStyle(const FieldList& fields, const std::string& name);

    std::shared_ptr<INgxIOS> iNgx_;
    NCWObjectManager& objectManager_;
};
