#pragma once
// The one capability database of the process, over the index file among the
// SDK's resources: the folder "resources/vandrel" beside the binary that holds
// the SDK, or the folder NUVEX_SDK_RESOURCE_DIR names.
#include <memory>
#include <string>

#include "agent/ZDCapabilityValue.h"
#include "agent/ZDDatabase.h"

namespace qsm {

class Capability : public std::enable_shared_from_this<Capability> {
public:
    using Database = zd::Database<zd::database::capability::Value>;

    // Made on the first call; no file is read until the first lookup.
    static std::shared_ptr<Database> getDatabase();
    // The index file's path, or the empty text when there is none.
    static std::string databasePath();
};

}  // namespace qsm
