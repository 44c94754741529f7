#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

#include <memory>

namespace Vela
{

MemoryImage* VelaAppBase::GetImage(const std::string& path, bool commitBits, bool listed)
{
    std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(path, true));
    if (!file)
        return nullptr;
    // Decoded and made unlisted, without the display lock: a display change walks only the
    // listed images, while the loading thread makes its own.
    MemoryImage* image = NewDisplayImage(false);
    // The decoded pixels become the image's own, without a copy.
    const int32_t width = file->GetWidth();
    const int32_t height = file->GetHeight();
    if (!image->AdoptBits(file->ReleaseBits(), width, height, commitBits))
    {
        delete image;
        return nullptr;
    }
    if (listed)
        AddMemoryImage(image);
    return image;
}

SharedImageRef VelaAppBase::GetSharedImage(const std::string& fileName, const std::string& variant,
                                           bool* isNew, bool palettize)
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
        {
            record->mImage = NewDisplayImage();
        }
        else if (MemoryImage* image = GetImage(fileName, false, false))
        {
            if (palettize)
                image->Palettize();
            AddMemoryImage(image);
            record->mImage = image;
        }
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
