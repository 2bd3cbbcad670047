// The other half of the deliberately faulty fixture (see RecordList.cpp).
#include <vector>

class RowModel {
public:
    virtual ~RowModel() = default;
    virtual int rowCount() const { return int(pages_.size()) * 2; }

private:
    std::vector<int> pages_{1, 2, 3};
};

int odrFixturePageRows() {
    RowModel model;
    return model.rowCount();
}
