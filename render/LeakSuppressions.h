#pragma once
// The system graphics and sound libraries (Mesa's GL drivers and LLVM, the X and EGL client
// libraries, SDL's video and audio back ends) keep allocations for the process's lifetime
// that LeakSanitizer reports at exit. Builds with the sanitizer hand it this list through
// __lsan_default_suppressions (defined by each program that opens a window); our own code
// is not in it, so our leaks still show.
namespace outpost::render {

inline const char* kSystemLeakSuppressions =
    "leak:libGLX_mesa.so\n"
    "leak:libGLX.so\n"
    "leak:libGL.so\n"
    "leak:libEGL_mesa.so\n"
    "leak:libEGL.so\n"
    "leak:libgallium\n"
    "leak:swrast_dri.so\n"
    "leak:kms_swrast_dri.so\n"
    "leak:libLLVM\n"
    "leak:libX11.so\n"
    "leak:libxcb\n"
    "leak:libdbus-1.so\n"
    "leak:libSDL2\n"
    "leak:libasound.so\n"
    "leak:libpulse\n"
    "leak:libwayland\n"
    "leak:libdrm\n";

}  // namespace outpost::render
