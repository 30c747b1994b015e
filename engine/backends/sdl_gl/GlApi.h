#pragma once

// The OpenGL ES 3.0 entry points. Kept to ES 3.0 (GLSL ES 3.00) so that the
// same calls and shaders serve WebGL 2 and phones.
#include <GLES3/gl3.h>
