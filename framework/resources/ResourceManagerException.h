#pragma once

#include <exception>
#include <string>

namespace Vela
{

// Thrown by the resource lookups that must succeed; carries the manager's error text.
class ResourceManagerException : public std::exception
{
public:
    std::string mWhat;

    explicit ResourceManagerException(const std::string& what) : mWhat(what) {}

    const char* what() const noexcept override { return mWhat.c_str(); }
};

} // namespace Vela
