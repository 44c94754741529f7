#pragma once

#include <string>

namespace Vela
{

// Orders resource group names without regard to letter case.
struct GroupNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace Vela
