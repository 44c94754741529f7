/*
 * Carries out the registry calls on an in-memory key tree and saves the whole tree after each
 * change. A handle stands for a hive, a list of key names and an access mask, not for a key
 * object. Resolve turns it into the key at every use, checking handle and rights and loading the
 * file on first need. Public methods take mLock where they touch shared state, and the private
 * helpers rely on it being held; the mutex is not recursive, so helpers must not call the public
 * methods.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/process/LastError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFileFormat.h"
#include "platform/registry/RegistryName.h"

#include <cstring>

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
    // Set whatever the outcome: a file that fails to load is not tried again until Reload.
    mLoaded = true;
    mPersistence.Load(mHives);
}

LONG RegistryStore::Save()
{
    return mPersistence.Save(mHives);
}

// The two predefined handles are not in mOpenKeys; they stand for a hive's root, with an empty
// path and full access. Other handles are looked up by value and not dereferenced, so an unknown
// one is simply refused.
bool RegistryStore::Describe(HKEY key, OpenKey& description)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        description = OpenKey{key == HKEY_CURRENT_USER ? RegistryFileFormat::kCurrentUser
                                                       : RegistryFileFormat::kLocalMachine,
                              {},
                              KEY_ALL_ACCESS};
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

// Walks down from the hive's root; an empty path gives the root itself. Returns null as soon as a
// name is absent. The hives must be loaded, as at() throws for an unknown id.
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

// Checks in order the handle, the rights and whether the key still exists. All bits of
// neededAccess must be granted, and 0 asks for none. ERROR_KEY_DELETED also covers a key that a
// reload did not find in the file; the handle works again once a key of that path exists.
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

// Walks subKey from the base key and, if create is set, adds the names that are missing. With "A"
// present, creating "A\B" opens A, adds B and reports REG_CREATED_NEW_KEY. An empty or null subKey
// gives a second handle to the base key.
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
    // Resolve has already accepted the handle, so this cannot fail; it supplies the path to extend
    // and the base's access.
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
            // The right to create comes from the base handle and matters only when a key is really
            // missing.
            if ((description.access & KEY_CREATE_SUB_KEY) == 0 && !madeAny)
            {
                return ERROR_ACCESS_DENIED;
            }
            bool created = false;
            child = key->AddChild(name, created);
            madeAny = true;
        }
        key = child;
        // Takes the stored spelling, which may differ in case from the one asked for.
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
    // Up to here the mask was the base handle's; the new handle gets the one requested.
    description.access = access;
    // The record's own address serves as the handle, so it is unique while the handle is open.
    // mOpenKeys owns the record until Close.
    auto open = std::make_unique<OpenKey>(description);
    *result = reinterpret_cast<HKEY>(open.get());
    mOpenKeys[open.get()] = std::move(open);
    return ERROR_SUCCESS;
}

LONG RegistryStore::Close(HKEY key)
{
    // Predefined handles have no record to free, and closing them leaves them usable.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
    {
        return ERROR_SUCCESS;
    }
    std::lock_guard<std::mutex> guard(mLock);
    // Frees only the handle's record; the key stays in the tree.
    return mOpenKeys.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// With data null it reports only type and size, so a caller can ask for the size first and then
// fetch. A null valueName means the value with the empty name.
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
    // Nothing is copied when the buffer is too small: for 8 bytes of data and a size of 4, size
    // becomes 8 and the caller can retry. The type has been delivered by then.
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
    // Stores exactly size bytes, zero bytes included, and adds no terminator.
    key->SetValue(valueName == nullptr ? "" : valueName, type,
                  std::string(reinterpret_cast<const char*>(data), size));
    // If saving fails the caller gets the error, but the new value stays in memory and goes out
    // with the next save.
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
    // Without a name the call would aim at the handle's own key, which cannot be deleted this way.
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
    // Stops one name short, at the parent, because the parent's map owns the key to be removed.
    for (size_t i = 0; i + 1 < names.size() && parent != nullptr; ++i)
    {
        parent = parent->Child(names[i]);
    }
    RegistryKey* target = parent == nullptr ? nullptr : parent->Child(names.back());
    if (target == nullptr)
    {
        return ERROR_FILE_NOT_FOUND;
    }
    // Only a key without subkeys can go; its values go with it. Handles still open on it get
    // ERROR_KEY_DELETED from then on.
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
    // Frees every key object. Open handles survive this because they hold names, which are looked
    // up in the new tree.
    Load();
}

std::string RegistryStore::FilePath()
{
    std::lock_guard<std::mutex> guard(mLock);
    // The path is known only after loading, so asking for it may read the file.
    EnsureLoaded();
    return mPersistence.FilePath();
}
