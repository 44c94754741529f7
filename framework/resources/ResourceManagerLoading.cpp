/*
 * Turns manifest records into live images, sounds and fonts, one record per step.
 * StartLoadResources sets the group and rewinds the three map positions; LoadNextResource then
 * loads the next pending image, sound or font, in that order, and LoadResources repeats it until
 * nothing is left or an error is recorded. A position stays on the record just loaded and moves on
 * in the next call, because that record now reports itself loaded. mHasFailed stops further steps
 * until LoadResources clears it.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/FontData.h"
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManagerFontRes.h"
#include "framework/resources/ResourceManagerImageRes.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "framework/sound/SoundManager.h"

#include <memory>

namespace Vela
{

namespace
{

// Texture hint bits the 3D renderer reads.
constexpr uint32_t kHintMinimizeSubdivisions = 1;
constexpr uint32_t kHintA4R4G4B4 = 4;
constexpr uint32_t kHintA8R8G8B8 = 8;

// Each pixel's alpha becomes the low (blue) byte of the alpha pixel.
void MergeAlpha(uint32_t* pixel, uint32_t alphaPixel)
{
    *pixel = (*pixel & 0x00FFFFFF) | ((alphaPixel & 0xFF) << 24);
}

// Splits at commas and white space and drops empty pieces: "Bold, Large" adds "Bold" and "Large".
void AddTags(ImageFont* font, const std::string& tags)
{
    std::string tag;
    for (size_t i = 0; i <= tags.size(); ++i)
    {
        // A comma is supplied one past the end so that the last tag is added by the same branch.
        char c = i < tags.size() ? tags[i] : ',';
        if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t')
        {
            if (!tag.empty())
                font->AddTag(tag);
            tag.clear();
        }
        else
            tag += c;
    }
}

} // namespace

// Does not clear an earlier error, so a caller that steps by itself gets false from the LoadNext
// calls while mHasFailed is set. An empty group name matches records of any group.
void ResourceManager::StartLoadResources(const std::string& group)
{
    mCurResGroup = group;
    mCurImageItr = mImageMap.begin();
    mCurSoundItr = mSoundMap.begin();
    mCurFontItr = mFontMap.begin();
}

bool ResourceManager::LoadResources(const std::string& group)
{
    mError.clear();
    mHasFailed = false;
    StartLoadResources(group);
    // An override of a load method must leave the record loaded before it returns true, or the
    // same record comes up again without end.
    while (LoadNextResource())
    {
    }
    // LoadNextResource returns false both when finished and when failed; only the flag tells them
    // apart. Records loaded before a failure stay loaded, so another attempt goes on from there.
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

bool ResourceManager::LoadNextResource()
{
    return LoadNextImage() || LoadNextSound() || LoadNextFont();
}

ResourceManager::BaseRes* ResourceManager::NextToLoad(ResMap& map, ResMap::iterator& position)
{
    for (; position != map.end(); ++position)
    {
        BaseRes* res = position->second;
        if (!mCurResGroup.empty() && res->mResGroup != mCurResGroup)
            continue;
        // A record with the path "!program" is passed over, since that path names no file.
        if (res->IsLoaded() || res->mFromProgram)
            continue;
        return res;
    }
    return nullptr;
}

bool ResourceManager::LoadNextImage()
{
    if (mHasFailed)
        return false;
    BaseRes* res = NextToLoad(mImageMap, mCurImageItr);
    // ReadImageEntry fills mImageMap with ImageRes records, which is what this unchecked cast
    // relies on.
    return res != nullptr && LoadImageResource(static_cast<ImageRes*>(res));
}

bool ResourceManager::LoadNextSound()
{
    if (mHasFailed)
        return false;
    BaseRes* res = NextToLoad(mSoundMap, mCurSoundItr);
    return res != nullptr && LoadSoundResource(static_cast<SoundRes*>(res));
}

bool ResourceManager::LoadNextFont()
{
    if (mHasFailed)
        return false;
    BaseRes* res = NextToLoad(mFontMap, mCurFontItr);
    return res != nullptr && LoadFontResource(static_cast<FontRes*>(res));
}

void ResourceManager::DeleteResources(const std::string& group)
{
    DeleteResourcesInMap(mImageMap, group);
    DeleteResourcesInMap(mSoundMap, group);
    DeleteResourcesInMap(mFontMap, group);
    mLoadedGroups.erase(group);
}

void ResourceManager::DeleteResourcesInMap(ResMap& map, const std::string& group)
{
    for (auto& [id, res] : map)
    {
        // The record stays in the map, so the load positions remain valid. An empty group name
        // frees the objects of every group.
        if (group.empty() || res->mResGroup == group)
            res->DeleteResource();
    }
}

bool ResourceManager::LoadImageResource(ImageRes* res)
{
    // AlphaImageColor is state outside the record, so it is set just around this call and then put
    // back to 0xFFFFFF, the same value as a record's default.
    ImageLib::AlphaImageColor = res->mAlphaColor;
    bool isNew = false;
    SharedImageRef ref = mApp->GetSharedImage(res->mPath, res->mVariant, &isNew);
    ImageLib::AlphaImageColor = 0xFFFFFF;

    auto* image = dynamic_cast<MemoryImage*>(ref.GetImage());
    if (image == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));
    // An image that already existed is taken as it is, so the alpha files are not merged into it
    // again.
    if (isNew)
    {
        if (!res->mAlphaImage.empty() && !LoadAlphaImage(res, image))
            return false;
        if (!res->mAlphaGridImage.empty() && !LoadAlphaGridImage(res, image))
            return false;
    }

    // The loading thread finishes the image while a display change may walk every image.
    const auto guard = mApp->LockDisplay();
    image->UpdateAlphaFlags();
    res->mImage = ref;
    image->mPurge = res->mPurgeBits;
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    if (res->mDDSurface)
    {
        image->UpdateAlphaFlags();
        // Translucent images are blended from memory and never get a surface.
        if (!image->mHasAlpha)
        {
            if (surfaceImage != nullptr)
                surfaceImage->mSurfaceHoldsPixels = true;
            // Set before the PurgeBits test at the end, so an opaque surface image gives up its
            // bits even without a nobits attribute.
            image->mPurge = true;
        }
    }
    if (res->mPalletize)
    {
        // Palettizing now would throw the surface away again.
        if (surfaceImage != nullptr && surfaceImage->mSurface != nullptr)
            image->mPalettize = true;
        else
            image->Palettize();
    }
    if (res->mA4R4G4B4)
        image->mTextureHints |= kHintA4R4G4B4;
    if (res->mA8R8G8B8)
        image->mTextureHints |= kHintA8R8G8B8;
    if (res->mMinimizeSubdivisions)
        image->mTextureHints |= kHintMinimizeSubdivisions;
    if (res->mAnimInfo.mAnimType != AnimType_None)
    {
        // A shared image may already carry animation data, so the old object is freed first. The
        // image gets its own copy, not a pointer into the record.
        delete image->mAnimInfo;
        image->mAnimInfo = new AnimInfo(res->mAnimInfo);
    }
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    // Purging stays last because the steps above may still need the pixels.
    if (image->mPurge)
        image->PurgeBits();
    return true;
}

bool ResourceManager::LoadAlphaImage(ImageRes* res, MemoryImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(res->mAlphaImage, true));
    if (alpha == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaImage.c_str()));
    // This lock ends with the method, before LoadImageResource takes its own.
    const auto guard = mApp->LockDisplay();
    uint32_t* bits = nullptr;
    // The sizes are compared first, so GetBits is called only when they match; null bits are
    // reported with the same message.
    if (alpha->mWidth != image->mWidth || alpha->mHeight != image->mHeight ||
        (bits = image->GetBits()) == nullptr)
    {
        return Fail(StrFormat("AlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                              res->mAlphaImage.c_str()));
    }
    // Widened before multiplying, because the product may not fit an int: 50000 by 50000 is
    // 2,500,000,000.
    int64_t count = static_cast<int64_t>(image->mWidth) * image->mHeight;
    for (int64_t i = 0; i < count; ++i)
        MergeAlpha(&bits[i], alpha->mBits[i]);
    image->NoteBitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(ImageRes* res, MemoryImage* image)
{
    std::unique_ptr<ImageLib::Image> grid(ImageLib::GetImage(res->mAlphaGridImage, true));
    if (grid == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaGridImage.c_str()));
    const auto guard = mApp->LockDisplay();
    // The grid image covers one cel and is merged into each cel in turn. Whole division leaves a
    // remainder alone: 100 pixels in 3 columns give cels of 33, and the last pixel column keeps
    // its alpha.
    int celWidth = image->mWidth / res->mCols;
    int celHeight = image->mHeight / res->mRows;
    uint32_t* bits = nullptr;
    if (grid->mWidth != celWidth || grid->mHeight != celHeight ||
        (bits = image->GetBits()) == nullptr)
    {
        return Fail(StrFormat("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                              res->mAlphaGridImage.c_str()));
    }
    for (int row = 0; row < res->mRows; ++row)
    {
        for (int col = 0; col < res->mCols; ++col)
        {
            for (int y = 0; y < celHeight; ++y)
            {
                // In an image 128 wide with cels of 32 by 32, row 1, col 2 and y 5 start at (32 +
                // 5) * 128 + 64 = 4800.
                uint32_t* line = bits + static_cast<int64_t>(row * celHeight + y) * image->mWidth +
                                 col * celWidth;
                const uint32_t* alphaLine = grid->mBits + static_cast<int64_t>(y) * celWidth;
                for (int x = 0; x < celWidth; ++x)
                    MergeAlpha(&line[x], alphaLine[x]);
            }
        }
    }
    image->NoteBitsChanged();
    return true;
}

bool ResourceManager::LoadSoundResource(SoundRes* res)
{
    SoundManager* soundManager = mApp->GetSoundManager();
    // The id is used up only on success, so a failed load leaves it for the next sound. A freed
    // sound record that is loaded again gets a new id.
    if (!soundManager->LoadSound(mCurSoundId, res->mPath))
        return Fail(StrFormat("Failed to load sound: %s", res->mPath.c_str()));
    // A volume of 0 is a real setting and is passed on, while a pan of 0 is not.
    if (res->mVolume >= 0)
        soundManager->SetBaseVolume(mCurSoundId, res->mVolume);
    if (res->mPan != 0)
        soundManager->SetBasePan(mCurSoundId, res->mPan);
    res->mSoundId = mCurSoundId++;
    return true;
}

bool ResourceManager::LoadFontResource(FontRes* res)
{
    Font* font = nullptr;
    if (!res->mImagePath.empty())
    {
        MemoryImage* image = mApp->GetImage(res->mImagePath, true);
        if (image == nullptr)
            return Fail(StrFormat("Failed to load image: %s", res->mImagePath.c_str()));
        delete res->mImage;
        // The record owns the image from here on, even if the font then fails; the next attempt or
        // DeleteResource frees it.
        res->mImage = image;
        font = new ImageFont(image, res->mPath);
    }
    else if (res->mPath.compare(0, 5, "!ref:") == 0)
    {
        // "!ref:Small" looks up the id "Small" as written, with no default prefix. Fonts load in
        // id order, so within one pass the font referred to must sort first or be loaded already.
        std::string refId = res->mPath.substr(5);
        Font* refFont = GetFont(refId);
        if (refFont == nullptr)
            return Fail("Ref font not found: " + refId);
        font = refFont->Duplicate();
    }
    else
        font = new ImageFont(mApp, res->mPath);

    // The constructors return no result, so their outcome is read from mFontData here.
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (imageFont == nullptr || imageFont->mFontData == nullptr ||
        !imageFont->mFontData->mInitialized)
    {
        delete font;
        return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
    }
    if (!res->mTags.empty())
        AddTags(imageFont, res->mTags);
    res->mFont = font;
    return true;
}

} // namespace Vela
