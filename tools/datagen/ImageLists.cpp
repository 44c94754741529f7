/*
 * Builds the table of image lists once, on the first call of All, and finds lists and entries in
 * it by exact name; the three makers fill in the fields that a kind of entry has in common.
 */
#include "tools/datagen/ImageLists.h"

namespace DataGen
{

// The result points into entries, so it holds only while that vector is unchanged; null if the
// name is missing.
const ListEntry* ImageList::Find(const std::string& entry) const
{
    for (const ListEntry& candidate : entries)
    {
        if (candidate.name == entry)
            return &candidate;
    }
    return nullptr;
}

const std::vector<ImageList>& ImageLists::All()
{
    static const std::vector<ImageList> kLists = []
    {
        std::vector<ImageList> lists;
        // Must stay first: All promises "game" at the front.
        AddGameList(&lists);
        AddMenuLists(&lists);
        AddPlayLists(&lists);
        return lists;
    }();
    return kLists;
}

const ImageList* ImageLists::Find(const std::string& list)
{
    for (const ImageList& candidate : All())
    {
        if (candidate.name == list)
            return &candidate;
    }
    return nullptr;
}

ListEntry ImageLists::Place(const std::string& name, Box box, const char* readBy)
{
    // The empty file name makes the generator skip drawing while still storing the rectangle.
    return {name, kStatic, box.x, box.y, box.width, box.height, 1, 1, PictureKind::kNone,
            0,    0,       "",    readBy};
}

ListEntry ImageLists::Still(const std::string& name, Box box, PictureKind kind, int32_t a,
                            const std::string& file, const char* readBy)
{
    return {name, kStatic, box.x, box.y, box.width, box.height, 1, 1, kind, a, 0, file, readBy};
}

ListEntry ImageLists::Strip(const std::string& name, Box cell, int32_t frames, int32_t delay,
                            PictureKind kind, int32_t a, int32_t b, const std::string& file,
                            const char* readBy)
{
    // The box is one frame, not the picture: a 40x40 cell with 4 frames means a picture of 40x160.
    return {name,  kLoop, cell.x, cell.y, cell.width, cell.height, frames,
            delay, kind,  a,      b,      file,       readBy};
}

} // namespace DataGen
