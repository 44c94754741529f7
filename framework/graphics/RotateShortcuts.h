#pragma once

namespace Vela
{

// Rotated blits take their shortcuts (a rotation by nothing walked as a translation, the vector
// kernels) unless they are switched off; then every rotation draws through the general walk and
// the per-pixel formulas, which the shortcuts reproduce exactly. Tests draw both ways and compare.
bool RotateShortcutsOn();
void SetRotateShortcuts(bool on);

} // namespace Vela
