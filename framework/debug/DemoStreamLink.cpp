/*
 * Keeps one process-wide, unowned pointer to the demo link, atomic so threads may exchange it.
 */
#include "framework/debug/DemoStreamLink.h"

#include <atomic>

namespace Vela
{

namespace
{
std::atomic<DemoStreamLink*> gDemoStreamLink{nullptr};
} // namespace

DemoStreamLink* GetDemoStreamLink()
{
    return gDemoStreamLink;
}

void SetDemoStreamLink(DemoStreamLink* link)
{
    gDemoStreamLink = link;
}

} // namespace Vela
