#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "SDKInterface/QSIError.h"
#include "Utility/TVCppBridgeData.h"
#include "Utility/TVCppBridgeString.h"
#include "Utility/qsi_error_convert.h"
#include "Utility/qsm_cpp_data.h"
#include "Utility/zd_bimap.h"

TEST(Bimap, FirstPairWinsAndMissingValuesThrow) {
    zd::Bimap<int, unsigned long> table{{0, 0}, {1, 1}, {1, 2}, {2, 1}};
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.forword(1), 1u);
    EXPECT_EQ(table.back(0), 0);
    for (auto lookUp : {+[](const zd::Bimap<int, unsigned long>& t) { t.back(2); },
                        +[](const zd::Bimap<int, unsigned long>& t) { t.forword(2); }}) {
        try {
            lookUp(table);
            ADD_FAILURE() << "no throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "map::at:  key not found");
        }
    }
    EXPECT_FALSE(table.insert(0, 7));
    EXPECT_TRUE(table.insert(3, 3));
}

TEST(ErrorDetail, ConvertsNumberForNumberAndClampsTheRest) {
    zd::error::Detail inner(zd::error::Level::Error, zd::error::Cause::System, "no function");
    auto pub = QSIErrorDetail::errorDetailWithCppErrorDetailPtr(qsi::error::convertDetailPtr(inner));
    ASSERT_TRUE(pub);
    EXPECT_EQ(pub->level(), 1u);
    EXPECT_EQ(pub->cause(), 2u);
    EXPECT_EQ(pub->comment(), "no function");

    qsi::error::Detail odd(static_cast<qsi::error::Level>(5), static_cast<qsi::error::Cause>(7), "x");
    auto clamped = QSIErrorDetail::errorDetailWithCppErrorDetail(odd);
    EXPECT_EQ(clamped->level(), 0u);
    EXPECT_EQ(clamped->cause(), 0u);

    EXPECT_FALSE(QSIErrorDetail::errorDetailWithCppErrorDetailPtr(nullptr));

    zd::error::Detail none(zd::error::Level::Warning, zd::error::Cause::Usage,
                           std::shared_ptr<const std::string>());
    EXPECT_FALSE(QSIErrorDetail::errorDetailWithCppErrorDetail(qsi::error::convertDetail(none))->comment());

    qsi::error::Detail invalid(qsi::error::Level::Error, qsi::error::Cause::Image, std::string("\xFF"));
    EXPECT_FALSE(QSIErrorDetail::errorDetailWithCppErrorDetail(invalid)->comment());
}

TEST(ErrorDetail, CopiesShareTheMessage) {
    auto text = std::make_shared<const std::string>("shared");
    zd::error::Detail a(zd::error::Level::Error, zd::error::Cause::System, text);
    zd::error::Detail b = a;
    EXPECT_EQ(a.message.get(), text.get());
    EXPECT_EQ(b.message.get(), text.get());

    // An empty message is still a message: the public detail has an empty comment.
    zd::error::Detail empty(zd::error::Level::Error, zd::error::Cause::System, std::string());
    auto pub = QSIErrorDetail::errorDetailWithCppErrorDetailPtr(qsi::error::convertDetailPtr(empty));
    ASSERT_TRUE(pub && pub->comment());
    EXPECT_EQ(*pub->comment(), "");
}

TEST(Bridges, SetsPassEachElementThroughTheConversion) {
    const std::set<int> from{3, 1, 2};
    EXPECT_EQ(wrap_util::convertToNSset(from, [](int v) { return static_cast<std::uint64_t>(v * 10); }),
              (std::set<std::uint64_t>{10, 20, 30}));
    // Two elements that convert alike are one member.
    EXPECT_EQ(wrap_util::convertToNSset(from, [](int) { return std::uint64_t{7}; }), (std::set<std::uint64_t>{7}));
    EXPECT_TRUE(wrap_util::convertToNSset(std::set<int>{}, [](int v) { return std::uint64_t(v); }).empty());
}

TEST(Bridges, StringsAndBuffers) {
    EXPECT_EQ(wrap_util::CppString(std::nullopt), "");
    EXPECT_FALSE(wrap_util::CppStringPtr(std::nullopt));
    ASSERT_TRUE(wrap_util::CppStringPtr(std::string()));
    EXPECT_EQ(*wrap_util::CppStringPtr(std::string()), "");
    EXPECT_EQ(wrap_util::stringWithCppString("abc"), "abc");
    for (const char* bad : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "a\xF4\x90\x80\x80"})
        EXPECT_FALSE(wrap_util::stringWithCppString(bad)) << bad;
    EXPECT_TRUE(wrap_util::stringWithCppString("\xE2\x82\xAC\xF0\x9F\x98\x80"));

    std::vector<char> five{'1', '2', '3', '4', '5'};
    qsm::CppDataVector v(std::move(five));
    EXPECT_EQ(v.size(), 5u);
    EXPECT_TRUE(five.empty());  // NOLINT(bugprone-use-after-move): moved from by design
    EXPECT_EQ(v[4], '5');

    EXPECT_TRUE(wrap_util::dataWithCppData({}).empty());
    auto wrapped = wrap_util::CppData(nullptr);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), 0u);
    auto bytes = std::make_shared<const wrap_util::Bytes>(wrap_util::Bytes{9, 8, 7});
    auto view = wrap_util::CppData(bytes);
    EXPECT_EQ(view->data(), reinterpret_cast<const char*>(bytes->data()));  // no copy
    EXPECT_EQ(wrap_util::dataWithCppDataPointer(view), *bytes);
}
