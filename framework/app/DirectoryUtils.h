#pragma once

#include <string>

namespace Vela
{

// Creates every folder along the path ('\' and '/' both separate); folders that exist or
// cannot be made are passed over.
void MakeDirectories(const std::string& path);

// Deletes a folder with everything in it; true only when every deletion succeeded. A
// symbolic link is removed as a link: what it leads to is never touched.
bool DeleteDirectoryTree(const std::string& path);

} // namespace Vela
