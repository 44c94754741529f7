/*
 * Loads a file in 64 KB chunks, so the limit is enforced while reading and no file size is needed
 * beforehand.
 */
#include "framework/app/FileBytes.h"

#include "platform/file/StdioFile.h"

#include <cstdio>

namespace Vela
{

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, size_t limit)
{
    FILE* file = PlatformOpenFile(path.c_str(), "rb");
    if (!file)
        return false;
    bytes->clear();
    uint8_t chunk[65536];
    bool fits = true;
    for (;;)
    {
        const size_t read = std::fread(chunk, 1, sizeof(chunk), file);
        if (read == 0)
            break;
        if (bytes->size() + read > limit)
        {
            fits = false;
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + read);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return fits && !failed;
}

} // namespace Vela
