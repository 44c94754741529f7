/*
 * Looks up, adds and removes subkeys and values in maps whose keys are folded names, so spellings
 * differing only in ASCII case reach the same entry.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/registry/RegistryName.h"

RegistryKey* RegistryKey::Child(const std::string& name) const
{
    auto found = mChildren.find(RegistryFoldedName(name));
    return found == mChildren.end() ? nullptr : found->second.get();
}

RegistryKey* RegistryKey::AddChild(const std::string& name, bool& created)
{
    // Indexing makes an empty slot for an unknown name, so a null pointer here means the child is
    // new and must be filled.
    std::unique_ptr<RegistryKey>& child = mChildren[RegistryFoldedName(name)];
    created = child == nullptr;
    if (created)
    {
        child = std::make_unique<RegistryKey>(name);
    }
    return child.get();
}

void RegistryKey::RemoveChild(const std::string& name)
{
    mChildren.erase(RegistryFoldedName(name));
}

const RegistryValue* RegistryKey::Value(const std::string& name) const
{
    auto found = mValues.find(RegistryFoldedName(name));
    return found == mValues.end() ? nullptr : &found->second;
}

void RegistryKey::SetValue(const std::string& name, DWORD type, std::string data)
{
    RegistryValue& value = mValues[RegistryFoldedName(name)];
    // Writing "Width" and then "WIDTH" hits the one entry "width", which still shows "Width" with
    // the later type and data.
    if (value.name.empty())
    {
        value.name = name;
    }
    value.type = type;
    value.data = std::move(data);
}

bool RegistryKey::RemoveValue(const std::string& name)
{
    return mValues.erase(RegistryFoldedName(name)) != 0;
}
