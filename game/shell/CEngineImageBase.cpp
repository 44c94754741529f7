/*
 * Loads one image list at a time and draws, animates and frees its pictures. Load copies the
 * records from the resource reader and then fetches an image for each slot; the slot number ties
 * together the parallel arrays of entries, images, frames, directions and visibility. Load hides
 * every entry, so SetVisible has to come before Draw and Animate have anything to do. Several
 * slots may share one image pointer, which LoadSlotImage sets up and ReleaseAll allows for.
 */
#include "game/shell/CEngineImageBase.h"

#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "game/shell/CEngineResource.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

CEngineImageBase::CEngineImageBase(CEngineResource* resource, VelaAppBase* loader)
    : mResource(resource), mLoader(loader)
{
    // A direction must be 1 or -1: the zero from the member initializer would hold a ping-pong
    // entry on its frame.
    std::fill(std::begin(mDirections), std::end(mDirections), 1);
}

CEngineImageBase::~CEngineImageBase()
{
    // Owners release before deleting; a list deleted without that still frees its images.
    ReleaseAll();
}

bool CEngineImageBase::Load(const char* listName)
{
    // A list loaded twice would otherwise lose its first images.
    ReleaseAll();
    // The arrays are reset whole, not just up to the new count, so no slot keeps a name, frame or
    // visibility from the previous list.
    for (int32_t i = 0; i < kMaxEntries; ++i)
        mEntries[i] = CImageListEntry();
    std::fill(std::begin(mFrames), std::end(mFrames), 0);
    std::fill(std::begin(mDirections), std::end(mDirections), 1);
    std::fill(std::begin(mVisible), std::end(mVisible), 0);
    mCount = 0;

    int32_t count = 0;
    const CImageListEntry* entries = mResource->LoadImageList(listName, &count);
    if (entries)
    {
        // The reader never gives more than a list holds; the bound is kept here too.
        mCount = std::min(count, kMaxEntries);
        // The records belong to the resource and last until its next LoadImageList, so they are
        // copied. Animate also changes the copy.
        std::copy(entries, entries + mCount, mEntries);
    }

    mFailedImages.clear();
    // Slots are loaded in rising order because LoadSlotImage looks for a shared file among the
    // earlier slots. A failure does not stop the rest.
    for (int32_t slot = 0; slot < mCount; ++slot)
    {
        if (!LoadSlotImage(slot))
            mFailedImages.push_back(mEntries[slot].mImageFile);
    }
    return mFailedImages.empty();
}

bool CEngineImageBase::LoadSlotImage(int32_t slot)
{
    const CImageListEntry& entry = mEntries[slot];
    // An entry without a file is not a failure: its image stays null, and its rectangle can still
    // be asked for.
    if (entry.mImageFile[0] == '\0')
        return true;

    MemoryImage* image = nullptr;
    bool shared = false;
    for (int32_t earlier = 0; earlier < slot; ++earlier)
    {
        if (std::strcmp(mEntries[earlier].mImageFile, entry.mImageFile) == 0)
        {
            // This is null when the earlier slot failed. The file is then not tried again, but
            // this slot counts as failed too, so one name can appear twice in mFailedImages.
            image = mImages[earlier];
            shared = true;
            break;
        }
    }
    if (!shared)
        image = mLoader->GetImage(entry.mImageFile, true, false);
    if (!image)
        return false;

    mImages[slot] = image;
    const auto finish = [&entry, image]()
    {
        // The row count belongs to the image, not the slot: among animated slots sharing an image,
        // the last one loaded sets it for them all.
        if (entry.mMode != CImageListEntry::kStatic)
            image->mNumRows = entry.mFrameCount;
        image->Palettize();
    };
    // The loading thread makes most lists while a display change may walk every listed
    // image: a new one is finished before it is listed, one listed already under the lock.
    if (shared)
    {
        const auto guard = mLoader->LockDisplay();
        finish();
    }
    else
    {
        finish();
        mLoader->AddMemoryImage(image);
    }
    return true;
}

int32_t CEngineImageBase::FindEntry(const char* name) const
{
    for (int32_t slot = 0; slot < mCount; ++slot)
    {
        // The comparison is case-sensitive, and the lowest slot wins when names repeat.
        if (std::strcmp(mEntries[slot].mName, name) == 0)
            return slot;
    }
    return -1;
}

MemoryImage* CEngineImageBase::GetImage(const char* name) const
{
    const int32_t slot = FindEntry(name);
    // Null means either that no entry has the name or that the entry has no image.
    return slot < 0 ? nullptr : mImages[slot];
}

int32_t CEngineImageBase::GetEntryRect(const char* name, int32_t rect[4]) const
{
    const int32_t slot = FindEntry(name);
    if (slot < 0)
        return -1;
    const CImageListEntry& entry = mEntries[slot];
    rect[0] = entry.mX;
    rect[1] = entry.mWidth;
    rect[2] = entry.mY;
    rect[3] = entry.mHeight;
    return slot;
}

int32_t CEngineImageBase::GetFrameDelay(const char* name) const
{
    const int32_t slot = FindEntry(name);
    return slot < 0 ? 0 : mEntries[slot].mFrameDelay;
}

int32_t CEngineImageBase::SetVisible(const char* name, bool visible)
{
    const int32_t slot = FindEntry(name);
    if (slot >= 0)
        mVisible[slot] = visible ? 1 : 0;
    return slot;
}

void CEngineImageBase::Draw(Graphics* g, int32_t dx, int32_t dy)
{
    for (int32_t slot = 0; slot < mCount; ++slot)
    {
        if (mVisible[slot] && mImages[slot])
            g->DrawImageCel(mImages[slot], dx + mEntries[slot].mX, dy + mEntries[slot].mY,
                            mFrames[slot]);
    }
}

void CEngineImageBase::Animate(Widget* screen)
{
    const int32_t updateCount = screen->mUpdateCount;
    for (int32_t slot = 0; slot < mCount; ++slot)
    {
        CImageListEntry& entry = mEntries[slot];
        // A hidden entry keeps its frame and goes on from there when it is shown again.
        if (!mImages[slot] || !mVisible[slot] || entry.mMode == CImageListEntry::kStatic)
            continue;
        // A delay below 1 would divide by zero; such an entry steps every update.
        const int32_t delay = std::max(entry.mFrameDelay, 1);
        // Entries step on the screen's shared counter, not on timers of their own: a delay of 5
        // steps at updates 0, 5 and 10, and equal delays stay in step.
        if (updateCount % delay != 0)
            continue;
        const int32_t frameCount = entry.mFrameCount;
        int32_t& frame = mFrames[slot];
        switch (entry.mMode)
        {
            case CImageListEntry::kLoop:
                if (++frame >= frameCount)
                    frame = 0;
                break;
            // The mode is changed in this list's copy of the entry, so loading the list again
            // brings the animation back.
            case CImageListEntry::kOnce:
                // Past the last frame the entry draws nothing and stops animating.
                if (++frame >= frameCount)
                    entry.mMode = CImageListEntry::kStatic;
                break;
            case CImageListEntry::kPingPong:
                // With one frame the turn below would set the direction to -1 and move the frame
                // from 0 to -1.
                if (frameCount <= 1)
                    break;
                // The direction turns before the step, so the end frames are not shown twice: four
                // frames run 0, 1, 2, 3, 2, 1, 0, 1.
                if (frame >= frameCount - 1 && mDirections[slot] == 1)
                    mDirections[slot] = -1;
                else if (frame <= 0 && mDirections[slot] == -1)
                    mDirections[slot] = 1;
                frame += mDirections[slot];
                break;
            default:
                break;
        }
    }
}

void CEngineImageBase::ReleaseAll()
{
    for (int32_t slot = 0; slot < kMaxEntries; ++slot)
    {
        MemoryImage* image = mImages[slot];
        if (!image)
            continue;
        bool earlier = false;
        // With images A, B, A the third slot finds A in the first and leaves it alone. The
        // pointers must stay in the array until the loop ends, or this search would miss an image
        // already deleted.
        for (int32_t other = 0; other < slot && !earlier; ++other)
            earlier = mImages[other] == image;
        if (!earlier)
            delete image;
    }
    // Once the pointers are null a second call deletes nothing, so the destructor can follow an
    // explicit release.
    std::fill(std::begin(mImages), std::end(mImages), nullptr);
}

} // namespace Vela
