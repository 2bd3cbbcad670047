// The sound form of the fixture: each file's model is its own.
#include <string>
#include <vector>

namespace {

class PageRowModel {
public:
    virtual ~PageRowModel() = default;
    virtual int rowCount() const { return int(pages_.size()) * 2; }

private:
    std::vector<int> pages_{1, 2, 3};
};

}  // namespace

// Inline header code used by both files stays one definition.
std::string odrFixtureDistinctPageName() {
    return std::string("pages");
}

int odrFixtureDistinctPageRows() {
    PageRowModel model;
    return model.rowCount();
}
