#pragma once

#include "platform/clipboard/ClipboardBackend.h"

namespace Platform
{

// The desktop's clipboard through the display library (video thread only).
class SdlClipboard : public ClipboardBackend
{
public:
    static SdlClipboard& Instance();

    bool HasText() override;
    std::string Text() override;
    void SetText(const std::string& utf8) override;
};

} // namespace Platform
