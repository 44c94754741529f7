/*
 * Reads pixels back from display surfaces and images and writes them out as picture files.
 * TakeScreenshot picks the next number, gets the frame from ReadDrawSurface and saves it.
 * DumpImages measures the images of mMemoryImageSet, sorts them by size and writes a table row for
 * each, with a thumbnail and a full picture where the pixels can be had. Both surface readers wrap
 * an existing surface in a temporary DDImage, fetch its bits and let go of it again, holding the
 * display lock throughout. Failures end the work without a message.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DirectoryUtils.h"
#include "framework/app/IntRange.h"
#include "framework/app/StringUtils.h"
#include "framework/app/TimeText.h"
#include "framework/display/DDInterface.h"
#include "framework/display/TextureData.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLibJPEGWriter.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/file/FileSystem.h"
#include "platform/file/FindFile.h"
#include "platform/file/StdioFile.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

// F11 saves the frame as a numbered PNG file; Shift+F11 writes an HTML report
// of every image in memory. Both write into folders of the working folder,
// under names the program makes.

namespace Vela
{

namespace
{

constexpr const char* kScreenshotFolder = "_screenshots";
constexpr const char* kDumpFolder = "_dump";
constexpr int32_t kThumbnailSize = 64;
// Together with the delay below this waits five seconds at most.
constexpr int32_t kDumpFolderTries = 50;
constexpr DWORD kDumpFolderRetryDelay = 100;

// The number of a file named "image" + n + ".png"; false for any other name.
bool ScreenshotNumber(const std::string& name, int32_t* number)
{
    const std::string prefix = "image";
    // A name shorter than the prefix compares as different, so its length needs no test of its
    // own.
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    size_t i = prefix.size();
    bool negative = false;
    if (i < name.size() && (name[i] == '-' || name[i] == '+'))
        negative = name[i++] == '-';
    int64_t value = 0;
    const size_t digits = i;
    // The value is capped after each digit, so a long row of digits can't overflow: INT32_MAX * 10
    // + 9 still fits 64 bits. Reading stops at the first character that is no digit.
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        value = std::min<int64_t>(value * 10 + (name[i] - '0'), INT32_MAX);
    // "image.png" and "image-.png" have no digits and are turned away, leaving *number as it was.
    if (i == digits)
        return false;
    *number = static_cast<int32_t>(negative ? -value : value);
    return true;
}

// The memory one image holds, by the columns of the report.
struct ImageMemory
{
    // All amounts are in bytes and stay zero for a part the image doesn't hold.
    int64_t mBits = 0;
    int64_t mPalettized = 0;
    int64_t mSurface = 0;
    int64_t mTexture = 0;
    // Whether the image holds a 3D texture record, and the format of its textures.
    bool mHasTexture = false;
    uint32_t mTextureFormat = PixelFormat_Unknown;
    int64_t mNativeAlpha = 0;
    int64_t mRLAlpha = 0;
    int64_t mRLAdditive = 0;

    int64_t Total() const
    {
        return mBits + mPalettized + mSurface + mTexture + mNativeAlpha + mRLAlpha + mRLAdditive;
    }
};

// Works the amounts out from the pixel count and from which buffers exist; only the texture size
// is a stored figure. A palettized image of 100 x 50 pixels counts 5000 + 1024 = 6024 bytes under
// mPalettized.
ImageMemory MemoryOf(MemoryImage* image)
{
    const int64_t pixels = image->GetPixelCount();
    ImageMemory memory;
    if (image->mBits)
        memory.mBits = 4 * pixels;
    if (image->IsPalettized())
        memory.mPalettized = pixels + 1024;
    // Only a DDImage can have a surface, so other images fail the cast and keep zero here.
    if (auto* surfaceImage = dynamic_cast<DDImage*>(image); surfaceImage && surfaceImage->mSurface)
        memory.mSurface = 4 * pixels;
    if (const TextureData* data = image->mTextureData)
    {
        // Kept apart from the size, so that the report can name the format even when the size is
        // zero.
        memory.mHasTexture = true;
        memory.mTexture = data->mTexMemSize;
        memory.mTextureFormat = data->mPixelFormat;
    }
    // For a palettized image this amount is fixed, whatever the picture's size.
    if (image->mNativeAlpha)
        memory.mNativeAlpha = image->IsPalettized() ? 1024 : 4 * pixels;
    if (image->mRLAlpha)
        memory.mRLAlpha = pixels;
    if (image->mRLAdditive)
        memory.mRLAdditive = pixels;
    return memory;
}

// The four texture formats by name; any other has none.
const char* TextureFormatName(uint32_t format)
{
    switch (format)
    {
        case PixelFormat_A8R8G8B8:
        case PixelFormat_A4R4G4B4:
        case PixelFormat_R5G6B5:
        case PixelFormat_Palette8:
            return TexturePixelFormatName(format);
        default:
            return "";
    }
}

// The number is handed on as an int, so larger sums are shown as INT32_MAX instead of wrapping to
// a negative number.
std::string Bytes(int64_t bytes)
{
    return CommaSeparate(static_cast<int>(std::min<int64_t>(bytes, INT32_MAX)));
}

// Makes a copy of its own for the file writers, so the source's bits stay untouched. Null means
// there were no bits or no image could be created, and callers skip the file.
std::unique_ptr<ImageLib::Image> FileImageOf(uint32_t* bits, int32_t width, int32_t height)
{
    auto file = std::make_unique<ImageLib::Image>();
    if (bits == nullptr || !file->Create(width, height))
        return nullptr;
    // The product is taken in 64 bits so that a large picture can't overflow it.
    std::copy(bits, bits + int64_t{width} * height, file->mBits);
    return file;
}

} // namespace

// The caller owns the returned image. Null means there is no surface or its pixels could not be
// read.
MemoryImage* VelaAppBase::ReadDrawSurface()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return nullptr;
    const auto guard = LockDisplay();
    IDirectDrawSurface* surface = mDDInterface->mDrawSurface;
    auto* image = new DDImage(mDDInterface);
    // Read as a surface of its own, not as the one the 3D renderer draws on.
    mDDInterface->mDrawSurface = nullptr;
    image->SetSurface(surface);
    // This brings the pixels into mBits, so the image can do without the surface afterwards.
    image->GetBits();
    image->FreeSurface();
    image->mAdopted = false;
    // Put back before the result is tested, so the display has its surface again on the failing
    // path too.
    mDDInterface->mDrawSurface = surface;
    if (image->mBits == nullptr)
    {
        delete image;
        return nullptr;
    }
    return image;
}

MemoryImage* VelaAppBase::CopyScreenImage()
{
    return ReadDrawSurface();
}

void VelaAppBase::TakeScreenshot()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return;
    CreateDirectoryA(kScreenshotFolder, nullptr);
    // The highest number counts, not the number of files: with image1.png and image7.png the next
    // is image8.png. An empty folder starts at image1.png.
    int32_t highest = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(kScreenshotFolder) + "/*.png").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            int32_t number = 0;
            if (ScreenshotNumber(found.cFileName, &number))
                highest = std::max(highest, number);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Adding in 64 bits keeps INT32_MAX + 1 from overflowing before it is clamped.
    const std::string path = std::string(kScreenshotFolder) + "/image" +
                             StrFormat("%d.png", ClampToInt(int64_t{highest} + 1));

    std::unique_ptr<MemoryImage> frame(ReadDrawSurface());
    if (!frame)
        return;
    auto file = FileImageOf(frame->mBits, frame->mWidth, frame->mHeight);
    if (file)
        ImageLib::WritePNGImage(path, file.get());
    ResetUpdateTiming();
}

void VelaAppBase::DumpImages()
{
    // The folder holds one report only; the last one is removed with all its pictures.
    DeleteDirectoryTree(kDumpFolder);
    // Deleting the old folder may still be under way.
    bool made = false;
    for (int32_t i = 0; i < kDumpFolderTries && !made; ++i)
    {
        made = CreateDirectoryA(kDumpFolder, nullptr) != FALSE;
        if (!made)
            Sleep(kDumpFolderRetryDelay);
    }
    if (!made)
        return;
    FILE* html = PlatformOpenFile((std::string(kDumpFolder) + "/imagelist.html").c_str(), "w");
    if (html == nullptr)
        return;

    std::vector<std::pair<MemoryImage*, ImageMemory>> images;
    {
        // The sizes are taken in one pass under the lock and kept beside the pointers, so the
        // sorting, the rows and the totals all use the same numbers.
        const auto guard = LockDisplay();
        for (MemoryImage* image : mMemoryImageSet)
        {
            // An image without pixels has nothing to show.
            if (image->mWidth > 0 && image->mHeight > 0)
                images.emplace_back(image, MemoryOf(image));
        }
    }
    // Largest first; images of equal size keep the order they had in the set.
    std::stable_sort(images.begin(), images.end(),
                     [](const auto& a, const auto& b)
                     { return a.second.Total() > b.second.Total(); });
    // Only the amounts are added up; the texture flag and format of this record stay unused.
    ImageMemory sums;
    for (const auto& [image, memory] : images)
    {
        sums.mBits += memory.mBits;
        sums.mPalettized += memory.mPalettized;
        sums.mSurface += memory.mSurface;
        sums.mTexture += memory.mTexture;
        sums.mNativeAlpha += memory.mNativeAlpha;
        sums.mRLAlpha += memory.mRLAlpha;
        sums.mRLAdditive += memory.mRLAdditive;
    }

    std::fprintf(html, "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>%s\n</B></FONT><BR>\n",
                 LocalTimeText().c_str());
    std::fprintf(html, "Total Image Allocation: %s bytes<BR>", Bytes(sums.Total()).c_str());
    std::fprintf(html, "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>");
    auto cell = [html](const std::string& text)
    { std::fprintf(html, "<TD>%s</TD>\n", text.c_str()); };
    // The label serves as the format string, so it must hold exactly one %s. An empty amount
    // becomes a blank cell to keep the columns in line.
    auto amount = [&cell](const char* label, int64_t bytes)
    { cell(bytes > 0 ? StrFormat(label, Bytes(bytes).c_str()) : "&nbsp;"); };
    auto flag = [&cell](const char* name, bool set) { cell(set ? name : "&nbsp;"); };

    int32_t index = 0;
    for (const auto& [image, memory] : images)
    {
        // Files are numbered in sorted order, so img0000.png belongs to the largest image. The
        // number moves on even when no picture can be written, so names and rows stay matched.
        const std::string img = StrFormat("img%04d.png", index);
        const std::string thumb = StrFormat("thumb%04d.jpg", index);
        ++index;
        std::fprintf(html, "<TR>\n");
        std::fprintf(html, "<TD><A HREF=%s><IMG SRC=%s WIDTH=%d HEIGHT=%d></A></TD>\n", img.c_str(),
                     thumb.c_str(), kThumbnailSize, kThumbnailSize);
        std::fprintf(html, "<TD ALIGN=RIGHT>%d x %d<BR>%s bytes</TD>\n", image->mWidth,
                     image->mHeight, Bytes(memory.Total()).c_str());
        amount("mBits<BR>%s", memory.mBits);
        amount("Palletized<BR>%s", memory.mPalettized);
        amount("DDSurface<BR>%s", memory.mSurface);
        if (memory.mHasTexture)
            cell(StrFormat("Texture<BR>%s<BR>%s", TextureFormatName(memory.mTextureFormat),
                           Bytes(memory.mTexture).c_str()));
        else
            cell("&nbsp;");
        flag("Volatile", image->mVolatile);
        flag("Forced", image->mForced);
        flag("HasAlpha", image->mHasAlpha);
        flag("HasTrans", image->mHasTrans);
        amount("NativeAlpha<BR>%s", memory.mNativeAlpha);
        amount("RLAlpha<BR>%s", memory.mRLAlpha);
        amount("RLAdditive<BR>%s", memory.mRLAdditive);
        std::fprintf(html, "</TR>\n");

        // The pixels are fetched from a copy, because GetBits on the image itself could give it a
        // buffer it didn't have before.
        std::unique_ptr<MemoryImage> copy(PixelCopyOf(image));
        uint32_t* bits = copy ? copy->GetBits() : nullptr;
        // The row is already written and stays in the table, just without its picture files.
        if (bits == nullptr)
            continue;
        const int32_t width = copy->mWidth;
        const int32_t height = copy->mHeight;
        ImageLib::Image thumbnail;
        if (thumbnail.Create(kThumbnailSize, kThumbnailSize))
        {
            for (int32_t ty = 0; ty < kThumbnailSize; ++ty)
            {
                // Takes the source row under the middle of each thumbnail row. For a height of
                // 128, row 0 gives 64 / 64 = 1 and row 63 gives 8128 / 64 = 127, the last one, so
                // the index stays inside the picture. Width and height are scaled separately, so
                // the picture is stretched to a square.
                const int32_t sy = static_cast<int32_t>((ty + 0.5) * height) / kThumbnailSize;
                for (int32_t tx = 0; tx < kThumbnailSize; ++tx)
                {
                    const int32_t sx = static_cast<int32_t>((tx + 0.5) * width) / kThumbnailSize;
                    thumbnail.mBits[ty * kThumbnailSize + tx] = bits[int64_t{sy} * width + sx];
                }
            }
            ImageLib::WriteJPEGImage(std::string(kDumpFolder) + "/" + thumb, &thumbnail);
        }
        if (auto file = FileImageOf(bits, width, height))
            ImageLib::WritePNGImage(std::string(kDumpFolder) + "/" + img, file.get());
    }

    // This row must have as many cells as the ones above: the label stands under the pictures,
    // five sums follow, four blanks fill the flag columns and three sums end it.
    std::fprintf(html, "<TR>\n<TD>Totals</TD>\n");
    for (int64_t sum : {sums.Total(), sums.mBits, sums.mPalettized, sums.mSurface, sums.mTexture})
        cell(Bytes(sum));
    for (int i = 0; i < 4; ++i)
        cell("&nbsp;");
    for (int64_t sum : {sums.mNativeAlpha, sums.mRLAlpha, sums.mRLAdditive})
        cell(Bytes(sum));
    std::fprintf(html, "</TR>\n");
    std::fprintf(html, "</TABLE></CENTER></BODY></HTML>\n");
    std::fclose(html);
}

// The caller owns the result. DumpImages uses it to read an image's pixels without changing the
// image.
MemoryImage* VelaAppBase::PixelCopyOf(MemoryImage* image)
{
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    // A plain copy will do when there is no surface, when the bits are already in memory or when
    // the image is palettized.
    if (surfaceImage == nullptr || surfaceImage->mSurface == nullptr || image->mBits != nullptr ||
        image->IsPalettized())
        return new MemoryImage(*image);
    // The picture is only on the surface: read it from there, leaving the
    // image as it is.
    const auto guard = LockDisplay();
    auto* copy = new DDImage(mDDInterface);
    copy->SetSurface(surfaceImage->mSurface);
    copy->GetBits();
    // The surface still belongs to the original image, so the copy lets go of it once it has the
    // pixels.
    copy->FreeSurface();
    copy->mAdopted = false;
    return copy;
}

} // namespace Vela
