#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "NCWTimeFormat.h"

#include <iterator>

namespace {

struct FormatRow {
    int64_t id;
    const char* pattern;
    bool everywhere;  // false: offered in Japan only
};

const FormatRow kDate[] = {
    {7, "yyyy/MM/dd", true}, {8, "yy/MM/dd", true},     {15, "yyyy-MM-dd", true},    {16, "yy-MM-dd", true},
    {50, "yyyy.M.d", false}, {51, "yy.M.d", false},     {17, "M/d/yyyy", true},      {9, "M/d/yy", true},
    {10, "MM/dd/yy", true},  {11, "MMM d, yyyy", true}, {12, "MMMM dd, yyyy", true}, {13, "dd MMMM yy", true},
    {14, "dd MMM yy", true}, {18, "dd/MM/yyyy", true},  {19, "dd/MM/yy", true},      {20, "dd-MM-yyyy", true},
    {21, "dd-MM-yy", true},  {22, "dd.MM.yyyy", true},  {23, "dd.MM.yy", true},      {52, "yyyy.M", false},
    {53, "yy.M", false},     {-1, "", false},
};

const FormatRow kTime[] = {
    {4, "hh:mm a", true}, {5, "HH:mm", true}, {6, "hh:mm", true}, {9, "a hh", false},
    {10, "hh a", false},  {11, "HH", false},  {-1, "", false},
};

static_assert(std::size(kDate) == NCWDateFormat::kCaseCount);
static_assert(std::size(kTime) == NCWTimeFormat::kCaseCount);

// Every case but the last (unsupported) one, or only those offered everywhere.
template <class E, size_t N>
std::vector<E> List(const FormatRow (&rows)[N], bool japan) {
    std::vector<E> out;
    for (size_t at = 0; at + 1 < N; ++at)
        if (japan || rows[at].everywhere) out.push_back(E(static_cast<typename E::Case>(at)));
    return out;
}

template <class E, size_t N>
E ById(const FormatRow (&rows)[N], int64_t id) {
    for (size_t at = 0; at + 1 < N; ++at)
        if (rows[at].id == id) return E(static_cast<typename E::Case>(at));
    return E(E::UnSupport);
}

}  // namespace

int64_t NCWDateFormat::formatId() const {
    return kDate[position()].id;
}
std::string NCWDateFormat::formatValue() const {
    return kDate[position()].pattern;
}
NCWDateFormat NCWDateFormat::objectFromFormatId(int64_t id) {
    return ById<NCWDateFormat>(kDate, id);
}
std::vector<NCWDateFormat> NCWDateFormat::getJapaneseFormatList() {
    return List<NCWDateFormat>(kDate, true);
}
std::vector<NCWDateFormat> NCWDateFormat::getNotJapaneseFormatList() {
    return List<NCWDateFormat>(kDate, false);
}
std::vector<NCWDateFormat> NCWDateFormat::getFormatList() {
    return List<NCWDateFormat>(kDate, NCWNgx::isJapan);
}

int64_t NCWTimeFormat::formatId() const {
    return kTime[position()].id;
}
std::string NCWTimeFormat::formatValue() const {
    return kTime[position()].pattern;
}
NCWTimeFormat NCWTimeFormat::objectFromFormatId(int64_t id) {
    return ById<NCWTimeFormat>(kTime, id);
}
std::vector<NCWTimeFormat> NCWTimeFormat::getJapaneseFormatList() {
    return List<NCWTimeFormat>(kTime, true);
}
std::vector<NCWTimeFormat> NCWTimeFormat::getNotJapaneseFormatList() {
    return List<NCWTimeFormat>(kTime, false);
}
std::vector<NCWTimeFormat> NCWTimeFormat::getFormatList() {
    return List<NCWTimeFormat>(kTime, NCWNgx::isJapan);
}
