/*
 * Loads a whole file within a size limit, and stores one through a ".tmp" neighbour that takes the
 * target's name only after writing, flushing and closing succeed.
 */
#include "game/play/LevelFileBytes.h"

#include "platform/file/NativePath.h"
#include "platform/file/StdioFile.h"

#include <cstdio>

namespace Vela
{

bool LevelFileBytes::Load(const std::string& path, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    FILE* file = PlatformOpenFile(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A failed seek or ftell gives -1 and is refused here; the position must return to the start
    // before reading.
    ok = size >= 0 && static_cast<unsigned long>(size) <= kMaxFileSize &&
         std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes->resize(static_cast<size_t>(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    if (!ok)
        bytes->clear();
    return ok;
}

bool LevelFileBytes::Store(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* file = PlatformOpenFile(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands left of && so that flushing, and closing below, happen even after a failed
    // write.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    const std::string from = PlatformNativePath(temporary.c_str());
    if (ok)
        ok = std::rename(from.c_str(), PlatformNativePath(path.c_str()).c_str()) == 0;
    if (!ok)
        std::remove(from.c_str());
    return ok;
}

} // namespace Vela
