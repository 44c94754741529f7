#pragma once

#include "platform/Types.h"

// Text for the developer; written to stderr as given (callers end their lines themselves).
void OutputDebugStringA(LPCSTR text);
