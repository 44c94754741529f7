/*
 * Forwards both calls to the one RegistryStore, which does the locking and loading.
 */
#include "platform/registry/RegistryStorage.h"

#include "platform/registry/RegistryStore.h"

void PlatformRegistryReload()
{
    RegistryStore::Instance().Reload();
}

std::string PlatformRegistryFilePath()
{
    return RegistryStore::Instance().FilePath();
}
