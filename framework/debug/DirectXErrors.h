#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

// The symbolic name of a display, sound or COM result code, for error texts.
// A code without a name comes back as its lower-case hexadecimal value.
std::string GetDirectXErrorString(int32_t code);

} // namespace Vela
