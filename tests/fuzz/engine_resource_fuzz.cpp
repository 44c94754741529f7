// The readers of the game's data descriptor, text table and screen image
// lists, from memory. Input: one byte choosing the reader (0 descriptor,
// 1 text table, 2 image list, by its value modulo 3), then the file, magic
// included. What reads must write back to bytes that read the same.

#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using namespace Vela;

void Descriptor(const uint8_t* bytes, int32_t size)
{
    CEngineHeader header;
    if (!CEngineResource::ReadDescriptor(bytes, size, &header))
        return;
    // The names are read as texts the window title and the settings key are made of.
    CEngineResource resource("");
    resource.mHeader = header;
    if (resource.GetWindowTitle().size() >
            sizeof(header.mProductName) + sizeof(header.mProductVersion) + 3 ||
        resource.GetRegistryKey().size() >
            sizeof(header.mRegistryPrefix) + sizeof(header.mProductName))
        std::abort();
    std::vector<uint8_t> written(CDataFile::kMagicSize + CEngineHeader::kSize);
    header.Encode(written.data() + CDataFile::kMagicSize);
    CEngineHeader again;
    std::vector<uint8_t> rewritten(written.size());
    if (!CEngineResource::ReadDescriptor(written.data(), static_cast<int32_t>(written.size()),
                                         &again))
        std::abort();
    again.Encode(rewritten.data() + CDataFile::kMagicSize);
    if (rewritten != written)
        std::abort();
}

void TextTable(const uint8_t* bytes, int32_t size)
{
    CEngineResource resource("");
    if (!CEngineResource::ReadTextTable(bytes, size, &resource.mTextTable))
    {
        if (!resource.mTextTable.empty())
            std::abort();
        return;
    }
    // Each key finds a text: its own entry's or an earlier one with the same key.
    for (const CTextTableEntry& entry : resource.mTextTable)
    {
        const char* text = resource.GetText(entry.mKey);
        if (text == nullptr || std::strlen(text) >= CTextTableEntry::kTextSize)
            std::abort();
    }
    (void)resource.GetText("missing key");
}

void ImageList(const uint8_t* bytes, int32_t size)
{
    std::vector<CImageListEntry> entries;
    if (!CEngineResource::ReadImageList(bytes, size, &entries))
    {
        if (!entries.empty())
            std::abort();
        return;
    }
    if (entries.size() > static_cast<size_t>(CEngineResource::kMaxImageListEntries))
        std::abort();
    auto encode = [](const std::vector<CImageListEntry>& list)
    {
        std::vector<uint8_t> out(CDataFile::kMagicSize + list.size() * CImageListEntry::kSize);
        for (size_t i = 0; i < list.size(); ++i)
            list[i].Encode(out.data() + CDataFile::kMagicSize + i * CImageListEntry::kSize);
        return out;
    };
    std::vector<uint8_t> written = encode(entries);
    std::vector<CImageListEntry> again;
    if (!CEngineResource::ReadImageList(written.data(), static_cast<int32_t>(written.size()),
                                        &again) ||
        encode(again) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1u << 24)
        return 0;
    const uint8_t* bytes = data + 1;
    const int32_t length = static_cast<int32_t>(size - 1);
    switch (data[0] % 3)
    {
        case 0:
            Descriptor(bytes, length);
            break;
        case 1:
            TextTable(bytes, length);
            break;
        default:
            ImageList(bytes, length);
            break;
    }
    return 0;
}
