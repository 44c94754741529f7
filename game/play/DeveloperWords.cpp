/*
 * Keeps the word list in a function-local static, built on the first call, so the returned
 * reference stays good for later calls.
 */
#include "game/play/DeveloperWords.h"

namespace Vela
{

const std::vector<std::string>& DeveloperWords()
{
    static const std::vector<std::string> kWords = {
        "trunvesk",  "kalbo",  "muzif",    "pertu",   "hivna", "goltera", "sulka",
        "tormad",    "quinel", "zerdo",    "faltuns", "wespo", "linkut",  "gravelo",
        "mindaspel", "hurtov", "dospalen", "vintrup", "kosmu", "nubrik",  "relto"};
    return kWords;
}

} // namespace Vela
