#pragma once

#include <cstdint>

namespace Vela
{

// Receives the button events of dialogs: button 1000 is yes or OK, 1001 no or cancel.
class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int32_t /*dialogId*/, int32_t /*buttonId*/) {}
    virtual void DialogButtonDepress(int32_t /*dialogId*/, int32_t /*buttonId*/) {}
};

} // namespace Vela
