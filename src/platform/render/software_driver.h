#pragma once
// Whether the GL renderer's name (GL_RENDERER, or a browser's unmasked renderer) is a driver
// that draws with the CPU: Mesa's llvmpipe and softpipe, SwiftShader (a browser's fallback),
// Windows' basic render driver. Such a driver pays for every pixel and sample in CPU time.
#include <string_view>

namespace bd {

bool isSoftwareDriver(std::string_view rendererName);

}  // namespace bd
