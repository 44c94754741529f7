#pragma once

namespace Vela
{

// Registers the game's window icon (a small bird) under the names the window class and
// the application load it by, as a program's icon resources would be.
void RegisterGameIcons();

} // namespace Vela
