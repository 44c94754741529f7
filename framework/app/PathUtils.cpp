/*
 * Splits and joins paths as plain text, taking both slashes as separators and never asking the
 * file system. ResolvePathFrom does the main work: it sets the base's drive prefix aside, lets
 * GoUp apply leading ".." parts to the base, then joins what remains and makes the separators
 * uniform.
 */
#include "framework/app/PathUtils.h"

namespace Vela
{

namespace
{

constexpr const char* kSeparators = "\\/";

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool EndsInSeparator(const std::string& path)
{
    return !path.empty() && IsSeparator(path.back());
}

bool HasDrivePrefix(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':';
}

// Takes B one directory up, B ending in a separator.
void GoUp(std::string& base, char separator)
{
    size_t finalSeparator = base.size() - 1;
    // With the separator at index 0 the subtraction would wrap to the largest size_t and search
    // the whole string, hence the separate case.
    size_t previous = finalSeparator == 0 ? std::string::npos
                                          : base.find_last_of(kSeparators, finalSeparator - 1);
    size_t nameStart = previous == std::string::npos ? 0 : previous + 1;
    std::string lastDir = base.substr(nameStart, finalSeparator - nameStart);

    if (lastDir == "..")
    {
        // Already above where the base started: go further up.
        base += "..";
        base += separator;
    }
    else if (base.size() == 1)
    {
        // The root has no parent.
    }
    else
    {
        // For /a/b/ the name starts at 3, leaving /a/; for b/ it starts at 0, leaving an empty
        // base.
        base.erase(nameStart);
    }
}

} // namespace

std::string FileNameOfPath(const std::string& path)
{
    size_t separator = path.find_last_of(kSeparators);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetFileName(const std::string& path, bool withoutExtension)
{
    std::string name = FileNameOfPath(path);
    if (withoutExtension)
    {
        // Only the name is searched, so a dot in a folder has no effect; a name such as .cfg
        // becomes empty.
        size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFileDir(const std::string& path, bool withTrailingSlash)
{
    size_t separator = path.find_last_of(kSeparators);
    if (separator == std::string::npos)
        return std::string();
    return path.substr(0, withTrailingSlash ? separator + 1 : separator);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    return EndsInSeparator(path) ? path.substr(0, path.size() - 1) : path;
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    // An empty path stays empty, since a lone separator would name the root.
    if (path.empty() || EndsInSeparator(path))
        return path;
    return path + (backslash ? '\\' : '/');
}

std::string ResolvePathFrom(const std::string& relativePath, const std::string& baseDir)
{
    if (HasDrivePrefix(relativePath))
        return relativePath;

    char separator = '/';
    if (relativePath.find('\\') != std::string::npos || baseDir.find('\\') != std::string::npos)
        separator = '\\';

    std::string base = baseDir;
    std::string drive;
    if (HasDrivePrefix(base))
    {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    // GoUp relies on this trailing separator.
    if (!base.empty() && !EndsInSeparator(base))
        base += separator;

    std::string rest = relativePath;
    size_t split;
    // Folds only the parts before the first real name: ../x/y on /a/b/ gives /a/x/y. Once the base
    // is empty the remaining parts are kept as they are, so ../../b on a/ gives ../b.
    while (!base.empty() && (split = rest.find_first_of(kSeparators)) != std::string::npos)
    {
        std::string component = rest.substr(0, split);
        rest.erase(0, split + 1);
        if (component == "..")
        {
            GoUp(base, separator);
        }
        else if (component == ".")
        {
            continue;
        }
        else if (component.empty())
        {
            // A leading separator makes the path absolute, but the drive set aside above is kept:
            // /x on C:/a gives C:/x.
            base = std::string(1, separator);
            break;
        }
        else
        {
            base += component;
            base += separator;
            break;
        }
    }

    std::string result = drive + base + rest;
    char other = separator == '\\' ? '/' : '\\';
    for (char& c : result)
    {
        if (c == other)
            c = separator;
    }
    return result;
}

} // namespace Vela
