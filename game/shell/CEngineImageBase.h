#pragma once

#include "game/shell/CImageListEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class CEngineResource;
class Graphics;
class MemoryImage;
class VelaAppBase;
class Widget;

// A screen's named pictures: the entries of one image list, each with its image, its
// rectangle and its animation. Entries are looked up by name; those made visible can be
// drawn and animated by the list itself. The list owns its images.
class CEngineImageBase
{
public:
    static constexpr int32_t kMaxEntries = 401;

    MemoryImage* mImages[kMaxEntries] = {};
    CImageListEntry mEntries[kMaxEntries];
    int32_t mFrames[kMaxEntries] = {};
    int32_t mDirections[kMaxEntries] = {};
    uint8_t mVisible[kMaxEntries] = {};
    int32_t mCount = 0;
    CEngineResource* mResource;
    VelaAppBase* mLoader;

    CEngineImageBase(CEngineResource* resource, VelaAppBase* loader);
    CEngineImageBase(const CEngineImageBase&) = delete;
    CEngineImageBase& operator=(const CEngineImageBase&) = delete;
    virtual ~CEngineImageBase();

    // Every picture the last Load could not load, in list order.
    std::vector<std::string> mFailedImages;

    // Fills the list from the named image list and loads its images, each file once.
    // A missing list gives an empty list; false when an image could not be loaded.
    bool Load(const char* listName);

    int32_t FindEntry(const char* name) const;
    MemoryImage* GetImage(const char* name) const;
    // Fills rect with x, width, y, height and returns the slot; -1 (rect untouched) when
    // no entry has the name.
    int32_t GetEntryRect(const char* name, int32_t rect[4]) const;
    // 0 when no entry has the name.
    int32_t GetFrameDelay(const char* name) const;
    int32_t SetVisible(const char* name, bool visible);

    // Draws the visible entries in slot order, each at its current frame.
    void Draw(Graphics* g, int32_t dx, int32_t dy);
    // Steps the visible animated entries whose frame delay divides the screen's update
    // count.
    void Animate(Widget* screen);

    // Deletes every image once and forgets them.
    void ReleaseAll();

private:
    bool LoadSlotImage(int32_t slot);
};

} // namespace Vela
