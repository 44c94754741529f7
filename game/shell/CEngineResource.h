#pragma once

#include "game/shell/CDataFile.h"
#include "game/shell/CEngineHeader.h"
#include "game/shell/CImageListEntry.h"
#include "game/shell/CTextTableEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vela
{

// The game's data descriptor: its header, the text table every text the player reads
// comes from, and the reader of the screens' image lists, all found beside the
// descriptor. Damaged files read as missing ones: a zero header, an empty table, no list.
class CEngineResource
{
public:
    static constexpr int32_t kPathSize = 64;
    static constexpr int32_t kMaxImageListEntries = 401;
    // Far more texts than the game has keys for.
    static constexpr int32_t kMaxTextEntries = 4096;
    // The largest files the formats hold; a larger one is refused unread.
    static constexpr int32_t kMaxDescriptorSize = CDataFile::kMagicSize + CEngineHeader::kSize;
    static constexpr int32_t kMaxTextTableSize =
        CDataFile::kMagicSize + 4 + kMaxTextEntries * CTextTableEntry::kSize;
    static constexpr int32_t kMaxImageListSize =
        CDataFile::kMagicSize + kMaxImageListEntries * CImageListEntry::kSize;

    CEngineHeader mHeader;
    std::vector<CTextTableEntry> mTextTable;
    char mDescriptorPath[kPathSize] = {};
    char mBaseDirectory[kPathSize] = {};
    // Serves every read of the descriptor's files; after an image list it keeps that
    // file, so that asking for the same list again reads nothing.
    CDataFile* mDescriptorFile;
    // The records of the image list asked for last.
    std::vector<CImageListEntry> mImageList;

    // Told of every file of the descriptor's that cannot be read, with the reason.
    using ErrorLog = std::function<void(const std::string& line)>;
    ErrorLog mErrorLog;

    explicit CEngineResource(const char* descriptorPath, ErrorLog errorLog = nullptr);
    CEngineResource(const CEngineResource&) = delete;
    CEngineResource& operator=(const CEngineResource&) = delete;
    virtual ~CEngineResource();

    // The text of the first entry with exactly this key; null when there is none.
    const char* GetText(const char* key) const;

    // The records of the list of that screen, valid until the next call; null (count
    // untouched) when the list cannot be read.
    const CImageListEntry* LoadImageList(const char* screenName, int32_t* count);

    // Product name, " - " and product version.
    std::string GetWindowTitle() const;
    // Registry-key prefix followed by the product name.
    std::string GetRegistryKey() const;

    // Readers of whole files in memory, magic included; false when the bytes are not a
    // sound file of their kind.
    static bool ReadDescriptor(const uint8_t* bytes, int32_t size, CEngineHeader* header);
    static bool ReadTextTable(const uint8_t* bytes, int32_t size,
                              std::vector<CTextTableEntry>* table);
    static bool ReadImageList(const uint8_t* bytes, int32_t size,
                              std::vector<CImageListEntry>* entries);

    // The writers of the three files, for the tools that make the game's data.
    static bool SaveDescriptor(const char* path, const CEngineHeader& header);
    static bool SaveTextTable(const char* path, const std::vector<CTextTableEntry>& table);
    // False for a list the reader would refuse (too many or invalid entries).
    static bool SaveImageList(const char* path, const std::vector<CImageListEntry>& entries);

private:
    void ReadHeader();
    void ReadTable();
    // Logs the file as unreadable: the reason its load gave, or the damage found in it.
    void LogUnread(const char* path, bool loaded);
};

} // namespace Vela
