// The browser build's wide type runs on WebAssembly SIMD, not on the plain lanes: the page's
// engine is compiled with -msimd128 (cmake/BoxdiveWeb.cmake), and so is this check of it.
#if defined(__EMSCRIPTEN__)
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/wide.h"

TEST(WideInTheBrowser, TheLanesAreWebAssemblySimd) { EXPECT_EQ(std::string_view(bd::wideBackend), "wasm-simd128"); }
#endif
