/*
 * Reads the descriptor, its text table and the screens' image lists through one reused CDataFile,
 * and writes the same three formats. The constructor sets the base directory, then ReadHeader
 * decodes the header and goes on to ReadTable, which needs the table name found there; a failure
 * on the way leaves the later steps undone. LoadImageList takes over the same file object for each
 * list asked for. The static readers expect whole files with the magic, while the static writers
 * build the bytes that come after it.
 */
#include "game/shell/CEngineResource.h"

#include "game/shell/CDataFile.h"
#include "game/shell/DataFields.h"

#include <cstring>
#include <utility>

namespace Vela
{

namespace
{

constexpr int32_t kMagicSize = CDataFile::kMagicSize;
// A text table is the magic, a 4-byte count and then the records.
constexpr int32_t kTextCountOffset = kMagicSize;
constexpr int32_t kTextEntriesOffset = kTextCountOffset + 4;

// Writes the bytes behind the magic.
bool SaveWithMagic(const char* path, const std::vector<uint8_t>& bytes)
{
    CDataFile file;
    if (!file.SetPath(path))
        return false;
    // The bytes given here start after the magic, unlike a loaded buffer, which starts with it.
    file.Assign(bytes.data(), static_cast<int32_t>(bytes.size()));
    return file.Save(true);
}

// Copies text into a path field; false when it does not fit.
bool SetPath(char (&field)[CEngineResource::kPathSize], const std::string& text)
{
    return SetFieldText(field, CEngineResource::kPathSize, text.c_str());
}

} // namespace

CEngineResource::CEngineResource(const char* descriptorPath, ErrorLog errorLog)
    : mDescriptorFile(new CDataFile()), mErrorLog(std::move(errorLog))
{
    // A path that does not fit is not cut to one that names another file.
    if (!SetPath(mDescriptorPath, descriptorPath))
        return;
    // The directory keeps its trailing slash so that file names can be joined straight on:
    // "data/main.dat" gives "data/". Without a slash it stays empty, and the other files are
    // looked for by bare name.
    const char* slash = std::strrchr(mDescriptorPath, '/');
    if (!slash)
        slash = std::strrchr(mDescriptorPath, '\\');
    if (slash)
        std::memcpy(mBaseDirectory, mDescriptorPath,
                    static_cast<size_t>(slash - mDescriptorPath + 1));
    ReadHeader();
}

CEngineResource::~CEngineResource()
{
    delete mDescriptorFile;
}

void CEngineResource::ReadHeader()
{
    if (!mDescriptorFile->SetPath(mDescriptorPath) ||
        !mDescriptorFile->Load(true, kMaxDescriptorSize))
    {
        LogUnread(mDescriptorPath, false);
        return;
    }
    const bool read = ReadDescriptor(mDescriptorFile->mBuffer, mDescriptorFile->mSize, &mHeader);
    // Decode has already filled mHeader, so the buffer can go before ReadTable loads another file
    // through the same object.
    mDescriptorFile->Free();
    if (!read)
    {
        LogUnread(mDescriptorPath, true);
        return;
    }
    ReadTable();
}

void CEngineResource::ReadTable()
{
    // The name comes from the descriptor file: it names a file beside it, never a path.
    const char* name = mHeader.mTextTableName;
    if (name[0] == '\0' || std::strpbrk(name, "/\\:"))
    {
        // The descriptor is named here, not the table, because the unusable name came from it.
        LogUnread(mDescriptorPath, true);
        return;
    }
    const std::string path = std::string(mBaseDirectory) + mHeader.mTextTableName + ".qxt";
    if (!mDescriptorFile->SetPath(path.c_str()) || !mDescriptorFile->Load(true, kMaxTextTableSize))
    {
        LogUnread(path.c_str(), false);
        return;
    }
    // The buffer stays until the next image list is read.
    if (!ReadTextTable(mDescriptorFile->mBuffer, mDescriptorFile->mSize, &mTextTable))
        LogUnread(path.c_str(), true);
}

void CEngineResource::LogUnread(const char* path, bool loaded)
{
    if (!mErrorLog)
        return;
    // The last failure is shared by all data files, so its reason is used just when it concerns
    // this path; otherwise the general wording stands.
    const DataFileFailure& failure = DataFileLastFailure();
    const std::string reason =
        !loaded && failure.mPath == path ? failure.mReason : "the file is damaged";
    mErrorLog(std::string("Cannot read ") + path + ": " + reason);
}

const char* CEngineResource::GetText(const char* key) const
{
    for (const CTextTableEntry& entry : mTextTable)
    {
        if (std::strcmp(entry.mKey, key) == 0)
            return entry.mText;
    }
    return nullptr;
}

const CImageListEntry* CEngineResource::LoadImageList(const char* screenName, int32_t* count)
{
    char path[kPathSize];
    if (!SetPath(path, std::string(mBaseDirectory) + screenName + ".qxi"))
        return nullptr;
    // A buffer held under this same path is used again. One from another file, such as the text
    // table after construction, is dropped so that the load below takes place.
    if (std::strcmp(path, mDescriptorFile->mPath) != 0)
        mDescriptorFile->Free();
    const bool read = !mDescriptorFile->mBuffer;
    if (read)
    {
        mDescriptorFile->SetPath(path);
        if (!mDescriptorFile->Load(true, kMaxImageListSize))
        {
            LogUnread(path, false);
            return nullptr;
        }
    }
    // A repeated request skips the disk but still decodes the records anew into mImageList, which
    // is why earlier pointers do not outlast a call.
    if (!ReadImageList(mDescriptorFile->mBuffer, mDescriptorFile->mSize, &mImageList))
    {
        // Without this the damaged bytes would stay under this path, and the next request would
        // decode them again instead of reading the file.
        mDescriptorFile->Free();
        LogUnread(path, true);
        return nullptr;
    }
    // A list cut short still shows what it has, but the missing pictures are told.
    const int32_t tail = (mDescriptorFile->mSize - kMagicSize) % CImageListEntry::kSize;
    // Told when the file is read from disk, not when the held buffer is reused. Two whole records
    // and part of a third report that the file ends inside entry 3 and that 2 entries are read.
    if (read && tail != 0 && mErrorLog)
        mErrorLog(std::string("Cannot read all of ") + path + ": the file ends inside entry " +
                  std::to_string(mImageList.size() + 1) + ", so only " +
                  std::to_string(mImageList.size()) + " entries are read");
    *count = static_cast<int32_t>(mImageList.size());
    mImageList.reserve(1); // an empty list is still a list, not a failure
    return mImageList.data();
}

std::string CEngineResource::GetWindowTitle() const
{
    return std::string(mHeader.mProductName) + " - " + mHeader.mProductVersion;
}

std::string CEngineResource::GetRegistryKey() const
{
    // No separator is put between the two, so the prefix has to bring its own.
    return std::string(mHeader.mRegistryPrefix) + mHeader.mProductName;
}

bool CEngineResource::ReadDescriptor(const uint8_t* bytes, int32_t size, CEngineHeader* header)
{
    // Decode reads a full header without checking, so a shorter file is refused first and the
    // caller's header keeps its values.
    if (size < kMagicSize + CEngineHeader::kSize)
    {
        DataFileLastError = kDataFileFormatError;
        return false;
    }
    header->Decode(bytes + kMagicSize);
    return true;
}

bool CEngineResource::ReadTextTable(const uint8_t* bytes, int32_t size,
                                    std::vector<CTextTableEntry>* table)
{
    table->clear();
    if (size < kTextEntriesOffset)
    {
        DataFileLastError = kDataFileFormatError;
        return false;
    }
    const int32_t count = ReadFieldInt32(bytes + kTextCountOffset);
    // The count comes from the file and is checked before the table is resized. The product is
    // taken in 64 bits, as a large count would overflow 32 and could pass the test. Bytes left
    // over after the last record are accepted.
    if (count < 0 ||
        static_cast<int64_t>(count) * CTextTableEntry::kSize > size - kTextEntriesOffset)
    {
        DataFileLastError = kDataFileFormatError;
        return false;
    }
    table->resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*table)[i].Decode(bytes + kTextEntriesOffset + i * CTextTableEntry::kSize);
    return true;
}

bool CEngineResource::ReadImageList(const uint8_t* bytes, int32_t size,
                                    std::vector<CImageListEntry>* entries)
{
    entries->clear();
    // A trailing partial record is no record.
    const int32_t count = size < kMagicSize ? 0 : (size - kMagicSize) / CImageListEntry::kSize;
    // A file of just the magic is a valid empty list; a shorter one is refused. The upper bound
    // equals the 401 slots of CEngineImageBase.
    if (size < kMagicSize || count > kMaxImageListEntries)
    {
        DataFileLastError = kDataFileFormatError;
        return false;
    }
    // Any mode and frame count reads: the image list guards the rows it cuts.
    entries->resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*entries)[i].Decode(bytes + kMagicSize + i * CImageListEntry::kSize);
    return true;
}

bool CEngineResource::SaveDescriptor(const char* path, const CEngineHeader& header)
{
    std::vector<uint8_t> bytes(CEngineHeader::kSize);
    header.Encode(bytes.data());
    return SaveWithMagic(path, bytes);
}

bool CEngineResource::SaveTextTable(const char* path, const std::vector<CTextTableEntry>& table)
{
    // The reader's offsets count from the start of the file. Here the magic is left out, so the
    // count sits at 0 and the records start at 4.
    const size_t payloadCount = kTextEntriesOffset - kMagicSize;
    std::vector<uint8_t> bytes(payloadCount + table.size() * CTextTableEntry::kSize);
    WriteFieldInt32(bytes.data(), static_cast<int32_t>(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        table[i].Encode(bytes.data() + payloadCount + i * CTextTableEntry::kSize);
    return SaveWithMagic(path, bytes);
}

bool CEngineResource::SaveImageList(const char* path, const std::vector<CImageListEntry>& entries)
{
    // The reader would refuse such a list, so it is turned down before anything is written.
    if (entries.size() > static_cast<size_t>(kMaxImageListEntries))
        return false;
    std::vector<uint8_t> bytes(entries.size() * CImageListEntry::kSize);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Encode(bytes.data() + i * CImageListEntry::kSize);
    return SaveWithMagic(path, bytes);
}

} // namespace Vela
