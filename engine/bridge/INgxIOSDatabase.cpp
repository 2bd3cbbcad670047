#include "BridgeConversions.h"
#include "INgxIOS.h"

using namespace bridge;
using ngxcore::Low32;

std::string INgxIOS::getDatabaseFileName() { return ngx_ ? FromEngineString(ngx_->GetDatabaseFileName()) : ""; }

void INgxIOS::setDatabaseFileName(const std::string& path) {
    if (ngx_) ngx_->SetDatabaseFileName(ToEngineString(path));
}

std::string INgxIOS::getDatabaseTableName() { return ngx_ ? FromEngineString(ngx_->GetDatabaseTableName()) : ""; }

void INgxIOS::setDatabaseTableName(const std::string& name) {
    if (ngx_) ngx_->SetDatabaseTableName(ToEngineString(name));
}

int64_t INgxIOS::getDatabaseTableType() { return ngx_ ? ngx_->GetDatabaseTableType() : 0; }

void INgxIOS::setDatabaseTableType(int64_t type) {
    if (ngx_) ngx_->SetDatabaseTableType(Low32(type));
}

int64_t INgxIOS::getDatabaseType() {
    if (!ngx_) return 0;
    const int32_t type = ngx_->GetDatabaseType();
    return type == 1 || type == 2 ? type : 0;
}

void INgxIOS::setDatabaseType(int64_t type) {
    if (!ngx_) return;
    ngx_->SetDatabaseType(type == 1 || type == 2 ? static_cast<ngxcore::INgx::DatabaseType>(type)
                                                 : ngxcore::INgx::DatabaseFile);
}

int64_t INgxIOS::getDatabaseRecordNum() { return ngx_ ? ngx_->GetDatabaseRecordNo() : 0; }

void INgxIOS::setDatabaseRecordNum(int64_t record) {
    if (ngx_) ngx_->SetDatabaseRecordNo(Low32(record));
}

bool INgxIOS::getDatabaseContainsFieldName() { return ngx_ && ngx_->GetDatabaseHDR(); }

void INgxIOS::setDatabaseContainsFieldName(bool on) {
    if (ngx_) ngx_->SetDatabaseHDR(on);
}

std::vector<int64_t> INgxIOS::getDatabaseCellWidth() {
    if (!ngx_) return {};
    const std::list<int32_t> widths = ngx_->GetDatabaseCellWidths();
    return {widths.begin(), widths.end()};
}

void INgxIOS::setDatabaseCellWidth(const std::vector<int64_t>& widths) {
    if (!ngx_) return;
    std::list<int32_t> list;
    for (int64_t w : widths) list.push_back(Low32(w));
    ngx_->SetDatabaseCellWidths(list);
}

std::vector<std::shared_ptr<DBFieldIOS>> INgxIOS::getDatabaseFieldList() {
    std::vector<std::shared_ptr<DBFieldIOS>> out;
    if (!ngx_) return out;
    for (const ngxcore::_DatabaseField& f : ngx_->GetDatabaseFields())
        out.push_back(std::make_shared<DBFieldIOS>(DBFieldIOS{FromEngineString(f.fieldName), f.joinedField,
                                                              f.removeEmptyLine}));
    return out;
}

void INgxIOS::setDatabaseFieldList(const std::vector<std::shared_ptr<DBFieldIOS>>& fields) {
    if (!ngx_) return;
    std::list<ngxcore::_DatabaseField> list;
    for (const auto& f : fields)
        if (f) list.push_back({ToEngineString(f->fieldName), f->joinedField, f->removeEmptyLine});
    ngx_->SetDatabaseFields(list);
}

std::vector<std::shared_ptr<DBMergeFieldStyleIOS>> INgxIOS::getDatabaseMergeFieldStyleList() {
    std::vector<std::shared_ptr<DBMergeFieldStyleIOS>> out;
    if (!ngx_) return out;
    for (const ngxcore::_DatabaseMergeFieldStyle& s : ngx_->GetDatabaseMergeFieldStyles())
        out.push_back(std::make_shared<DBMergeFieldStyleIOS>(
            DBMergeFieldStyleIOS{FromEngineString(s.name), FromEngineString(s.fieldName), s.joinedField}));
    return out;
}

void INgxIOS::setDatabaseMergeFieldStyleList(const std::vector<std::shared_ptr<DBMergeFieldStyleIOS>>& styles) {
    if (!ngx_) return;
    std::list<ngxcore::_DatabaseMergeFieldStyle> list;
    for (const auto& s : styles)
        if (s) list.push_back({ToEngineString(s->name), ToEngineString(s->fieldName), s->joinedField});
    ngx_->SetDatabaseMergeFieldStyles(list);
}
