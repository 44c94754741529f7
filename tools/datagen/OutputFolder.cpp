/*
 * Creates folders and writes files below one root, passing each result through Check, which
 * remembers the first failure.
 */
#include "tools/datagen/OutputFolder.h"

#include <filesystem>
#include <fstream>

namespace DataGen
{

bool OutputFolder::MakeFolder(const std::string& relative)
{
    std::error_code error;
    std::filesystem::create_directories(Path(relative), error);
    return Check(!error, relative);
}

bool OutputFolder::WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered data, so a late write error shows in the state tested next. A
    // failed open shows there too.
    out.close();
    return Check(static_cast<bool>(out), relative);
}

bool OutputFolder::WriteText(const std::string& relative, const std::string& text)
{
    return WriteBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool OutputFolder::Check(bool ok, const std::string& relative)
{
    // Later failures don't replace the first message, and a later success doesn't clear it.
    if (!ok && mError.empty())
        mError = "cannot write " + Path(relative);
    return ok;
}

} // namespace DataGen
