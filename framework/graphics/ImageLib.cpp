/*
 * Loads a picture by name and joins it with a separate grey picture that holds its alpha. GetImage
 * splits the path, lets ReadByExtension run the matching reader or try them all, then calls itself
 * without the alpha search for each candidate name until one loads. Either picture may be missing:
 * the other is then returned alone, an alpha picture taking its colour from AlphaImageColor.
 */
#include "framework/graphics/ImageLib.h"

#include "framework/graphics/ImageLibGIFReader.h"
#include "framework/graphics/ImageLibJPEGReader.h"
#include "framework/graphics/ImageLibPNGReader.h"
#include "framework/graphics/ImageLibTGAReader.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Vela::ImageLib
{

std::atomic<uint32_t> AlphaImageColor{0xFFFFFF};

namespace
{

// Lowers only a, so b must already be lower case. Both strings have to end together: "TGA" matches
// "tga", but "tg" and "tgax" do not.
bool SameLetters(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return i == a.size() && b[i] == '\0';
}

Image* ReadByExtension(const std::string& base, bool hasExtension, const std::string& extension)
{
    using Reader = Image* (*)(const std::string&);
    static const struct
    {
        const char* extension;
        Reader reader;
    } kReaders[] = {
        {"tga", ReadTGAImage},
        {"jpg", ReadJPEGImage},
        {"png", ReadPNGImage},
        {"gif", ReadGIFImage},
    };
    for (const auto& entry : kReaders)
    {
        // An extension outside the table skips every reader and gives null; without one, the first
        // reader that succeeds wins.
        if (hasExtension && !SameLetters(extension, entry.extension))
            continue;
        if (Image* image = entry.reader(base + "." + entry.extension))
            return image;
    }
    return nullptr;
}

// The folder ends at the last separator of either kind; npos without one.
size_t FolderEnd(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t backslash = path.rfind('\\');
    // npos is the largest size_t, so std::max alone would pick it whenever one kind of separator
    // is absent.
    return slash == std::string::npos       ? backslash
           : backslash == std::string::npos ? slash
                                            : std::max(slash, backslash);
}

} // namespace

std::string AlphaImagePath(const std::string& path)
{
    const size_t folderEnd = FolderEnd(path);
    const size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    return path.substr(0, nameStart) + "_" + path.substr(nameStart);
}

Image* GetImage(const std::string& path, bool lookForAlpha)
{
    size_t folderEnd = FolderEnd(path);
    size_t dot = path.rfind('.');
    // A dot inside a folder name is no extension: in "a.b/c" the dot at 1 lies before the
    // separator at 3.
    bool hasExtension =
        dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd);
    std::string base = hasExtension ? path.substr(0, dot) : path;
    std::string extension = hasExtension ? path.substr(dot + 1) : std::string();

    std::unique_ptr<Image> image(ReadByExtension(base, hasExtension, extension));
    if (!lookForAlpha)
        return image.release();

    // For "font" these are "_font", "font_" and "fon_", tried in that order.
    std::string alphaNames[3] = {
        AlphaImagePath(path),
        path + "_",
        path.empty() ? std::string("_") : path.substr(0, path.size() - 1) + "_",
    };
    std::unique_ptr<Image> alpha;
    for (const std::string& name : alphaNames)
    {
        alpha.reset(GetImage(name, false));
        if (alpha)
            break;
    }
    if (!alpha)
        return image.release();

    if (image)
    {
        // The grey image's blue channel becomes the alpha; other sizes are ignored.
        if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight)
        {
            size_t count = static_cast<size_t>(image->mWidth) * image->mHeight;
            // The shift pushes out everything but blue: 0xFF102030 with a grey of 0x80 becomes
            // 0x80102030.
            for (size_t i = 0; i < count; ++i)
                image->mBits[i] = (image->mBits[i] & 0x00FFFFFFu) | (alpha->mBits[i] << 24);
        }
        return image.release();
    }

    // Read once, so the whole image gets one colour even if another thread changes it meanwhile.
    uint32_t color = AlphaImageColor;
    size_t count = static_cast<size_t>(alpha->mWidth) * alpha->mHeight;
    for (size_t i = 0; i < count; ++i)
        alpha->mBits[i] = (alpha->mBits[i] << 24) | color;
    return alpha.release();
}

} // namespace Vela::ImageLib
