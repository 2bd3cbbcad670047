/*
 * Registers the shared engine and GUI thread environments for these tests.
 */
#include "../../AppTestSupport.h"

namespace {
const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
const auto* const hold = testing::AddGlobalTestEnvironment(new GuiThreadHoldEnvironment);
}
