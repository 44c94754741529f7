#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

#include <cctype>
#include <optional>

namespace Vela
{

namespace
{

std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

MemoryImage* VelaAppBase::GetImage(const std::string&, bool)
{
    // Image files are read by the image file library, which is not here yet.
    return nullptr;
}

SharedImageRef VelaAppBase::GetSharedImage(const std::string& fileName, const std::string& variant,
                                           bool* isNew)
{
    const std::pair<std::string, std::string> key(UpperCase(fileName), UpperCase(variant));
    SharedImageRef ref;
    bool created = false;
    {
        std::optional<CritSectGuard> guard;
        if (mDDInterface)
            guard.emplace(mDDInterface->mCritSect);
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
    std::optional<CritSectGuard> guard;
    if (mDDInterface)
        guard.emplace(mDDInterface->mCritSect);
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
