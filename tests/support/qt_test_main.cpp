// The one main of the Qt test programs: the offscreen desktop is set up before anything
// starts Qt (the backend starts its application on first use).
#include <gtest/gtest.h>

#include "offscreen_desktop.h"

int main(int argc, char** argv) {
    kiv::testing::PrepareOffscreenDesktop();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
