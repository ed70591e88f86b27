#pragma once
// The GL ES 3.0 and EGL declarations, for the backend's own sources only.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
