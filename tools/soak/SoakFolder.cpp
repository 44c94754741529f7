/*
 * Builds the folder a soak plays in and points the process's settings at it. Make refuses a folder
 * that holds anything, then creates save and config, links the data tree and copies play.url. One
 * error code runs through these steps, so the first failure skips the rest and supplies the
 * message. KeepSettingsIn points into the config folder that Make creates.
 */
#include "tools/soak/SoakFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Vela
{

namespace fs = std::filesystem;

namespace
{

// Every file of the tree as a link to it, in real folders of the same names.
bool LinkTree(const fs::path& from, const fs::path& to, std::error_code& failed)
{
    fs::create_directories(to, failed);
    if (failed)
        return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, failed))
    {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory())
        {
            if (!LinkTree(entry.path(), target, failed))
                return false;
        }
        else
        {
            // The path is made absolute because a relative link is resolved from the link's own
            // folder, not from the working directory.
            fs::create_symlink(fs::absolute(entry.path()), target, failed);
            if (failed)
                return false;
        }
    }
    return !failed;
}

} // namespace

bool SoakFolder::Make(const std::string& gameFolder, const std::string& folder, std::string* error)
{
    std::error_code failed;
    if (fs::exists(folder, failed) && !fs::is_empty(folder, failed))
    {
        *error = "the folder " + folder +
                 " is not empty; a soak plays only in a new folder, never beside a player's files";
        return false;
    }
    const fs::path game(gameFolder);
    const fs::path copy(folder);
    if (!fs::is_directory(game / "data", failed))
    {
        *error = "no data folder beside the program in " + gameFolder;
        return false;
    }
    fs::create_directories(copy / "save", failed);
    if (!failed)
        fs::create_directories(copy / "config", failed);
    // The result can go unread: LinkTree returns false exactly when it leaves the error in failed.
    if (!failed)
        LinkTree(game / "data", copy / "data", failed);
    if (!failed && fs::exists(game / "play.url"))
        fs::copy_file(game / "play.url", copy / "play.url", failed);
    if (failed)
    {
        *error = "cannot make the game's copy in " + folder + ": " + failed.message();
        return false;
    }
    return true;
}

std::string SoakFolder::MakeTemporary(std::string* error)
{
    std::error_code failed;
    std::string pattern = (fs::temp_directory_path(failed) / "birds_soak_XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern becomes the folder's path. The new
    // folder is empty, as Make requires.
    if (failed || mkdtemp(pattern.data()) == nullptr)
    {
        *error = "cannot make a temporary folder";
        return {};
    }
    return pattern;
}

void SoakFolder::KeepSettingsIn(const std::string& folder)
{
    const std::string config = (fs::path(folder) / "config").string();
    // The last argument, 1, replaces values already set, for this process and its children.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace Vela
