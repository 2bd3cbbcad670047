// The sound form of the fixture: each file's model is its own.
#include <string>

namespace {

class RecordRowModel {
public:
    virtual ~RecordRowModel() = default;
    virtual int rowCount() const { return int(name_.size()); }

private:
    std::string name_ = "records";
};

}  // namespace

int odrFixtureDistinctRecordRows() {
    RecordRowModel model;
    return model.rowCount();
}
