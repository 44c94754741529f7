/*
 * Keeps one process-wide switch, on at start; relaxed order makes each access atomic but orders no
 * other memory.
 */
#include "framework/graphics/RotateShortcuts.h"

#include <atomic>

namespace Vela
{

namespace
{

std::atomic<bool> gShortcuts{true};

} // namespace

bool RotateShortcutsOn()
{
    return gShortcuts.load(std::memory_order_relaxed);
}

void SetRotateShortcuts(bool on)
{
    gShortcuts.store(on, std::memory_order_relaxed);
}

} // namespace Vela
