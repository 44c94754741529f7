#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

#include <memory>

namespace Vela
{

MemoryImage* VelaAppBase::GetImage(const std::string& path, bool commitBits)
{
    std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(path, true));
    if (!file)
        return nullptr;
    // Decoded outside the display lock, made and filled under it: a display change walks
    // every image while the loading thread makes its own.
    const auto guard = LockDisplay();
    MemoryImage* image = NewDisplayImage();
    // The decoded pixels become the image's own, without a copy.
    const int32_t width = file->GetWidth();
    const int32_t height = file->GetHeight();
    if (!image->AdoptBits(file->ReleaseBits(), width, height, commitBits))
    {
        delete image;
        return nullptr;
    }
    return image;
}

SharedImageRef VelaAppBase::GetSharedImage(const std::string& fileName, const std::string& variant,
                                           bool* isNew)
{
    const std::pair<std::string, std::string> key(StringToUpper(fileName), StringToUpper(variant));
    SharedImageRef ref;
    bool created = false;
    {
        const auto guard = LockDisplay();
        auto [entry, inserted] = mSharedImageMap.try_emplace(key);
        created = inserted;
        ref = &entry->second;
    }
    if (isNew)
        *isNew = created;
    if (created)
    {
        // Loaded outside the lock; a name beginning with '!' only names an
        // image that the caller fills.
        SharedImage* record = ref.mSharedImage;
        if (!fileName.empty() && fileName[0] == '!')
            record->mImage = NewDisplayImage();
        else
            record->mImage = GetImage(fileName, false);
    }
    return ref;
}

void VelaAppBase::PurgeSharedImages()
{
    const auto guard = LockDisplay();
    if (!mSharedImagesChanged)
        return;
    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
    {
        if (it->second.mRefCount == 0)
        {
            delete it->second.mImage;
            it = mSharedImageMap.erase(it);
        }
        else
        {
            ++it;
        }
    }
    mSharedImagesChanged = false;
}

} // namespace Vela
