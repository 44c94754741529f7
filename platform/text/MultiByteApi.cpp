/*
 * Widens text of code page 1252 byte by byte, each byte giving exactly one 16-bit unit, so the
 * needed output size is known before anything is converted.
 */
#include "platform/text/MultiByteApi.h"

#include "platform/process/LastError.h"
#include "platform/text/Windows1252.h"

#include <cstring>

int32_t MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR text, int32_t length,
                            LPWSTR output, int32_t outputLength)
{
    if (text == nullptr || length == 0 || length < -1 || outputLength < 0 ||
        (codePage != CP_ACP && codePage != CP_1252))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1, "abc" counts 4 units, its zero included; an explicit length gets no zero added.
    const size_t count = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    // The size query must precede the capacity check, which would report it as a short buffer.
    if (outputLength == 0)
        return static_cast<int32_t>(count);
    if (static_cast<size_t>(outputLength) < count)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
        output[i] =
            static_cast<WCHAR>(Platform::Windows1252::ToCodePoint(static_cast<uint8_t>(text[i])));
    return static_cast<int32_t>(count);
}
