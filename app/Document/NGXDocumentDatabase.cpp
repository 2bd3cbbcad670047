// The database and address-book state of the document, the record merge and
// joined-field text.
#include "Document/NGXDocument.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/NCWBarcode+EditInfo.h"
#include "Document/DocumentAlerts.h"
#include "String+NSString.h"

#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "Object/NCWText.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <optional>

// Set for a thread that makes print images. While it is true, merges run on that thread skip the
// parameter notifications and the redraw, and leave sharedContact_ alone. Being thread_local, it
// does not silence merges on other threads.
thread_local bool NGXDocument::isMakePrintImageThread = false;

namespace {

// Joins the elements of the half-open range from..to. Both ends are clamped, and the end is never
// below the start, so a range past the list is shortened and a reversed one gives an empty string.
// With 5 elements, 3..9 joins elements 3 and 4, and 4..2 joins nothing.
QString joined(const QStringList& chars, qsizetype from, qsizetype to) {
    from = std::clamp<qsizetype>(from, 0, chars.size());
    to = std::clamp<qsizetype>(to, from, chars.size());
    QString s;
    for (qsizetype i = from; i < to; ++i) s += chars.at(i);
    return s;
}

}  // namespace

int64_t NGXDocument::databaseCurrentRecord() { return ngx_->sheet().databaseManager().currentRecord(); }

// With no database open this merges against an empty snapshot: plain fields are then skipped and
// their objects keep what they show, while joined fields come out as empty text.
void NGXDocument::setDatabaseCurrentRecord(int64_t record) {
    setDatabaseCurrentRecord(record, database ? database->snapshot() : CSVDatabase::Snapshot());
}

// The memo lives for this one call, so the field list and the links are resolved again each time.
// A caller that merges many records in a row can pass its own memo to the overload below and
// resolve them once.
void NGXDocument::setDatabaseCurrentRecord(int64_t record, const CSVDatabase::Snapshot& records) {
    RecordMergeMemo once;
    setDatabaseCurrentRecord(record, records, once);
}

// Makes the record current, then pushes its value for each field into the objects linked to that
// field. The memo holds the resolved columns, the linked objects and the last merged values. It is
// refilled only when the snapshot's name list changes, so links changed in between are not seen by
// a memo that is still in use.
void NGXDocument::setDatabaseCurrentRecord(int64_t record, const CSVDatabase::Snapshot& records,
                                           RecordMergeMemo& memo) {
    if (record == LLONG_MAX) return;  // no row selected
    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    db.setCurrentRecord(record);
    const QStringList& names = records.fieldName();
    // The name lists are compared by the address of their storage, not by content. Copies of a
    // QStringList share their storage, so snapshots sharing one list keep the memo valid at the
    // cost of a pointer comparison.
    if (!memo.found || memo.fieldNames != names.constData()) {
        memo = RecordMergeMemo{};
        memo.found = true;
        memo.fieldNames = names.constData();
        for (const auto& entry : db.fieldList()) {
            if (!entry || entry->fieldName.empty()) continue;
            RecordMergeMemo::Field& field = memo.fields.emplace_back();
            field.name = entry->fieldName;
            field.joined = entry->joinedField;
            field.removeEmptyLine = entry->removeEmptyLine;
            // A column the file does not have gives -1, and the merge loop then leaves that
            // field's objects untouched. A joined field has no column of its own; its text is
            // assembled for each record.
            if (!field.joined) field.column = names.indexOf(QString::fromStdString(field.name));
            field.objects = db.getDatabaseLinkedObjects(field.name);
        }
        // The frames of texts no longer linked (or gone) are forgotten.
        std::erase_if(designedFrames_, [&memo](const DesignedFrame& f) {
            return std::none_of(
                memo.fields.begin(), memo.fields.end(), [&f](const RecordMergeMemo::Field& field) {
                    return std::any_of(field.objects.begin(), field.objects.end(),
                                       [&f](const auto& o) { return o && o->coreObject() == f.text; });
                });
        });
    }
    // The record's fields, read once for all the fields that take one.
    std::optional<std::optional<QStringList>> row;
    for (RecordMergeMemo::Field& field : memo.fields) {
        QString value;
        if (field.joined) {
            value = jointFieldData(record, QString::fromStdString(field.name), field.removeEmptyLine, records);
        } else {
            if (!database || field.column < 0) continue;
            // The outer optional tells whether the row was asked for, the inner one whether the
            // record gave a row. A record without a row is therefore looked up once, not again for
            // each field.
            if (!row) row = records.rowArray(static_cast<int>(record));
            // A row shorter than the header leaves the value empty, so the previous record's text
            // is cleared instead of staying on the label: column 4 of a row with 3 cells merges as
            // empty.
            if (*row && field.column < (*row)->size()) value = (*row)->at(field.column);
        }
        // A value equal to the last one merged through this memo needs no work on its objects.
        if (field.value == value) continue;
        field.value = value;
        const std::string text = value.toStdString();
        std::optional<std::string> shown;
        for (const auto& o : field.objects) {
            if (auto t = std::dynamic_pointer_cast<NCWText>(o)) {
                // Only texts take the shortened value, so it is worked out when the first text
                // turns up and reused for the others. Barcodes get the whole value.
                if (!shown) shown = linkedTextValue(value);
                mergeIntoDesignedFrame(t, *shown);
            } else if (auto b = std::dynamic_pointer_cast<NCWBarcode>(o)) {
                b->setData(text);
                const int64_t n = dataLength(*b, value);
                // The barcode's own length goes through the protocol's zip code conversion, while
                // its data bar properties take the unconverted count.
                b->setLength(CoreBcdProtocol(b->bcdProtocol()).convertToZipCodeIfNeeded(n));
                if (NCWBarcode::DataBarProperties* bar = b->DataBar()) bar->setLength(n);
            }
        }
    }
    if (!isMakePrintImageThread) {
        notifyObjectsParameterModification();
        markNeedsDisplay();
    }
}

// Only LONGTEXT texts need their frame tracked around the change; the others just take the value.
void NGXDocument::mergeIntoDesignedFrame(const std::shared_ptr<NCWText>& text, const std::string& value) {
    if (!text) return;
    if (!(text->control() == NCWTextControl::LONGTEXT)) {
        text->setText(value);
        return;
    }
    const GrowingMerge merge = beginDesignedMerge(text);
    text->setText(value);
    endDesignedMerge(merge);
}

// Must run before the text's content changes, because it compares the present frame with the one
// the last merge left. Say a frame designed 10 high was grown to 30 by a merge: found at 30, it
// still counts as designed at 10. Found at 40, it was resized since, and 40 becomes the designed
// height.
NGXDocument::GrowingMerge NGXDocument::beginDesignedMerge(const std::shared_ptr<NCWText>& text) {
    const DRect now = text->objRect();
    auto kept = std::find_if(designedFrames_.begin(), designedFrames_.end(),
                             [&](const DesignedFrame& f) { return f.text == text->coreObject(); });
    if (kept == designedFrames_.end()) {
        designedFrames_.push_back({text->coreObject(), now, now});
        kept = designedFrames_.end() - 1;
    } else if (now != kept->merged) {
        kept->designed = now;
    }
    // The entry is handed on as an index because beginning a merge for another text may append to
    // designedFrames_ and move its elements. No entry may be erased until the matching
    // endDesignedMerge has run.
    return {text, size_t(kept - designedFrames_.begin()), now};
}

// Must run after the new content is set. A text that already stood in its designed frame before
// the merge is left as the merge made it. The final frame is recorded so that the next begin can
// tell a merge's growth from a resize.
void NGXDocument::endDesignedMerge(const GrowingMerge& merge) {
    DesignedFrame& kept = designedFrames_[merge.kept];
    // The frame only grows with the lines: put back where an earlier record
    // grew it, it grows again as far as this value needs.
    if (merge.before != kept.designed && merge.text->objRect() != kept.designed)
        merge.text->setObjRect(kept.designed);
    kept.merged = merge.text->objRect();
}

// The stored contact is reported only while the sheet has objects linked to contacts; it is kept,
// not cleared, when there are none.
std::optional<VCardContact> NGXDocument::currentContact() {
    if (!ngx_->sheet().contactManager().hasContactObjects()) return std::nullopt;
    return currentContact_;
}

void NGXDocument::setCurrentContact(const std::optional<VCardContact>& contact) {
    currentContact_ = contact;
    // A print's merges of its contacts put the one shown back when they end.
    if (!isMakePrintImageThread)
        sharedContact_ = contact ? std::make_shared<const VCardContact>(*contact) : nullptr;
    // Clearing the contact stops here, so the linked objects keep the text of the last contact.
    if (!contact) return;
    NCWContactManager& contacts = ngx_->sheet().contactManager();
    // A growing text takes each contact in the frame it was designed with,
    // as it takes each record: grown by a long name, it kept that frame for
    // the contacts after it and for the label after the print.
    std::vector<GrowingMerge> growing;
    // replaceContactData changes the linked objects in one call, so the frames of all growing
    // texts have to be noted beforehand and settled afterwards.
    for (const auto& o : contacts.contactObjects())
        if (auto t = std::dynamic_pointer_cast<NCWText>(o); t && t->control() == NCWTextControl::LONGTEXT)
            growing.push_back(beginDesignedMerge(t));
    const bool changed = contacts.replaceContactData(*contact);
    // Runs even when nothing changed, so that each begun merge is ended.
    for (const GrowingMerge& merge : growing) endDesignedMerge(merge);
    if (changed && !isMakePrintImageThread) notifyObjectsParameterModification();
}

std::vector<VCardContact> NGXDocument::currentSelectedContacts() const {
    return selectedContactsSource ? selectedContactsSource() : std::vector<VCardContact>{};
}

// The new field is stored before the delegates are told, so one that reads it back sees the new
// value; the old one is passed along. Setting the same field again notifies nobody.
void NGXDocument::setHighlightFiled(const std::optional<std::string>& field) {
    const std::optional<std::string> old = highlightFiled_;
    highlightFiled_ = field;
    if (old == field) return;
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeHighlightField(*this, field, old); });
}

// Rebuilds the editable form of the joined fields from the sheet's list. Without an open database
// the entries still appear, but with empty location tables.
QList<DatabaseJoinField> NGXDocument::joinFields() {
    QList<DatabaseJoinField> out;
    for (const auto& entry : ngx_->sheet().databaseManager().fieldList()) {
        if (!entry || !entry->joinedField) continue;
        const QString str = QString::fromStdString(entry->fieldName);
        out << DatabaseJoinField{str, restoreJointFieldEditInfo(str), entry->removeEmptyLine};
    }
    return out;
}

// Replaces the sheet's whole field list: first the file's named columns in file order, then the
// joined fields. Without a database the stored list is left as it is.
void NGXDocument::setDatabaseField(const QList<DatabaseJoinField>& joinFieldTable) {
    if (!database) return;
    NCWDatabaseManager::FieldList list;
    for (const QString& name : database->fieldName()) {
        if (name.isEmpty()) continue;
        auto f = std::make_shared<DBFieldIOS>();
        f->fieldName = name.toStdString();
        list.push_back(f);
    }
    for (const DatabaseJoinField& j : joinFieldTable) {
        if (j.str.isEmpty()) continue;
        auto f = std::make_shared<DBFieldIOS>();
        f->fieldName = j.str.toStdString();
        f->joinedField = true;
        f->removeEmptyLine = j.removeEmptyLine;
        list.push_back(f);
    }
    ngx_->sheet().databaseManager().setFieldList(list);
}

bool NGXDocument::createDatabase(const QString& path, bool headerRowContainsFieldNames) {
    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    // The path and the header setting have to be in the manager first, since initializeDatabase
    // reads both back from it. If the file is refused, the connection is undone.
    db.connect(path.toStdString(), 0);
    db.setContainsFieldName(headerRowContainsFieldNames);
    if (initializeDatabase(true)) return true;
    db.disConnect();
    return false;
}

// The cut is made on the QString before the conversion to UTF-8, so the limit is not counted in
// bytes.
std::string NGXDocument::linkedTextValue(const QString& value) {
    return leadingCharacters(value, NCWText::MAX_TEXT_LENGTH).toStdString();
}

// The order of the checks matters: undecodable bytes are reported before open quotes, and open
// quotes before the general case of too few records. A file of one or two lines gets the plain
// message at the end, whatever the failure.
QString NGXDocument::databaseRefusalMessage(const CSVDatabase& refused) {
    // A file of enough lines that still reads as too few records holds bytes
    // that are no text in the encoding it was read in: say that, not the count.
    const bool enoughLines = refused.fileLineCount() > 2;
    if (enoughLines && refused.failure() == CSVDatabase::Failure::notText)
        return QCoreApplication::translate(
            "NGXDocument",
            "The file could not be read as text: it holds bytes that are not valid in any encoding it was tried "
            "in. Choose its encoding with \"Replace Delimiter and File Encoding\".");
    // Read in the right encoding, a quote left open joins the lines after it
    // into one field: the encoding is not what to change.
    if (enoughLines && refused.linesJoinedByQuotes())
        return QCoreApplication::translate(
                   "NGXDocument",
                   "The file has %1 lines, but read as %2 they give fewer than two records: a field that opens "
                   "with a double quote runs on over the lines after it to the next double quote. Check the "
                   "quotes in the file.")
            .arg(refused.fileLineCount())
            .arg(refused.readEncoding());
    if (enoughLines && refused.failure() == CSVDatabase::Failure::noRecords)
        return QCoreApplication::translate(
                   "NGXDocument",
                   "The file has %1 lines, but read as %2 it gives fewer than two records: it holds bytes that are "
                   "not text in that encoding. Choose its encoding with \"Replace Delimiter and File Encoding\".")
            .arg(refused.fileLineCount())
            .arg(refused.readEncoding());
    return QCoreApplication::translate("NGXDocument", "Requires more than two lines of file data.");
}

// The file is loaded into a new object that replaces the current database only once it is
// accepted, so a refused file leaves the open one in place. The refusal text is queued as an alert
// or, when no alert is wanted, written to refusal if the caller gave one.
bool NGXDocument::initializeDatabase(bool displayAlert, QString* refusal) {
    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    auto loaded = std::make_shared<CSVDatabase>();
    loaded->headerRowContainsFieldNames = db.containsFieldName();
    loaded->displayLineNo = true;
    loaded->tableContentsDeploy(QString::fromStdString(db.filePath()));
    // At least two rows are required: a count of 1 is refused, 2 is accepted.
    if (loaded->numberOfColumn() == -1 || loaded->numberOfRows() <= 1) {
        if (displayAlert)
            DocumentAlerts::queue(window_, databaseRefusalMessage(*loaded));
        else if (refusal)
            *refusal = databaseRefusalMessage(*loaded);
        return false;
    }
    database = std::move(loaded);
    // Has to follow the assignment above, because it reads the column names from the new database.
    addMissingDatabaseFields();
    return true;
}

void NGXDocument::addMissingDatabaseFields() {
    // A label keeps the field list it was saved with, and only fields of that
    // list can be linked: columns its file gained since must join it, or a
    // dragged column would show one record's value on every label. The
    // fields the file lost stay, and so do the links to them.
    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    const NCWDatabaseManager::FieldList stored = db.fieldList();
    if (stored.empty() || !database) return;  // the grid fills an empty list
    NCWDatabaseManager::FieldList plain;
    NCWDatabaseManager::FieldList rest;
    // Null entries go to rest along with the joined fields, which lets the search below
    // dereference each entry of plain.
    for (const auto& f : stored) (f && !f->joinedField ? plain : rest).push_back(f);
    NCWDatabaseManager::FieldList list;
    bool added = false;
    for (const QString& name : database->fieldName()) {
        if (name.isEmpty()) continue;
        const std::string column = name.toStdString();
        auto it =
            std::find_if(plain.begin(), plain.end(), [&](const auto& f) { return f->fieldName == column; });
        if (it != plain.end()) {
            list.push_back(*it);
            // A matched entry is taken out, so what remains in plain at the end are the fields the
            // file lost. It also handles repeated names: with columns A, A and one stored A, the
            // first takes the stored entry and the second gets a new one.
            plain.erase(it);
            continue;
        }
        auto f = std::make_shared<DBFieldIOS>();
        f->fieldName = column;
        list.push_back(f);
        added = true;
    }
    // Without a new column the stored list stays untouched, its order included.
    if (!added) return;
    // File columns come first, then lost fields, then joined ones: stored A, B and joined J with a
    // file of A, C gives A, C, B, J.
    list.insert(list.end(), plain.begin(), plain.end());
    list.insert(list.end(), rest.begin(), rest.end());
    db.setFieldList(list);
}

// Merges the current record again, so the linked objects pick up the values of the database as it
// is now.
void NGXDocument::reloadDatabaseTable() { setDatabaseCurrentRecord(databaseCurrentRecord()); }

bool NGXDocument::isExistObjectLinkToDataBase() {
    if (!ngx_->sheet().databaseManager().hasDatabase()) return false;
    for (const auto& o : allObjects(false))
        if (!o->mergeField().empty()) return true;
    return false;
}

QList<Fieldlocation> NGXDocument::restoreJointFieldEditInfo(const QString& joinField) const {
    if (!database) return {};
    return DatabaseJoinField::locationTableFor(joinField, database->fieldName(), database->displayLineNo, true);
}

QString NGXDocument::jointFieldData(int64_t record, const QString& joinFieldName, bool removeEmptyLine) const {
    if (!database) return QString();
    return jointFieldData(record, joinFieldName, removeEmptyLine, database->snapshot());
}

// Treats the joined field's name as a template: the location table says which stretches of it
// stand for columns, those are replaced by the record's values, and the text between them is
// copied. The range check comes first because rowArray takes an int. A database must be open even
// though the values come from the snapshot.
QString NGXDocument::jointFieldData(int64_t record, const QString& joinFieldName, bool removeEmptyLine,
                                    const CSVDatabase::Snapshot& records) const {
    if (!database || record < 0 || record > INT_MAX) return QString();
    const std::optional<QStringList> row = records.rowArray(static_cast<int>(record));
    if (!row) return QString();
    const QStringList chars = DatabaseJoinField::characters(joinFieldName);
    const QList<Fieldlocation> table =
        DatabaseJoinField::locationTableFor(joinFieldName, records.fieldName(), records.displayLineNo(), true);
    const QString lf = QStringLiteral("\n");
    QString result;
    for (qsizetype k = 0; k < table.size(); ++k) {
        const Fieldlocation& e = table.at(k);
        // Table indexes do not count the extra leading column that rows have when line numbers are
        // displayed, so index 0 then reads column 1.
        const qsizetype column = e.index + (records.displayLineNo() ? 1 : 0);
        const QString value = column >= 0 && column < row->size() ? row->at(column) : QString();
        // The literal text before a field starts where the previous field ended. With one field at
        // location 0 of length 4 and the next at location 6, the gap is elements 4 and 5.
        const qsizetype start = k == 0 ? 0 : table.at(k - 1).location + table.at(k - 1).length;
        QString gap = joined(chars, start, e.location);
        const qsizetype afterAt = static_cast<qsizetype>(e.location) + e.length;
        const bool beforeIsBreak = !gap.isEmpty() && gap.endsWith(lf) &&
                                   (start < e.location && chars.at(std::min<qsizetype>(e.location, chars.size()) - 1) == lf);
        const bool afterIsBreak = afterAt < chars.size() && chars.at(afterAt) == lf;
        // An empty value alone on its line drops the break before it and keeps the one after.
        // Three fields on separate lines with values x, empty and y give x, break, y, without a
        // blank line between. With no break on one side, as on the first or last line, nothing is
        // dropped.
        if (removeEmptyLine && value.isEmpty() && beforeIsBreak && afterIsBreak) gap.chop(1);
        result += gap + value;
    }
    if (!table.isEmpty()) {
        // Copies the literal text after the last field. A name in which no field was located
        // yields an empty result, not its own text.
        const qsizetype end = static_cast<qsizetype>(table.last().location) + table.last().length;
        if (end < chars.size()) result += joined(chars, end, chars.size());
    }
    return result;
}
