/*
 * Runs a table of renderer names through isSoftwareDriver and compares each verdict with the
 * expected one, naming the string when they differ.
 */
#include <gtest/gtest.h>

#include "platform/render/software_driver.h"

namespace {

TEST(SoftwareDriver, IsToldFromTheRenderersNameInAnyCase) {
    struct row {
        const char* name;
        bool software;
    };
    // The ANGLE prefix stands before software and hardware renderers alike, so it must not decide
    // the verdict; the name in capitals repeats the first row's to hold the match to any case.
    for (const row r : {
             row{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             row{"softpipe", true},
             row{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
             row{"Google SwiftShader", true},
             row{"ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0)", true},
             row{"LLVMPIPE", true},
             row{"Mali-G78", false},
             row{"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
             row{"Adreno (TM) 650", false},
             row{"WebKit WebGL", false},
             row{"", false},
         })
        EXPECT_EQ(bd::isSoftwareDriver(r.name), r.software) << r.name;
}

}  // namespace
