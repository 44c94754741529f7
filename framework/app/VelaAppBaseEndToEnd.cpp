/*
 * Drives a run from a script and collects a text summary of what the run read. StartEndToEndRun
 * loads the script, FeedInputScript hands it the update count until it is done, and the registry
 * and file notes build lines that NoteStateRead stores. WriteStateSummary has GetStateSummary
 * assemble the lines and then writes them out. An empty mStateFilePath switches off both the
 * collecting and the writing.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/MersenneTwister.h"
#include "platform/registry/Registry.h"

#include <cstdio>

// End-to-end runs: a script drives the program headless, and a summary of what
// a replay must reproduce is written at exit, so that a recorded run and its
// replay can be compared line by line.

namespace Vela
{

namespace
{

// Bounds the log of a long run; the count of what was left out still shows.
constexpr size_t kMaxStateReads = 1000;

// The arithmetic wraps modulo 2^32, and the order of the bytes matters as well as their values. A
// count of 0 touches no byte and returns the start value.
uint32_t HashBytes(const uint8_t* bytes, size_t count)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

} // namespace

void VelaAppBase::StartEndToEndRun()
{
    if (!mInputScriptPath.empty())
    {
        std::string error;
        if (!mInputScript.LoadFile(mInputScriptPath, &error))
        {
            FatalErrorBox(error);
            ExitAfterDisplayRestore(kFailureExitCode);
        }
    }
    if (!mEndToEndDataPath.empty())
    {
        Buffer data;
        ReadBufferFromFile(mEndToEndDataPath, &data);
    }
}

void VelaAppBase::FeedInputScript()
{
    if (!mInputScript.Done())
        mInputScript.Feed(mUpdateCount, mLoadingCompletedUpdate, mHWnd);
}

void VelaAppBase::MarkInputScript(const std::string& name)
{
    mInputScript.Mark(name, mUpdateCount);
}

void VelaAppBase::NoteStateRead(const std::string& line)
{
    if (mStateFilePath.empty())
        return;
    // After 1200 reads, the first 1000 are kept as lines and the other 200 are only counted.
    if (mStateReads.size() < kMaxStateReads)
        mStateReads.push_back(line);
    else
        ++mStateReadsLeftOut;
}

void VelaAppBase::NoteRegistryRead(const std::string& valueName, bool found, DWORD type,
                                   const BYTE* data, DWORD length)
{
    if (mStateFilePath.empty())
        return;
    std::string value;
    // A four-byte REG_DWORD is logged as a readable number, lowest byte first: bytes 01 02 00 00
    // give 1 + 2 * 256 = 513. Other data is logged by type, length and hash, with hash 0 for a
    // null pointer.
    if (!found)
        value = "absent";
    else if (type == REG_DWORD && data != nullptr && length == 4)
        value = std::to_string(static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                     static_cast<uint32_t>(data[3]) << 24));
    else
        value = "type " + std::to_string(type) + " bytes " + std::to_string(length) + " hash " +
                std::to_string(data != nullptr ? HashBytes(data, length) : 0);
    NoteStateRead("registry " + valueName + " " + value);
}

void VelaAppBase::NoteFileRead(const std::string& path, bool found, const Buffer& buffer)
{
    if (mStateFilePath.empty())
        return;
    // The buffer is not looked at when the file was not found.
    const size_t length = found ? static_cast<size_t>(buffer.GetDataLen()) : 0;
    NoteStateRead("file " + path + " " +
                  (found ? std::to_string(length) + " bytes hash " +
                               std::to_string(HashBytes(buffer.GetDataPtr(), length))
                         : std::string("absent")));
}

// Asking for the next random number uses it up, so a call in the middle of a run would change what
// the program draws afterwards.
void VelaAppBase::GetStateSummary(std::vector<std::string>* lines)
{
    lines->push_back("updates " + std::to_string(mUpdateCount));
    // The generator's next value shows whether both runs drew as many numbers.
    lines->push_back("next random " + std::to_string(Rand()));
    lines->insert(lines->end(), mStateReads.begin(), mStateReads.end());
    if (mStateReadsLeftOut > 0)
        lines->push_back("reads left out " + std::to_string(mStateReadsLeftOut));
}

void VelaAppBase::NotifyRunEnded()
{
    if (mUpdateObserver)
        mUpdateObserver->RunEnded(*this);
}

void VelaAppBase::WriteStateSummary()
{
    if (mStateFilePath.empty())
        return;
    std::vector<std::string> lines;
    GetStateSummary(&lines);
    FILE* file = std::fopen(mStateFilePath.c_str(), "w");
    if (file == nullptr)
        return;
    for (const std::string& line : lines)
        std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

} // namespace Vela
