#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

// Receives the text of an edit field and may veto keys, characters and texts.
class EditListener
{
public:
    virtual ~EditListener() = default;

    virtual void EditWidgetText(int32_t /*id*/, const std::string& /*text*/) {}
    virtual bool AllowKey(int32_t /*id*/, int32_t /*key*/) { return true; }
    virtual bool AllowChar(int32_t /*id*/, char /*character*/) { return true; }
    virtual bool AllowText(int32_t /*id*/, const std::string& /*text*/) { return true; }
};

} // namespace Vela
