#pragma once
// The one place the GLES 3 header comes in: the desktop's Mesa and a WebGL 2 build both have it.
#include <GLES3/gl3.h>
