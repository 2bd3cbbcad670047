// The capability database from outside: its index file (file name to model),
// a NUL byte, then one model's YAML file, named "model.yml". Loaded as the
// inquiry loads it, every model's leaves collected and each value written and
// read back as the reply carries it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "FuzzScratch.h"
#include "agent/QSMCapability.h"
#include "agent/ZDDatabase.h"
#include "agent/ZDYAMLtoJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Database = qsm::Capability::Database;
    if (size > (1u << 18)) return 0;
    const auto [index, model] = fuzz::SplitAtNul(data, size);
    const std::string indexPath = fuzz::WriteScratch("index.yml", index);
    fuzz::WriteScratch("model.yml", model);

    // The models the index names, as a caller would ask for them.
    std::vector<std::string> names{"HV-2100"};
    try {
        const YAML::Node list = YAML::Load(std::string(index));
        if (list.IsMap())
            for (const auto& entry : list)
                if (names.size() < 8 && entry.second.IsScalar()) names.push_back(entry.second.Scalar());
    } catch (const std::exception&) {
    }

    Database database(indexPath);
    database.segmentationCheck();
    for (const std::string& name : names) {
        auto [result, leaves] = database.getAllLeavesByKeyPath(name);
        for (auto& [key, value] : leaves) {
            zd::database::capability::Value copy;
            copy.decode(value.encode());
            copy.to_json();
        }
        database.getFirstNodeByKeyPath(name + "/MediaSize/=feature");
        auto [kind, first] = database.getFirstNodeByKeyPath(name);
        if (kind == Database::notFound) continue;
        auto [listed, keys] = database.getAllKeyByKeyPath("", first);
        if (!keys.empty()) database.getNodeByKeyPath(keys.front(), first);
        (void)result;
        (void)listed;
    }
    try {
        zd::YAMLtoJSONCompatibleString(YAML::Load(std::string(model)));
    } catch (const std::exception&) {
    }
    return 0;
}
