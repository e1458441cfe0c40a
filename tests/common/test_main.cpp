// Main of every test executable: a headless screen and a temporary home folder first.
#include "harness.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zqh::Init("zqtest");
    return RUN_ALL_TESTS();
}
