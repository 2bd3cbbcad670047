/*
 * Registers the engine environment, which googletest then owns and sets up before the tests.
 */
#include "CanvasTestSupport.h"

static auto* const environment = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);
