#include "framework/app/VelaAppBase.h"

#include "framework/app/PathUtils.h"
#include "platform/process/LastError.h"
#include "platform/registry/Registry.h"

#include <cstring>

namespace Vela
{

// Demo recording and replay of registry outcomes join these calls with the
// demo stream; until then every call goes to the registry.

std::string VelaAppBase::RegistryKeyPath(const std::string& valueName, std::string* name) const
{
    // A value name may carry a sub-key before its last '\'.
    std::string keyPath = "SOFTWARE\\" + RemoveTrailingSlash(mRegKey);
    const size_t slash = valueName.rfind('\\');
    if (slash == std::string::npos)
    {
        *name = valueName;
        return keyPath;
    }
    *name = valueName.substr(slash + 1);
    return keyPath + "\\" + valueName.substr(0, slash);
}

bool VelaAppBase::RegistryWrite(const std::string& valueName, DWORD type, const BYTE* data,
                                DWORD length)
{
    if (mRegKey.empty())
        return false;
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    {
        char keyClass[] = "Key";
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, keyClass, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition) != ERROR_SUCCESS)
            return false;
    }
    RegSetValueExA(key, name.c_str(), 0, type, data, length);
    RegCloseKey(key);
    return true;
}

bool VelaAppBase::RegistryWriteString(const std::string& valueName, const std::string& value)
{
    return RegistryWrite(valueName, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                         static_cast<DWORD>(value.length()));
}

bool VelaAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    BYTE bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    return RegistryWrite(valueName, REG_DWORD, bytes, sizeof(bytes));
}

bool VelaAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

bool VelaAppBase::RegistryRead(const std::string& valueName, DWORD* type, BYTE* data, DWORD* length)
{
    if (mRegKey.empty())
        return false;
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool found =
        RegQueryValueExA(key, name.c_str(), nullptr, type, data, length) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

bool VelaAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    BYTE bytes[4] = {};
    DWORD length = sizeof(bytes);
    DWORD type = REG_NONE;
    if (!RegistryRead(valueName, &type, bytes, &length) || type != REG_DWORD)
        return false;
    std::memcpy(value, bytes, sizeof(bytes));
    return true;
}

bool VelaAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int32_t number = 0;
    if (!RegistryReadInteger(valueName, &number))
        return false;
    *value = number != 0;
    return true;
}

void VelaAppBase::RegistryDelete(const std::string& valueName)
{
    if (mRegKey.empty())
        return;
    std::string name;
    const std::string keyPath = RegistryKeyPath(valueName, &name);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

} // namespace Vela
