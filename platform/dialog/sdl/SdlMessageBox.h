#pragma once

#include "platform/dialog/MessageBoxBackend.h"

// Message boxes of the display library, for runs with a display. Installs itself at start-up;
// runs without a display keep the headless answers.
class SdlMessageBox : public MessageBoxBackend
{
public:
    static SdlMessageBox& Instance();
    int Show(HWND owner, const char* text, const char* caption, UINT flags) override;
};
