#pragma once

#include <string>
#include <vector>

namespace Vela
{

// Every word the play screen knows (CGame::TypeDeveloperChar), for the programs that type
// them all: the soak and the fuzz targets that play.
const std::vector<std::string>& DeveloperWords();

} // namespace Vela
