/*
 * Finds the store file, reads it into the hives and writes it back as a whole. Load picks the
 * path, clears away temporaries of dead processes, decodes the file and makes sure both root keys
 * exist. Save encodes the hives into a temporary file beside the store and renames it over the
 * store. The two share mFilePath: Load empties it when there is no usable location or the file
 * must not be overwritten, and Save then does nothing. Load therefore has to run before Save.
 */
#include "platform/registry/RegistryPersistence.h"

#include "platform/process/LastError.h"
#include "platform/process/Process.h"
#include "platform/registry/RegistryFileFormat.h"
#include "platform/registry/RegistryFileReader.h"
#include "platform/registry/RegistryFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Tries XDG_CONFIG_HOME, then HOME, then the user database, and returns an empty string if none
// gives a folder. Only absolute paths are taken, as a relative one would move the store with the
// working directory.
std::string StoreFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
    {
        return std::string(config) + "/vela";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        return std::string(home) + "/.config/vela";
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
    {
        return std::string(found->pw_dir) + "/.config/vela";
    }
    return std::string();
}

// The whole file; false when it cannot be read (missing tells the two apart).
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing)
{
    missing = false;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        // ENOTDIR means that part of the path is not a folder, so the file cannot exist either.
        missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    bytes.clear();
    char block[65536];
    for (;;)
    {
        const ssize_t got = read(file, block, sizeof(block));
        // A signal interrupted the read before it delivered anything; try again.
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        // The size is tested before the next block is added, so memory stays bounded even for a
        // huge file: at most one block beyond the limit is held. An oversized file ends the loop
        // like a complete one and returns true with the bytes read so far.
        if (got <= 0 || bytes.size() > RegistryFileFormat::kMaxFileSize)
        {
            close(file);
            return got == 0 || bytes.size() > RegistryFileFormat::kMaxFileSize;
        }
        bytes.append(block, static_cast<size_t>(got));
    }
}

// A save writes the store's path, this and its process id, then renames it to the store.
constexpr const char* kTemporaryInfix = ".tmp.";

// A run killed while saving leaves its temporary file behind; nobody else removes it.
void RemoveStaleTemporaries(const std::string& store)
{
    const std::filesystem::path storePath(store);
    const std::string prefix = storePath.filename().string() + kTemporaryInfix;
    std::error_code error;
    std::filesystem::directory_iterator entry(storePath.parent_path(), error);
    // The error code overloads keep a missing or unreadable folder from throwing; the loop then
    // just ends.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        // substr throws when its start lies beyond the end, hence the min for names shorter than
        // the prefix.
        const std::string digits = name.substr(std::min(prefix.size(), name.size()));
        // Only names a save writes: a process id, with fewer digits than an int holds.
        if (name.compare(0, prefix.size(), prefix) != 0 || digits.empty() || digits[0] == '0' ||
            digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        {
            continue;
        }
        // Nine digits at most keep stoi in range, since 999999999 is below the largest 32-bit int.
        // For "registry.dat.tmp.4242" the file goes only if process 4242 is not running, because a
        // live one may be in the middle of its save.
        if (!Platform::ProcessRunning(std::stoi(digits)))
        {
            unlink(entry->path().c_str());
        }
    }
}

// Creates the file, readable and writable by its owner only, and returns true once all bytes are
// written and synced. O_EXCL makes it fail if the path exists, so the caller unlinks leftovers
// first. On failure a partial file may remain, which the caller removes.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
    {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size())
    {
        // write may take fewer bytes than offered, so each round continues at done.
        const ssize_t put = write(file, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
        {
            continue;
        }
        if (put <= 0)
        {
            close(file);
            return false;
        }
        done += static_cast<size_t>(put);
    }
    // Synced before the caller renames it, so that the store's name does not come to point at data
    // that has not reached the disk.
    const bool synced = fsync(file) == 0;
    // close stands first so that it runs even when the sync failed.
    return close(file) == 0 && synced;
}
} // namespace

// Replaces the hives with the file's content. A missing file leaves them empty but keeps the path,
// so the first save creates it; an unreadable one clears the path. Whatever happens, both root
// keys exist on return.
void RegistryPersistence::Load(Hives& hives)
{
    mSaveFailureReported = false;
    hives.clear();
    const std::string folder = StoreFolder();
    mFilePath = folder.empty() ? std::string() : folder + "/registry.dat";
    if (mFilePath.empty())
    {
        std::fprintf(stderr, "settings: no home folder; settings are kept for this run only\n");
    }
    if (!mFilePath.empty())
    {
        RemoveStaleTemporaries(mFilePath);
    }
    std::string bytes;
    bool missing = false;
    if (!mFilePath.empty() && !ReadWholeFile(mFilePath, bytes, missing) && !missing)
    {
        std::fprintf(stderr, "settings: cannot read %s (%s); settings are kept for this run only\n",
                     mFilePath.c_str(), std::strerror(errno));
        mFilePath.clear(); // never overwrite a store that could not be read
    }
    else if (!mFilePath.empty() && !missing)
    {
        RegistryFileReader reader(bytes);
        bool good = reader.Decode(hives);
        std::string error = reader.Error();
        // Decoding accepts a hive by its id alone; an id other than the two known ones makes the
        // whole file count as damaged.
        for (const auto& [id, root] : hives)
        {
            if (good && id != RegistryFileFormat::kCurrentUser &&
                id != RegistryFileFormat::kLocalMachine)
            {
                good = false;
                error = "unknown hive " + std::to_string(id);
            }
        }
        if (!good)
        {
            // Drops whatever was decoded before the fault, so that no half-read tree is used.
            hives.clear();
            // Keep the damaged file for whoever wants to look at it; the next write would
            // replace it otherwise.
            const std::string kept = mFilePath + ".damaged";
            if (std::rename(mFilePath.c_str(), kept.c_str()) == 0)
            {
                std::fprintf(stderr, "settings: %s is damaged (%s); moved to %s, starting empty\n",
                             mFilePath.c_str(), error.c_str(), kept.c_str());
            }
            else
            {
                std::fprintf(stderr,
                             "settings: %s is damaged (%s); left as it is, settings are kept for "
                             "this run only\n",
                             mFilePath.c_str(), error.c_str());
                // The damaged file is still in place, and an empty path keeps Save from replacing
                // it.
                mFilePath.clear();
            }
        }
    }
    // RegistryStore::Find looks hives up with at(), which throws for an absent id, so a root that
    // the file did not supply is added here.
    for (uint32_t id : {RegistryFileFormat::kCurrentUser, RegistryFileFormat::kLocalMachine})
    {
        if (hives.count(id) == 0)
        {
            hives[id] = std::make_unique<RegistryKey>(std::string());
        }
    }
}

// Writes all hives, whatever changed. Without a file path it reports success, as keeping settings
// in memory is then the intended mode.
LONG RegistryPersistence::Save(const Hives& hives)
{
    if (mFilePath.empty())
    {
        return ERROR_SUCCESS;
    }
    std::map<uint32_t, const RegistryKey*> roots;
    for (const auto& [id, root] : hives)
    {
        roots[id] = root.get();
    }
    const std::string bytes = RegistryFileWriter().Encode(roots);
    const std::string folder = std::filesystem::path(mFilePath).parent_path().string();
    // In the same folder as the store, since rename replaces a file in one step only within a file
    // system. The process id keeps two running programs from sharing a temporary.
    const std::string temporary = mFilePath + kTemporaryInfix + std::to_string(getpid());
    std::error_code ignored;
    // An error here needs no handling of its own: without the folder, creating the temporary fails
    // below.
    std::filesystem::create_directories(folder, ignored);
    unlink(temporary.c_str()); // left over by an earlier process of the same id
    if (!WriteWholeFile(temporary, bytes) || std::rename(temporary.c_str(), mFilePath.c_str()) != 0)
    {
        // Taken before unlink, which may set errno itself.
        const int error = errno;
        unlink(temporary.c_str());
        if (!mSaveFailureReported)
        {
            std::fprintf(stderr, "settings: cannot write %s (%s)\n", mFilePath.c_str(),
                         std::strerror(error));
            mSaveFailureReported = true;
        }
        return ERROR_CANTWRITE;
    }
    // A success arms the message again, so a later failure is reported anew.
    mSaveFailureReported = false;
    return ERROR_SUCCESS;
}
