/*
 * Gives the registry functions as thin calls into the single RegistryStore, whose status code is
 * returned unchanged. Creating and opening a key share one store function, told apart by a flag.
 */
#include "platform/registry/Registry.h"

#include "platform/process/LastError.h"
#include "platform/registry/RegistryStore.h"

// The unnamed parameters are accepted for the signature and ignored.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition)
{
    if (subKey == nullptr)
    {
        // Refused before the store is reached, so result and disposition stay unwritten.
        return ERROR_INVALID_PARAMETER;
    }
    return RegistryStore::Instance().Open(key, subKey, access, true, result, disposition);
}

// Passes false where RegCreateKeyExA passes true, and null because there is no disposition to
// report.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return RegistryStore::Instance().Open(key, subKey, access, false, result, nullptr);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size)
{
    if (reserved != nullptr)
    {
        return ERROR_INVALID_PARAMETER;
    }
    return RegistryStore::Instance().Query(key, valueName, type, data, size);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    return RegistryStore::Instance().Set(key, valueName, type, data, size);
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    return RegistryStore::Instance().DeleteValue(key, valueName);
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    return RegistryStore::Instance().DeleteKey(key, subKey);
}

LONG RegCloseKey(HKEY key)
{
    return RegistryStore::Instance().Close(key);
}
