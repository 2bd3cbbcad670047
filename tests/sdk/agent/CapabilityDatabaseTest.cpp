#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Utility/zd_json_text.h"
#include "agent/QSMCapability.h"
#include "agent/ZDCapabilityValue.h"
#include "agent/ZDDatabase.h"
#include "agent/ZDYAMLtoJSON.h"
#include "SDKInterface/ZDElement.h"

namespace {
namespace fs = std::filesystem;
using Value = zd::database::capability::Value;
using DB = zd::Database<Value>;

class Folder {
public:
    Folder() {
        std::string t = (fs::temp_directory_path() / "nuvex-capdb-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        const auto p = fs::path(path) / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    fs::path path;
};

nlohmann::json toJson(const std::string& yaml) {
    return nlohmann::json::parse(zd::YAMLtoJSONCompatibleString(YAML::Load(yaml)), nullptr, false);
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}
}  // namespace

TEST(YamlToJson, ASampleTreeReadsAsPythonReadsTheYaml) {
    Folder f;
    const std::string yaml =
        "name: \"quote \\\" back \\\\ slash\"\n"
        "count: 12\n"
        "ratio: 0.5\n"
        "list: [1, two, 3.25]\n"
        "nested:\n  deeper:\n    - a\n    - {k: v}\n"
        "word: caf\xc3\xa9\n"
        "empty: ''\n"
        "flag: true\n";
    const auto file = f.write("t.yml", yaml);
    const auto ours = f.write("t.json", zd::YAMLtoJSONCompatibleString(YAML::LoadFile(file)));
    const auto verdict =
        run("python3 -c 'import json,sys,yaml; a=json.load(open(sys.argv[1])); "
            "b=yaml.safe_load(open(sys.argv[2])); print(\"same\" if a==b else (a,b))' '" +
            ours + "' '" + file + "'");
    EXPECT_EQ(verdict, "same\n");
}

TEST(YamlToJson, ScalarsTakeTheirFormFromTheTextAlone) {
    auto j = toJson("a: yes\nb: No\nc: ON\nd: y\ne: False\nf: tRue\ng: '5'\nh: \"\"\n");
    ASSERT_TRUE(j.is_object()) << zd::YAMLtoJSONCompatibleString(YAML::Load("a: yes"));
    EXPECT_EQ(j["a"], true);
    EXPECT_EQ(j["b"], false);
    EXPECT_EQ(j["c"], true);
    EXPECT_EQ(j["d"], true);
    EXPECT_EQ(j["e"], false);
    EXPECT_EQ(j["f"], "tRue");
    EXPECT_EQ(j["g"], 5);
    EXPECT_EQ(j["h"], "");
    // Number forms JSON shares stay readable, and so do letters beyond ASCII.
    auto k = toJson("p: 1e3\nq: 0.5\nr: \"caf\xc3\xa9\"\n");
    ASSERT_TRUE(k.is_object());
    EXPECT_EQ(k["p"], 1000.0);
    EXPECT_EQ(k["q"], 0.5);
    EXPECT_EQ(k["r"], "caf\xc3\xa9");
    // YAML-only forms make the text unreadable as JSON.
    for (const char* bad :
         {"a: 010", "a: .inf", "on: 1", "1: a", "a:", "a: +5", "a: 0x10", "a: \"no\xc2\xa0space\""})
        EXPECT_TRUE(toJson(bad).is_discarded()) << bad;
    // A node used twice is written once with an anchor, then as an alias.
    auto twice = zd::YAMLtoJSONCompatibleString(YAML::Load("a: &x [1]\nb: *x\n"));
    EXPECT_NE(twice.find('&'), std::string::npos);
    EXPECT_NE(twice.find('*'), std::string::npos);
}

TEST(CapabilityValue, KindsDataAndJsonForm) {
    struct Case {
        const char* leaf;
        Value::Type type;
        const char* data;
    };
    const Case cases[] = {
        {R"({"=feature": [1, 2]})", Value::feature, "[1, 2]"},
        {R"({"=property": 0.1})", Value::property, "0.10000000000000001"},
        {R"({"=feature": "x", "=property": 5})", Value::property, "5"},
        {R"({"=parameter": {"min": 1, "max": 5, "unit": 0}})", Value::parameter,
         R"({"max": 5, "min": 1, "unit": 0})"},
        {R"({"=parameter": [1]})", Value::none, ""},
        {R"({"=property": "a\u2028b\u0001"})", Value::property, R"("a\u2028b\u0001")"},
        {R"({"other": 1})", Value::none, ""},
        {"[1]", Value::none, ""},
        {"null", Value::none, ""},
        {R"({"=property": "\b\f\n\r\t\"\\/\u001f"})", Value::property, R"("\b\f\n\r\t\"\\/\u001f")"},
        {R"({"=property": [1.0, 2e2, -0.0, 123456789, -12345678, 1234567890]})", Value::property,
         "[1, 200, -0, 123456789, -12345678, 1234567890]"},
        {R"({"=property": [12345678901234567890, 100000000000000000000]})", Value::property,
         "[1.2345678901234567e+19, 1e+20]"},
        {R"({"=property": {"b": null, "a": true}})", Value::property, R"({"a": true, "b": null})"},
    };
    for (const auto& c : cases) {
        Value v(nlohmann::json::parse(c.leaf));
        EXPECT_EQ(v.type, c.type) << c.leaf;
        EXPECT_EQ(v.data, c.data) << c.leaf;
    }
    EXPECT_TRUE(Value::isLeafNode(nlohmann::json::parse(R"({"=parameter": [1]})")));
    EXPECT_EQ(Value().encode(), R"({"data": "", "type": ""})");
    EXPECT_EQ(Value::keyForType(static_cast<Value::Type>(4)), "");
    EXPECT_EQ(Value::typeForKey("=Feature"), Value::none);
    Value back;
    back.decode(Value(nlohmann::json::parse(R"({"=feature": ["a"]})")).encode());
    EXPECT_EQ(back.type, Value::feature);
    EXPECT_EQ(back.data, R"("[\"a\"]")");
    // Whatever the text holds: a missing data member reads as null, an unreadable text as nothing.
    back.decode(R"({"type": "=property"})");
    EXPECT_EQ(back.type, Value::property);
    EXPECT_EQ(back.data, "null");
    back.decode("{");
    EXPECT_EQ(back.type, Value::none);
    EXPECT_EQ(back.data, "null");
    back.decode(R"({"type": 1, "data": [1, 2]})");
    EXPECT_EQ(back.type, Value::none);
    EXPECT_EQ(back.data, "[1, 2]");
}

TEST(CapabilityDatabase, PathsSplitAndJoinAsFilesAreNamed) {
    using V = std::vector<std::string>;
    EXPECT_EQ(zd::split("a/b", '/'), (V{"a", "b"}));
    EXPECT_EQ(zd::split("a//b", '/'), (V{"a", "", "b"}));
    EXPECT_EQ(zd::split("/a", '/'), (V{"", "a"}));
    EXPECT_EQ(zd::split("a/", '/'), (V{"a"}));
    EXPECT_EQ(zd::split("a//", '/'), (V{"a", ""}));
    EXPECT_TRUE(zd::split("", '/').empty());
    EXPECT_EQ(zd::filepathForSameDir("/x/y/CapabilityDataBase.yml", '/', "m.yml"), "/x/y/m.yml");
    EXPECT_EQ(zd::filepathForSameDir("a//b/x", '/', "m"), "a//b/m");
    EXPECT_EQ(zd::filepathForSameDir("CapabilityDataBase.yml", '/', "m.yml"), "m.yml");
    EXPECT_EQ(zd::element::ModelName::convertToString(static_cast<std::uint64_t>(-1)), "_Undefined");
}

TEST(CapabilityDatabase, LoadsWhatItCanAndFlattensLeaves) {
    Folder f;
    const auto index =
        f.write("CapabilityDataBase.yml",
                "one.yml: M1\nmissing.yml: M2\nbad.yml: M3\nnull.yml: M4\nagain.yml: M1\nbroken.yml: M5\n");
    f.write("one.yml",
            "A:\n  B: {=property: [5]}\n  BC: {=feature: [x]}\n"
            "AB:\n  C: {=feature: [y]}\n"
            "L: {=feature: [1, 2]}\n"
            "loose: 7\n"
            "'': {=property: 1}\n");
    f.write("again.yml", "Z: {=property: 1}\n");
    f.write("bad.yml", "- a\n- b\n");
    f.write("null.yml", "a: 1\nb:\n");
    f.write("broken.yml", "a: [unclosed\n");
    DB db(index);
    auto [r, leaves] = db.getAllLeavesByKeyPath("M1");
    EXPECT_EQ(r, DB::found);
    std::vector<std::string> keys;
    for (auto& [k, v] : leaves) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"AB", "ABC", "L"}));
    EXPECT_EQ(leaves["ABC"].data, R"(["x"])");  // 'A' then 'BC' is collected before 'AB' then 'C'
    EXPECT_EQ(leaves["AB"].data, "[5]");
    // Records: the missing file, the sequence and the broken file; the first M1 wins.
    EXPECT_EQ(db.errors().size(), 3u);
    for (auto& e : db.errors()) EXPECT_EQ(*e.message, "init_node_file_not_found");
    // A tree whose text is no JSON reads as an empty tree.
    EXPECT_EQ(db.getFirstNodeByKeyPath("M4").first, DB::branch);
    EXPECT_EQ(db.getAllLeavesByKeyPath("M4").first, DB::found);
    EXPECT_TRUE(db.getAllLeavesByKeyPath("M4").second.empty());
    EXPECT_EQ(db.getAllLeavesByKeyPath("_Undefined").first, DB::notFound);

    EXPECT_EQ(db.getFirstNodeByKeyPath("").first, DB::notFound);
    EXPECT_EQ(db.getFirstNodeByKeyPath("M1/L").first, DB::found);
    EXPECT_EQ(db.getFirstNodeByKeyPath("M1/").first, DB::branch);
    EXPECT_EQ(db.getFirstNodeByKeyPath("M1/L/=feature").first, DB::notFound);
    EXPECT_EQ(db.getFirstNodeByKeyPath("M1//x").first, DB::notFound);
    auto start = db.getFirstNodeByKeyPath("M1/A").second;
    EXPECT_EQ(db.getNodeByKeyPath("", start).second, start);
    EXPECT_EQ(db.getAllKeyByKeyPath("M1/L", nlohmann::json()).second, std::vector<std::string>{"=feature"});
    auto one = db.getAllLeavesByKeyPath("M1/L");
    ASSERT_EQ(one.second.size(), 1u);
    EXPECT_EQ(one.second.begin()->first, "");
    EXPECT_EQ(db.getAllKeyByKeyPath("M1/L/=feature", nlohmann::json()).first, DB::notFound);
}

TEST(CapabilityDatabase, AMemberNameWithASlashIsAPath) {
    Folder f;
    const auto index = f.write("CapabilityDataBase.yml", "ok.yml: M1\nlost.yml: M2\n");
    // "A/B" names the leaf below A, so it is collected twice under two keys.
    f.write("ok.yml", "A:\n  B: {=property: 1}\nA/B: {=property: 2}\n");
    // "X/Y" names nothing: the whole collection fails.
    f.write("lost.yml", "K: {=property: 1}\nX/Y: {=property: 2}\n");
    DB db(index);
    auto [found, leaves] = db.getAllLeavesByKeyPath("M1");
    EXPECT_EQ(found, DB::found);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves["AB"].data, "1");
    EXPECT_EQ(leaves["A/B"].data, "1");
    auto [lost, none] = db.getAllLeavesByKeyPath("M2");
    EXPECT_EQ(lost, DB::notFound);
    EXPECT_TRUE(none.empty());
}

TEST(CapabilityDatabase, AnIndexThatIsNotThereOrEmpty) {
    Folder f;
    DB none(f.path.string() + "/nothing.yml");
    EXPECT_EQ(none.getAllLeavesByKeyPath("M1").first, DB::notFound);
    ASSERT_EQ(none.errors().size(), 1u);
    EXPECT_EQ(*none.errors()[0].message, "init_database_not_found");
    DB broken(f.write("b.yml", "{unclosed: [\n"));
    EXPECT_EQ(broken.getAllLeavesByKeyPath("M1").first, DB::notFound);
    EXPECT_EQ(*broken.errors()[0].message, "init_database_not_found");
    DB seq(f.write("s.yml", "- a\n"));
    seq.segmentationCheck();
    EXPECT_EQ(*seq.errors()[0].message, "init_database_not_map");
    DB empty(f.write("e.yml", "{}\n"));
    EXPECT_TRUE(empty.segmentationCheck());
    EXPECT_TRUE(empty.errors().empty());
    // Folders are no files: the index itself, an entry naming a folder, and
    // the empty name (the index's own folder).
    fs::create_directory(f.path / "folder.yml");
    DB folder((f.path / "folder.yml").string());
    EXPECT_FALSE(folder.segmentationCheck());
    EXPECT_EQ(*folder.errors()[0].message, "init_database_not_found");
    DB entries(f.write("i.yml", "folder.yml: M1\n'': M2\ne.yml: M3\n"));
    EXPECT_TRUE(entries.segmentationCheck());
    ASSERT_EQ(entries.errors().size(), 2u);
    for (auto& e : entries.errors()) EXPECT_EQ(*e.message, "init_node_file_not_found");
    EXPECT_EQ(entries.getAllLeavesByKeyPath("M1").first, DB::notFound);
    EXPECT_EQ(entries.getAllLeavesByKeyPath("M3").first, DB::found);
}
