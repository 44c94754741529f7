/*
 * Reads a whole file into one buffer and writes it back by way of a temporary file. Load measures,
 * allocates and reads; Save, SaveWhole, SaveRecord and the copy made by SetAside end in Replace,
 * which writes a ".tmp" file, flushes it and renames it to the target. NoteFailure records an
 * error code shared by all threads, and a path and reason kept per thread. The buffer belongs to
 * its CDataFile and is deleted by Free, which Load and Assign call before filling a new one.
 */
#include "game/shell/CDataFile.h"

#include "platform/file/File.h"
#include "platform/file/FileAttributes.h"
#include "platform/file/FileSystem.h"
#include "platform/file/StdioFile.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Vela
{

int32_t DataFileLastError = 0;

namespace
{

// Per thread, so the reason one thread reads is not replaced by a save failing in another.
thread_local DataFileFailure LastFailure;

// A code of 0 leaves the last error code as it was.
void NoteFailure(const std::string& path, int32_t code, const std::string& reason)
{
    if (code != 0)
        DataFileLastError = code;
    LastFailure.mPath = path;
    LastFailure.mReason = reason;
    // Otherwise the name kept for an earlier failure would stay attached to this one.
    LastFailure.mKeptAs.clear();
}

// Keeps the code and the platform's reason for the call that just failed on the path.
void NoteFailure(const std::string& path, int32_t code)
{
    NoteFailure(path, code, PlatformLastErrorText());
}

} // namespace

const DataFileFailure& DataFileLastFailure()
{
    return LastFailure;
}

const uint8_t CDataFile::kMagic[kMagicSize] = {'B', 'I', 'R', 'D'};

bool (*CDataFile::sBeforeReplace)(const char* temporaryPath) = nullptr;

bool CDataFile::SetPath(const char* path)
{
    const size_t length = std::strlen(path);
    // The terminator needs a place too: 64 characters fit in the 65 bytes, 65 do not.
    if (length >= sizeof(mPath))
        return false;
    std::memcpy(mPath, path, length + 1);
    return true;
}

bool CDataFile::Load(bool expectMagic, int32_t maxSize)
{
    FILE* stream = Open(mPath, kModeRead);
    if (!stream)
        return false;
    // The old buffer goes only after the open succeeded. A failure from here on leaves none, which
    // SetAside takes as the sign to move the file itself.
    Free();
    const int32_t measured = GetFileSize(stream);
    // Also a file too large to measure.
    if (measured < 0 || measured > maxSize)
    {
        Close(stream);
        NoteFailure(mPath, kDataFileSizeError, "the file is too large");
        return false;
    }
    if (measured > 0)
    {
        mBuffer = new uint8_t[measured];
        // mSize is what was really read, which may be less than was measured.
        mSize = ReadAll(stream, mBuffer, measured);
    }
    Close(stream);
    if (mSize <= 0)
    {
        Free();
        NoteFailure(mPath, 0, "the file is empty");
        return false;
    }
    if (expectMagic && !CheckMagic())
    {
        Free();
        NoteFailure(mPath, kDataFileMagicError, "the file is damaged");
        return false;
    }
    return true;
}

bool CDataFile::Save(bool writeMagic)
{
    // The buffer must hold only what follows the magic; one that still starts with it, as Load
    // leaves it, would get it twice.
    if (writeMagic)
        return Replace(mPath, kMagic, kMagicSize, mBuffer, mSize);

    // The buffer goes over the start of the file as it stands; what lies beyond stays.
    FILE* stream = Open(mPath, kModeUpdate);
    if (!stream)
        return false;
    const int32_t oldSize = GetFileSize(stream);
    // Long enough for both: a 100 byte file and a 40 byte buffer give 100 bytes with 40 to 99
    // kept, while a 120 byte buffer gives 120.
    std::vector<uint8_t> contents(static_cast<size_t>(std::max(oldSize, mSize)));
    const int32_t oldRead = oldSize > 0 ? ReadAll(stream, contents.data(), oldSize) : 0;
    Close(stream);
    // After a partial read the rest of contents would be zeros and would overwrite the part that
    // has to stay, so the save stops.
    if (oldSize < 0 || oldRead != oldSize)
    {
        DataFileLastError = kDataFileOpenError;
        return false;
    }
    if (mSize > 0)
        std::memcpy(contents.data(), mBuffer, static_cast<size_t>(mSize));
    return Replace(mPath, nullptr, 0, contents.data(), static_cast<int32_t>(contents.size()));
}

bool CDataFile::SaveWhole()
{
    return Replace(mPath, nullptr, 0, mBuffer, mSize);
}

bool CDataFile::SaveRecord(const char* path, const uint8_t* bytes, int32_t size)
{
    CDataFile file;
    file.SetPath(path);
    file.Assign(bytes, size);
    return file.SaveWhole();
}

std::string CDataFile::SetAside()
{
    // Enough names for every damaged file a player may meet; past them nothing is kept.
    constexpr int32_t kNames = 1000;
    // Tries ".bad", then ".bad.1" up to ".bad.999".
    for (int32_t number = 0; number < kNames; ++number)
    {
        std::string name = std::string(mPath) + ".bad";
        if (number > 0)
            name.append(".").append(std::to_string(number));
        if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        // Another name taken meanwhile is tried again with the next number.
        const bool kept = mBuffer ? Replace(name.c_str(), nullptr, 0, mBuffer, mSize, false)
                                  : MoveFileA(mPath, name.c_str()) != 0;
        if (kept)
            return name;
        // A name still free after the failure means the write or move itself did not work, so
        // further numbers are not tried.
        if (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES)
            return "";
    }
    return "";
}

void CDataFile::NoteRefused(const char* path, int32_t code, const std::string& reason,
                            const std::string& keptAs)
{
    // NoteFailure clears mKeptAs, so the name has to be set after it.
    NoteFailure(path, code, reason);
    LastFailure.mKeptAs = keptAs;
}

void CDataFile::Free()
{
    delete[] mBuffer;
    mBuffer = nullptr;
    mSize = 0;
}

bool CDataFile::CheckMagic()
{
    // The size is checked before the bytes, so a file under four bytes is not compared past its
    // end.
    if (mBuffer && mSize >= kMagicSize && std::memcmp(mBuffer, kMagic, kMagicSize) == 0)
        return true;
    DataFileLastError = kDataFileMagicError;
    return false;
}

void CDataFile::Assign(const uint8_t* bytes, int32_t size)
{
    // The bytes must not lie in this object's own buffer, which is deleted before the copy.
    Free();
    if (size <= 0)
        return;
    mBuffer = new uint8_t[size];
    mSize = size;
    std::memcpy(mBuffer, bytes, static_cast<size_t>(size));
}

FILE* CDataFile::Open(const char* path, int32_t mode)
{
    const char* modeText = nullptr;
    switch (mode)
    {
        case kModeRead:
            modeText = "rb";
            break;
        case kModeCreate:
            modeText = "wb";
            break;
        case kModeUpdate:
            modeText = "r+b";
            break;
        default:
            return nullptr;
    }
    FILE* stream = PlatformOpenFile(path, modeText);
    if (!stream)
        NoteFailure(path, kDataFileOpenError);
    return stream;
}

int32_t CDataFile::GetFileSize(FILE* stream)
{
    if (std::fseek(stream, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(stream);
    // Back to the start, so that ReadAll can follow at once.
    std::fseek(stream, 0, SEEK_SET);
    // Where long has 64 bits, a larger size would not survive the cast below.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(size);
}

void CDataFile::Rewind(FILE* stream, int32_t offset)
{
    // If the second seek fails, the stream is left at the start.
    std::fseek(stream, 0, SEEK_SET);
    std::fseek(stream, offset, SEEK_SET);
}

int32_t CDataFile::ReadAll(FILE* stream, uint8_t* destination, int32_t capacity)
{
    constexpr int32_t kChunk = 20;
    int32_t total = 0;
    while (total < capacity)
    {
        // A capacity of 50 is read as 20, 20 and 10 bytes.
        const size_t got =
            std::fread(destination + total, 1,
                       static_cast<size_t>(std::min(kChunk, capacity - total)), stream);
        // The end of the file and a read error look the same here; the caller just gets a smaller
        // total.
        if (got == 0)
            break;
        total += static_cast<int32_t>(got);
    }
    return total;
}

bool CDataFile::Write(FILE* stream, const void* data, int32_t elementSize, int32_t count)
{
    // Nothing to write counts as success.
    if (elementSize <= 0 || count <= 0)
        return true;
    if (std::fwrite(data, static_cast<size_t>(elementSize), static_cast<size_t>(count), stream) ==
        static_cast<size_t>(count))
        return true;
    DataFileLastError = kDataFileWriteError;
    return false;
}

bool CDataFile::Close(FILE* stream)
{
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(stream) == 0)
        return true;
    DataFileLastError = kDataFileWriteError;
    return false;
}

bool CDataFile::Replace(const char* path, const uint8_t* head, int32_t headSize,
                        const uint8_t* body, int32_t bodySize, bool replaceExisting)
{
    // A temporary file left by an earlier crash is simply written over.
    const std::string temporary = std::string(path) + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        NoteFailure(path, kDataFileOpenError);
        return false;
    }
    DWORD written = 0;
    // Each step runs only if those before it succeeded, and an empty head or body is skipped. The
    // flush comes before the rename, or a power loss could leave the final name on contents that
    // never reached the disk.
    bool complete =
        (headSize <= 0 || WriteFile(file, head, static_cast<DWORD>(headSize), &written, nullptr)) &&
        (bodySize <= 0 || WriteFile(file, body, static_cast<DWORD>(bodySize), &written, nullptr)) &&
        FlushFileBuffers(file);
    // The reason is taken before the clean-up calls replace it.
    if (!complete)
        NoteFailure(path, kDataFileWriteError);
    // The handle is closed in either case, before the delete or rename below. A close error counts
    // only if the writes went well, so the first reason is kept.
    if (!CloseHandle(file) && complete)
    {
        NoteFailure(path, kDataFileWriteError);
        complete = false;
    }
    if (!complete)
    {
        DeleteFileA(temporary.c_str());
        return false;
    }
    if (sBeforeReplace && !sBeforeReplace(temporary.c_str()))
        return false;
    // Without the flag the move fails on a name that exists, which keeps SetAside from overwriting
    // an earlier file.
    const DWORD replace = replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0;
    if (!MoveFileExA(temporary.c_str(), path, replace | MOVEFILE_WRITE_THROUGH))
    {
        NoteFailure(path, kDataFileWriteError);
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Vela
