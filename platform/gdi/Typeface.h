#pragma once

#include "platform/gdi/DesignMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>

namespace Gdi
{
// One opened font file. FreeType faces are not thread-safe: every use of Face() and of the
// sizes made from it happens under Lock().
class Typeface
{
public:
    // Null when the file cannot be opened as a scalable font.
    static std::unique_ptr<Typeface> Open(const std::string& path);
    ~Typeface();

    const DesignMetrics& Design() const { return mDesign; }
    FT_Face Face() const { return mFace; }
    std::mutex& Lock() { return mLock; }

    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

private:
    explicit Typeface(FT_Face face);

    FT_Face mFace;
    DesignMetrics mDesign;
    std::mutex mLock;
};
} // namespace Gdi
