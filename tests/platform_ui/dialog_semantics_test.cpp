// What Kiv's dialogs rely on the layer for, on the script backend and on a test double of
// a backend without native widgets: the contracts of dialog_semantics.h.
#include "dialog_semantics.h"
#include "platform/profile.h"

namespace kiv::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(ScriptBackend, DialogSemantics, ::testing::Types<Scripted>);

// What a backend without native widgets writes beyond the model backend it stands on: its
// printers (none here) and its desktop's settings (a fresh desktop's).
class TestDoubleUi : public script::ModelUi {
public:
    using ModelUi::ModelUi;

private:
    std::unique_ptr<PrinterContext> OpenPrinter(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    std::unique_ptr<Profile> DesktopProfile() override { return script::MakeFixedDesktopProfile(); }
};

class OnATestDouble : public Scripted {
protected:
    OnATestDouble() {
        makeUi_ = [](script::ModelUiOptions options, std::unique_ptr<script::Transcript> transcript) {
            return std::make_unique<TestDoubleUi>(std::move(options), std::move(transcript));
        };
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(TestDoubleBackend, DialogSemantics, ::testing::Types<OnATestDouble>);

}  // namespace
}  // namespace kiv::testing
