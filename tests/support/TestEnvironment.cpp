#include <cstdlib>

// Every test program runs headless with the silent drivers, whatever the shell
// that started it has set; ctest cannot hand several variables to discovered tests.
namespace
{
const bool kEnvironmentSet = []
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VELA_HEADLESS", "1", 1);
    setenv("VELA_SOURCE_DIR", VELA_SOURCE_DIR, 0);
    return true;
}();
} // namespace
