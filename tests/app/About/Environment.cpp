/*
 * Registers the application's test environment during static initialisation, so GoogleTest sets it
 * up before the first test runs.
 */
#include "../AppTestSupport.h"

namespace {
// GoogleTest takes ownership of the environment, so nothing here may delete it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
}  // namespace
