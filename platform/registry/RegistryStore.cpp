#include "platform/registry/RegistryStore.h"

#include "platform/process/LastError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFileFormat.h"
#include "platform/registry/RegistryFileReader.h"
#include "platform/registry/RegistryFileWriter.h"
#include "platform/registry/RegistryName.h"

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
constexpr uint32_t kCurrentUser = 0x80000001u;
constexpr uint32_t kLocalMachine = 0x80000002u;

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
        missing = errno == ENOENT;
        return false;
    }
    bytes.clear();
    char block[65536];
    for (;;)
    {
        const ssize_t got = read(file, block, sizeof(block));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0 || bytes.size() > RegistryFileFormat::kMaxFileSize)
        {
            close(file);
            return got == 0 || bytes.size() > RegistryFileFormat::kMaxFileSize;
        }
        bytes.append(block, static_cast<size_t>(got));
    }
}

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
    const bool synced = fsync(file) == 0;
    return close(file) == 0 && synced;
}
} // namespace

RegistryStore& RegistryStore::Instance()
{
    // Never destroyed: settings may be written from static destructors.
    static RegistryStore* store = new RegistryStore();
    return *store;
}

void RegistryStore::EnsureLoaded()
{
    if (!mLoaded)
    {
        Load();
    }
}

void RegistryStore::Load()
{
    mLoaded = true;
    mSaveFailureReported = false;
    mHives.clear();
    const std::string folder = StoreFolder();
    mFilePath = folder.empty() ? std::string() : folder + "/registry.dat";
    if (mFilePath.empty())
    {
        std::fprintf(stderr, "settings: no home folder; settings are kept for this run only\n");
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
        bool good = reader.Decode(mHives);
        std::string error = reader.Error();
        for (const auto& [id, root] : mHives)
        {
            if (good && id != kCurrentUser && id != kLocalMachine)
            {
                good = false;
                error = "unknown hive " + std::to_string(id);
            }
        }
        if (!good)
        {
            mHives.clear();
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
                mFilePath.clear();
            }
        }
    }
    for (uint32_t id : {kCurrentUser, kLocalMachine})
    {
        if (mHives.count(id) == 0)
        {
            mHives[id] = std::make_unique<RegistryKey>(std::string());
        }
    }
}

LONG RegistryStore::Save()
{
    if (mFilePath.empty())
    {
        return ERROR_SUCCESS;
    }
    std::map<uint32_t, const RegistryKey*> hives;
    for (const auto& [id, root] : mHives)
    {
        hives[id] = root.get();
    }
    const std::string bytes = RegistryFileWriter().Encode(hives);
    const std::string folder = std::filesystem::path(mFilePath).parent_path().string();
    const std::string temporary = mFilePath + ".tmp." + std::to_string(getpid());
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    unlink(temporary.c_str()); // left over by an earlier process of the same id
    if (!WriteWholeFile(temporary, bytes) || std::rename(temporary.c_str(), mFilePath.c_str()) != 0)
    {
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
    mSaveFailureReported = false;
    return ERROR_SUCCESS;
}

bool RegistryStore::Describe(HKEY key, OpenKey& description)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        description =
            OpenKey{key == HKEY_CURRENT_USER ? kCurrentUser : kLocalMachine, {}, KEY_ALL_ACCESS};
        return true;
    }
    auto found = mOpenKeys.find(key);
    if (found == mOpenKeys.end())
    {
        return false;
    }
    description = *found->second;
    return true;
}

RegistryKey* RegistryStore::Find(uint32_t hive, const std::vector<std::string>& path)
{
    RegistryKey* key = mHives.at(hive).get();
    for (const std::string& name : path)
    {
        key = key->Child(name);
        if (key == nullptr)
        {
            return nullptr;
        }
    }
    return key;
}

LONG RegistryStore::Resolve(HKEY handle, DWORD neededAccess, RegistryKey*& found)
{
    OpenKey description{};
    if (!Describe(handle, description))
    {
        return ERROR_INVALID_HANDLE;
    }
    if ((description.access & neededAccess) != neededAccess)
    {
        return ERROR_ACCESS_DENIED;
    }
    EnsureLoaded();
    found = Find(description.hive, description.path);
    return found == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

LONG RegistryStore::Open(HKEY base, const char* subKey, DWORD access, bool create, HKEY* result,
                         DWORD* disposition)
{
    if (result == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::lock_guard<std::mutex> guard(mLock);
    OpenKey description{};
    RegistryKey* key = nullptr;
    const LONG status = Resolve(base, 0, key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    Describe(base, description);
    bool madeAny = false;
    for (const std::string& name : RegistryPathNames(subKey))
    {
        RegistryKey* child = key->Child(name);
        if (child == nullptr && !create)
        {
            return ERROR_FILE_NOT_FOUND;
        }
        if (child == nullptr)
        {
            if ((description.access & KEY_CREATE_SUB_KEY) == 0 && !madeAny)
            {
                return ERROR_ACCESS_DENIED;
            }
            bool created = false;
            child = key->AddChild(name, created);
            madeAny = true;
        }
        key = child;
        description.path.push_back(key->Name());
    }
    if (madeAny)
    {
        Save(); // a failure is reported; the key lives on in memory and goes with the next save
    }
    if (disposition != nullptr)
    {
        *disposition = madeAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    description.access = access;
    auto open = std::make_unique<OpenKey>(description);
    *result = reinterpret_cast<HKEY>(open.get());
    mOpenKeys[open.get()] = std::move(open);
    return ERROR_SUCCESS;
}

LONG RegistryStore::Close(HKEY key)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        return ERROR_SUCCESS;
    }
    std::lock_guard<std::mutex> guard(mLock);
    return mOpenKeys.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegistryStore::Query(HKEY handle, const char* valueName, DWORD* type, BYTE* data, DWORD* size)
{
    if (data != nullptr && size == nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(mLock);
    RegistryKey* key = nullptr;
    const LONG status = Resolve(handle, KEY_QUERY_VALUE, key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    const RegistryValue* value = key->Value(valueName == nullptr ? "" : valueName);
    if (value == nullptr)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr)
    {
        *type = value->type;
    }
    const DWORD needed = static_cast<DWORD>(value->data.size());
    if (data != nullptr && *size < needed)
    {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr)
    {
        std::memcpy(data, value->data.data(), needed);
    }
    if (size != nullptr)
    {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

LONG RegistryStore::Set(HKEY handle, const char* valueName, DWORD type, const BYTE* data,
                        DWORD size)
{
    if (data == nullptr && size != 0)
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(mLock);
    RegistryKey* key = nullptr;
    const LONG status = Resolve(handle, KEY_SET_VALUE, key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    key->SetValue(valueName == nullptr ? "" : valueName, type,
                  std::string(reinterpret_cast<const char*>(data), size));
    return Save();
}

LONG RegistryStore::DeleteValue(HKEY handle, const char* valueName)
{
    std::lock_guard<std::mutex> guard(mLock);
    RegistryKey* key = nullptr;
    const LONG status = Resolve(handle, KEY_SET_VALUE, key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    if (!key->RemoveValue(valueName == nullptr ? "" : valueName))
    {
        return ERROR_FILE_NOT_FOUND;
    }
    return Save();
}

LONG RegistryStore::DeleteKey(HKEY handle, const char* subKey)
{
    const std::vector<std::string> names = RegistryPathNames(subKey);
    if (names.empty())
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(mLock);
    RegistryKey* parent = nullptr;
    const LONG status = Resolve(handle, 0, parent);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    for (size_t i = 0; i + 1 < names.size() && parent != nullptr; ++i)
    {
        parent = parent->Child(names[i]);
    }
    RegistryKey* target = parent == nullptr ? nullptr : parent->Child(names.back());
    if (target == nullptr)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    if (target->HasChildren())
    {
        return ERROR_ACCESS_DENIED;
    }
    parent->RemoveChild(names.back());
    return Save();
}

void RegistryStore::Reload()
{
    std::lock_guard<std::mutex> guard(mLock);
    Load();
}

std::string RegistryStore::FilePath()
{
    std::lock_guard<std::mutex> guard(mLock);
    EnsureLoaded();
    return mFilePath;
}
