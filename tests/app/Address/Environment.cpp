/*
 * Registers a global GoogleTest environment during static initialisation, before the tests run.
 */
#include "../AppTestSupport.h"

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
