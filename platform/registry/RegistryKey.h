#pragma once

#include "platform/registry/RegistryValue.h"

#include <map>
#include <memory>
#include <string>

// One key of the store: its values and its subkeys, both found by folded name.
class RegistryKey
{
public:
    explicit RegistryKey(std::string name) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }

    RegistryKey* Child(const std::string& name) const;
    // The existing child of that name, or a new one; created tells which.
    RegistryKey* AddChild(const std::string& name, bool& created);
    void RemoveChild(const std::string& name);
    bool HasChildren() const { return !mChildren.empty(); }

    const RegistryValue* Value(const std::string& name) const;
    // A value keeps the spelling of its name from its first write.
    void SetValue(const std::string& name, DWORD type, std::string data);
    bool RemoveValue(const std::string& name);

    const std::map<std::string, RegistryValue>& Values() const { return mValues; }
    const std::map<std::string, std::unique_ptr<RegistryKey>>& Children() const
    {
        return mChildren;
    }

private:
    std::string mName;
    std::map<std::string, RegistryValue> mValues;
    std::map<std::string, std::unique_ptr<RegistryKey>> mChildren;
};
