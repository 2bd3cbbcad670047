#include "../../AppTestSupport.h"

namespace {
const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
}
