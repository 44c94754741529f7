#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Vela
{

// The last failure of a data file operation, for diagnostics only: nothing reads it back
// to decide anything, and nothing clears it.
extern int32_t DataFileLastError;

constexpr int32_t kDataFileOpenError = 0xF00001;
constexpr int32_t kDataFileWriteError = 0xF00002;
constexpr int32_t kDataFileFormatError = 0xF00003;
constexpr int32_t kDataFileMagicError = 0xF00004;
// Larger than anything its format can hold: refused before it is read.
constexpr int32_t kDataFileSizeError = 0xF00005;

// Where and why this thread's last open or save of a data file failed, in the system's
// words ("No space left on device"), so that the player can be told.
struct DataFileFailure
{
    std::string mPath;
    std::string mReason;
    // Where a refused player file was set aside, empty when it was not.
    std::string mKeptAs = {};
};
const DataFileFailure& DataFileLastFailure();

// A whole binary file in memory: read at once, written at once, optionally behind the
// four-byte magic "BIRD". The buffer keeps the magic when the file had it; callers skip
// it themselves. Callers interpret the bytes.
struct CDataFile
{
    static constexpr int32_t kPathSize = 65;
    static constexpr int32_t kMagicSize = 4;
    static const uint8_t kMagic[kMagicSize];

    // Open modes.
    static constexpr int32_t kModeRead = 1;
    static constexpr int32_t kModeCreate = 2;
    static constexpr int32_t kModeUpdate = 3;

    char mPath[kPathSize] = {};
    int32_t mSize = 0;
    uint8_t* mBuffer = nullptr;

    CDataFile() = default;
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;
    ~CDataFile() { Free(); }

    // False (the path left as it was) when the path does not fit.
    bool SetPath(const char* path);

    // Reads the file into a new buffer; an empty file, one larger than maxSize (refused
    // before anything is allocated or read), or one without the magic when it is
    // expected, is a failure that leaves no buffer. A file that cannot be opened leaves
    // the record as it was.
    bool Load(bool expectMagic, int32_t maxSize);

    // With the magic: the file becomes the magic and the buffer. Without it the file must
    // exist and the buffer replaces its first bytes; the rest of the file stays. Either
    // way the new contents go to a temporary file first, reach the disk, and only then
    // take the file's place, so a failed or interrupted save leaves the old file whole.
    bool Save(bool writeMagic);

    // The file, created or replaced, becomes exactly the buffer, through the same safe
    // replacement as Save.
    bool SaveWhole();

    // Keeps a file found damaged beside it, so that the save that follows does not lose
    // it: the buffer written to, or with no buffer the file itself moved to, the first
    // free name of "<path>.bad", "<path>.bad.1", "<path>.bad.2"... An earlier file set
    // aside is never replaced. The name used, or empty when none could be written.
    std::string SetAside();

    void Free();
    // A record file without the magic of at most maxSize bytes, read whole and handed to
    // read(bytes, size, &reason); one larger, or one that read refuses, is set aside
    // (SetAside) and is a size or format error whose failure names the reason and the
    // name it was kept as.
    template <typename Read> static bool LoadRecord(const char* path, int32_t maxSize, Read&& read);
    // The record file becomes exactly the bytes (SaveWhole).
    static bool SaveRecord(const char* path, const uint8_t* bytes, int32_t size);
    bool CheckMagic();

    // The buffer becomes a copy of the bytes.
    void Assign(const uint8_t* bytes, int32_t size);

    static FILE* Open(const char* path, int32_t mode);
    // -1 when the size cannot be taken or does not fit an int32.
    static int32_t GetFileSize(FILE* stream);
    static void Rewind(FILE* stream, int32_t offset);
    // Reads to the end of the file in chunks of 20 bytes, never more than capacity.
    static int32_t ReadAll(FILE* stream, uint8_t* destination, int32_t capacity);
    static bool Write(FILE* stream, const void* data, int32_t elementSize, int32_t count);
    static bool Close(FILE* stream);

    // Test hook: called with the temporary file's name once it holds the new contents,
    // before it takes the file's place; returning false stops the save there, as a crash
    // would.
    static bool (*sBeforeReplace)(const char* temporaryPath);

private:
    // The temporary file next to path, written with head and then body, takes the
    // place of path.
    static bool Replace(const char* path, const uint8_t* head, int32_t headSize,
                        const uint8_t* body, int32_t bodySize, bool replaceExisting = true);
    // Notes the failure of a record file that read or its size refused.
    static void NoteRefused(const char* path, int32_t code, const std::string& reason,
                            const std::string& keptAs);
};

template <typename Read> bool CDataFile::LoadRecord(const char* path, int32_t maxSize, Read&& read)
{
    CDataFile file;
    file.SetPath(path);
    if (!file.Load(false, maxSize))
    {
        if (DataFileLastError == kDataFileSizeError && DataFileLastFailure().mPath == path)
            NoteRefused(path, kDataFileSizeError, DataFileLastFailure().mReason, file.SetAside());
        return false;
    }
    std::string reason;
    if (!read(file.mBuffer, file.mSize, &reason))
    {
        NoteRefused(path, kDataFileFormatError, reason.empty() ? "the file is damaged" : reason,
                    file.SetAside());
        return false;
    }
    return true;
}

} // namespace Vela
