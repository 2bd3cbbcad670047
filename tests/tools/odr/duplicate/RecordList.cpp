// Deliberately faulty fixture of the second-definition check: this file and
// PageList.cpp each define a class named RowModel at namespace scope, with
// inline members and different layouts. Never linked into anything.
#include <string>

class RowModel {
public:
    virtual ~RowModel() = default;
    virtual int rowCount() const { return int(name_.size()); }

private:
    std::string name_ = "records";
};

int odrFixtureRecordRows() {
    RowModel model;
    return model.rowCount();
}
