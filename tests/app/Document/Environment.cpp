/*
 * Registers the shared test environment during static initialisation.
 */
#include "DocumentTestSupport.h"

namespace {
// GoogleTest owns the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new doc_test::Environment);
}  // namespace
