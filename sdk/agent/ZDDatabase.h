/*
 * Resolves slash-separated key paths against the loaded trees. The first key picks a tree by the
 * name the index gives it, and the remaining keys step down through nested objects until a leaf, a
 * branch or a dead end is reached. Trees stay as YAML and are converted to JSON on each lookup
 * from the root, so a caller that already holds a node can pass it as the start and skip that
 * conversion. What is a leaf, and how it becomes a value, is decided by the template argument.
 */
#pragma once
// A read-only store of typed values, one YAML tree per key, found through an
// index file that maps file names to keys. Loaded once, on the first lookup;
// lookups answer in JSON values and never fail loudly: anything missing or of
// the wrong kind is notFound.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include "Utility/zd_error_detail.h"
#include "agent/ZDYAMLtoJSON.h"

namespace zd {

// Pieces between delimiters, empty ones kept, except an empty last piece.
std::vector<std::string> split(const std::string& text, char delimiter);
// The path of a file called `name` in the folder of `path`.
std::string filepathForSameDir(const std::string& path, char delimiter, const std::string& name);

namespace database_detail {
// Reads one YAML file; none when it is no regular file, cannot be opened or
// read, or is not well-formed.
bool loadFile(const std::string& path, YAML::Node& out);
// Gives JSON null when the tree cannot be converted.
nlohmann::json parseTree(const YAML::Node& node);
}  // namespace database_detail

// T must offer a static isLeafNode taking JSON and a constructor from a JSON leaf.
template <class T>
class Database {
public:
    // A single lookup answers found for a leaf and branch for a node that is not one; the
    // collecting methods answer found for a completed collection, even an empty one.
    enum Result : std::uint32_t { branch = 0, found = 1, notFound = 2 };
    using Node = nlohmann::json;

    explicit Database(std::string path) : once_(std::make_shared<std::once_flag>()), path_(std::move(path)) {}
    virtual ~Database() = default;

    char keyPathDelimiler() const { return '/'; }

    // Threads that arrive during the first load wait in call_once, so none of them reads nodes_
    // half filled.
    bool segmentationCheck() {
        bool result = true;
        std::call_once(*once_, [&] { result = init(); });
        return result;
    }

    // For "a/b/c" the tree named "a" is converted, then "b" and "c" are looked up in it. An empty
    // path has no first key and is notFound.
    std::pair<Result, Node> getFirstNodeByKeyPath(const std::string& keyPath) {
        segmentationCheck();
        const auto keys = split(keyPath, keyPathDelimiler());
        if (keys.empty()) return {notFound, nullNode_};
        auto it = nodes_.find(keys[0]);
        if (it == nodes_.end()) return {notFound, nullNode_};
        Node tree = database_detail::parseTree(it->second);
        if (keys.size() == 1) return {T::isLeafNode(tree) ? found : branch, tree};
        return stepDown(tree, keys, 1);
    }

    // Here the whole path is relative to start, so stepping begins at key 0, and an empty path
    // answers start itself.
    std::pair<Result, Node> getNodeByKeyPath(const std::string& keyPath, const Node& start) {
        segmentationCheck();
        const auto keys = split(keyPath, keyPathDelimiler());
        if (keys.empty()) return {found, start};
        return stepDown(start, keys, 0);
    }

    std::pair<Result, Node> searchForKey(const Node& node, const std::string& key) {
        // A leaf is never entered: its type keys and content are no path steps, so a path that
        // goes on past a leaf is notFound.
        if (!node.is_object() || T::isLeafNode(node)) return {notFound, nullNode_};
        auto it = node.find(key);
        // A key with a null value counts as absent.
        if (it == node.end() || it->is_null()) return {notFound, nullNode_};
        return {T::isLeafNode(*it) ? found : branch, *it};
    }

    // A null start means the path begins at the root, where its first key names a tree.
    std::pair<Result, Node> calcurateRootNode(const std::string& keyPath, const Node& start) {
        return start.is_null() ? getFirstNodeByKeyPath(keyPath) : getNodeByKeyPath(keyPath, start);
    }

    std::pair<Result, std::vector<std::string>> getAllKeyByKeyPath(const std::string& keyPath,
                                                                   const Node& start) {
        segmentationCheck();
        auto [r, node] = calcurateRootNode(keyPath, start);
        // Both results are let through because an empty path over a start node answers found even
        // for a branch.
        if (r != branch && r != found) return {notFound, {}};
        if (!node.is_object()) return {notFound, {}};
        std::vector<std::string> keys;
        for (auto it = node.begin(); it != node.end(); ++it) keys.push_back(it.key());
        return {found, keys};
    }

    std::pair<Result, std::map<std::string, T>> getAllLeavesByKeyPath(const std::string& keyPath) {
        return getAllLeavesByKeyPath(keyPath, nullNode_, std::string());
    }

    std::pair<Result, std::map<std::string, T>> getAllLeavesByKeyPath(const std::string& keyPath,
                                                                      const Node& start,
                                                                      const std::string& prefix) {
        segmentationCheck();
        auto [r, node] = calcurateRootNode(keyPath, start);
        if (r == notFound) return {notFound, {}};
        return collect(node, prefix);
    }

    const std::vector<zd::error::Detail>& errors() const { return errors_; }

private:
    // Keys before first are already resolved by the caller. With none left, the node itself comes
    // back as a branch.
    std::pair<Result, Node> stepDown(const Node& from, const std::vector<std::string>& keys,
                                     std::size_t first) {
        std::pair<Result, Node> at{branch, from};
        for (std::size_t i = first; i < keys.size(); ++i) {
            at = searchForKey(at.second, keys[i]);
            if (at.first == notFound) return {notFound, nullNode_};
        }
        return at;
    }

    // Calls itself through getAllLeavesByKeyPath, one level per call. Names are joined without a
    // delimiter: with an empty prefix, {"a": {"b": leaf}} yields the name "ab".
    std::pair<Result, std::map<std::string, T>> collect(const Node& node, const std::string& prefix) {
        if (T::isLeafNode(node)) return {found, {{prefix, T(node)}}};
        std::map<std::string, T> leaves;
        if (!node.is_object()) return {found, leaves};
        for (auto it = node.begin(); it != node.end(); ++it) {
            // An empty name resolves to the node itself and would never end.
            if (it.key().empty()) continue;
            auto [r, child] = getAllLeavesByKeyPath(it.key(), node, prefix + it.key());
            // One child that does not resolve, such as a null one, makes the whole collection
            // notFound and drops the leaves gathered so far.
            if (r == notFound) return {notFound, {}};
            // insert keeps the entry already there when two leaves end up with the same joined
            // name.
            leaves.insert(child.begin(), child.end());
        }
        return {found, leaves};
    }

    void record(const char* message) {
        errors_.emplace_back(zd::error::Level::Error, zd::error::Cause::System, message);
    }

    // Runs under call_once. A missing or unusable index ends the load, while a bad entry is
    // recorded and skipped so that the others still load.
    bool init() {
        YAML::Node index;
        if (!database_detail::loadFile(path_, index) || !index || index.IsNull()) {
            record("init_database_not_found");
            return false;
        }
        if (!index.IsMap()) {
            record("init_database_not_map");
            return false;
        }
        for (const auto& entry : index) {
            if (!entry.first.IsScalar() || !entry.second.IsScalar()) {
                record("init_node_file_not_found");
                continue;
            }
            // The index is written file name first: the entry "x.yaml: a" makes the tree in
            // x.yaml, beside the index, reachable as "a".
            const std::string key = entry.second.Scalar();
            const std::string file = entry.first.Scalar();
            YAML::Node tree;
            if (!database_detail::loadFile(filepathForSameDir(path_, keyPathDelimiler(), file), tree) ||
                !tree || tree.IsNull() || !tree.IsMap()) {
                record("init_node_file_not_found");
                continue;
            }
            // The first file wins when two entries give the same key, since emplace does not
            // replace.
            nodes_.emplace(key, tree);
        }
        return true;
    }

    std::shared_ptr<std::once_flag> once_;
    std::string path_;
    std::map<std::string, YAML::Node> nodes_;
    std::vector<zd::error::Detail> errors_;
    // Doubles as the empty answer of a failed lookup and as the start that means the root.
    static inline const Node nullNode_ = Node();
};

}  // namespace zd
