/*
 * Registers a global GoogleTest environment during static initialisation, before the tests run.
 */
#include "../../AppTestSupport.h"

namespace {
const auto* const hold = testing::AddGlobalTestEnvironment(new GuiThreadHoldEnvironment);
}
