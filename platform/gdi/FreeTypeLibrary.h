#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace Gdi
{
// The process's one FreeType instance, made on first use from any thread.
class FreeTypeLibrary
{
public:
    static FreeTypeLibrary& Instance();

    // Null when FreeType could not start.
    FT_Library Handle() const { return mLibrary; }
    // Held while faces are opened or closed, which FreeType does not serialise itself.
    std::mutex& FaceLifetimeLock() { return mFaceLifetimeLock; }

    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

private:
    FreeTypeLibrary();
    ~FreeTypeLibrary();

    FT_Library mLibrary = nullptr;
    std::mutex mFaceLifetimeLock;
};
} // namespace Gdi
