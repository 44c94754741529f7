#pragma once

#include "platform/Types.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryPersistence.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The process's one settings store: the key tree of both hives, the open key handles and
// the file behind them. Every operation takes the store's lock; results are the registry
// calls' error codes.
class RegistryStore
{
public:
    static RegistryStore& Instance();

    LONG Open(HKEY base, const char* subKey, DWORD access, bool create, HKEY* result,
              DWORD* disposition);
    LONG Close(HKEY key);
    LONG Query(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size);
    LONG Set(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size);
    LONG DeleteValue(HKEY key, const char* valueName);
    LONG DeleteKey(HKEY key, const char* subKey);

    void Reload();
    std::string FilePath();

private:
    // What an open handle names: a hive and the key names below its root.
    struct OpenKey
    {
        uint32_t hive;
        std::vector<std::string> path;
        DWORD access;
    };

    RegistryStore() = default;
    void EnsureLoaded();
    void Load();
    LONG Save();
    // Fills the hive, path and access a handle stands for; false for an unknown handle.
    bool Describe(HKEY key, OpenKey& description);
    RegistryKey* Find(uint32_t hive, const std::vector<std::string>& path);
    LONG Resolve(HKEY key, DWORD neededAccess, RegistryKey*& found);

    std::mutex mLock;
    bool mLoaded = false;
    RegistryPersistence mPersistence;
    std::map<uint32_t, std::unique_ptr<RegistryKey>> mHives;
    std::map<const void*, std::unique_ptr<OpenKey>> mOpenKeys; // by handle
};
