#include "game/play/DeveloperWords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

using namespace Vela;

// The list holds every word the play screen knows, and only those: a word added to the
// game joins the list, and so the soak and the fuzz targets type it.
TEST(DeveloperWordList, HoldsEveryWordOfThePlayScreen)
{
    std::ifstream file(std::string(VELA_SOURCE_DIR) + "/game/play/CGameDeveloperWords.cpp");
    const std::string source((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    const std::regex matched("MatchCheatWord\\(\"([a-z]+)\"\\)");
    std::set<std::string> game;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), matched);
         it != std::sregex_iterator(); ++it)
        game.insert((*it)[1]);
    ASSERT_FALSE(game.empty());
    const std::vector<std::string>& words = DeveloperWords();
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), game);
    EXPECT_EQ(words.size(), game.size()) << "each word once";
}
