/*
 * Starts FreeType once for the process and shuts it down at exit, keeping a null handle if
 * starting failed.
 */
#include "platform/gdi/FreeTypeLibrary.h"

namespace Gdi
{
FreeTypeLibrary& FreeTypeLibrary::Instance()
{
    static FreeTypeLibrary library;
    return library;
}

FreeTypeLibrary::FreeTypeLibrary()
{
    if (FT_Init_FreeType(&mLibrary) != 0)
    {
        mLibrary = nullptr;
    }
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (mLibrary != nullptr)
    {
        FT_Done_FreeType(mLibrary);
    }
}
} // namespace Gdi
