#include <gtest/gtest.h>

#include "host/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on captured lines; the console copy is noise.
    snowroll::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
