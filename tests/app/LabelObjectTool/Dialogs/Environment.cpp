/*
 * Registers the engine environment with googletest, which owns it and runs its setup before the
 * first test.
 */
#include "../../AppTestSupport.h"

const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
