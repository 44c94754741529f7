#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"

namespace Gdi
{
class SizedFont;

// A logical font: the description it was made from and the sized font that draws it.
class FontObject : public GdiObject
{
public:
    explicit FontObject(const LOGFONTA& logFont);

    Kind GetKind() const override { return Kind::Font; }
    int32_t Describe(int32_t size, void* out) const override;

    const LOGFONTA& LogFont() const { return mLogFont; }
    // Null when no font file could be opened; text then measures and draws as nothing.
    SizedFont* Sized() const { return mSized; }
    bool IsBold() const;
    bool IsItalic() const { return mLogFont.lfItalic != 0; }
    bool IsUnderlined() const { return mLogFont.lfUnderline != 0; }
    bool IsStruckOut() const { return mLogFont.lfStrikeOut != 0; }

private:
    LOGFONTA mLogFont;
    SizedFont* mSized;
};
} // namespace Gdi
