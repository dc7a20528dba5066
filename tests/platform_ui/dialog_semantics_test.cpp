// What Kiv's dialogs rely on the layer for, on the script backend: the contracts of
// dialog_semantics.h.
#include "dialog_semantics.h"

namespace kiv::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(ScriptBackend, DialogSemantics, ::testing::Types<Scripted>);

}  // namespace
}  // namespace kiv::testing
