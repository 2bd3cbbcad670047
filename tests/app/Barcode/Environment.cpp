/*
 * Hands GoogleTest the shared barcode environment during static initialisation; GoogleTest owns
 * it.
 */
#include "BarcodeTestSupport.h"

namespace {
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new bcd_test::Environment);
}  // namespace
