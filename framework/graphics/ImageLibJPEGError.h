#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Vela::ImageLib
{

// libjpeg's standard error manager, except that a fatal error prints the
// library's message and jumps back to the caller's setjmp on mJump.
struct JPEGError
{
    jpeg_error_mgr mManager;
    std::jmp_buf mJump;

    // Installs the manager in the compressor or decompressor.
    jpeg_error_mgr* Install();
};

} // namespace Vela::ImageLib
