#pragma once

#include "framework/resources/ResourceManager.h"

#include <string>

namespace Vela
{

// What every manifest record holds; the id is the key of its map.
class ResourceManager::BaseRes
{
public:
    std::string mResGroup;
    std::string mPath;
    bool mFromProgram = false;

    BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    virtual ~BaseRes() = default;

    // Frees the loaded object; the record stays and can be loaded again.
    virtual void DeleteResource() {}
    virtual bool IsLoaded() const = 0;
};

} // namespace Vela
