/*
 * Picks the folder for the mutex files and notify sockets, creating it if needed, and hashes
 * object names into file names that callers append to it.
 */
#include "platform/instance/RuntimeDirectory.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
bool SafeFolder(const std::string& path)
{
    mkdir(path.c_str(), 0700); // an existing folder is checked below like a new one
    struct stat info = {};
    // lstat does not follow a symbolic link, so a link in place of the folder is refused. Mode
    // 0700 & 077 is 0 and passes; 0750 leaves 050 and fails.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == getuid() && (info.st_mode & 077) == 0;
}
} // namespace

std::string RuntimeDirectory::Path()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (runtime != nullptr && runtime[0] == '/')
        path = std::string(runtime) + "/vela";
    else
        path = "/tmp/vela-" + std::to_string(getuid());
    return SafeFolder(path) ? path : std::string();
}

std::string RuntimeDirectory::FileNameFor(const std::string& prefix, const std::string& objectName,
                                          const std::string& suffix)
{
    // 64-bit FNV-1a over the upper-case name, so a very long name or one with slashes still gives
    // a plain file name: "notify-", 16 digits and ".sock" make 28 characters.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : objectName)
    {
        hash ^= static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c)));
        hash *= 0x100000001B3ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return prefix + text + suffix;
}

} // namespace Platform
