#pragma once

#include <string>

namespace Vela
{

// Both '\' and '/' separate path parts; the later one counts.

// The part after the last separator, or the whole path.
std::string FileNameOfPath(const std::string& path);
// As FileNameOfPath, without the extension when asked.
std::string GetFileName(const std::string& path, bool withoutExtension = false);
// The part before the last separator (with it when asked), or "".
std::string GetFileDir(const std::string& path, bool withTrailingSlash = false);

std::string RemoveTrailingSlash(const std::string& path);
// An empty path stays empty; otherwise ends the path in a separator.
std::string AddTrailingSlash(const std::string& path, bool backslash = false);

// The path that a relative path names when taken from a base directory.
// Paths with a drive letter are already absolute.
std::string ResolvePathFrom(const std::string& relativePath, const std::string& baseDir);

} // namespace Vela
