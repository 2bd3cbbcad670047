// The sound form of the fixture: each file's model is its own.
#include <string>

namespace {

// Prefixed character literals beside digit separators: the source check
// reads the brace after them as the block it opens.
int Letters(const std::u16string& s) {
    int n = 0;
    for (char16_t c : s) {
        if (c != u' ') {
            ++n;
        }
    }
    return n % 1'000;
}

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
    return model.rowCount() + Letters(u"a b");
}
