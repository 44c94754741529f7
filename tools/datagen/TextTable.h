#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// One text the player reads, by the key the game looks it up with.
struct GameText
{
    std::string key;
    std::string text;
    std::string readBy;
};

// Every key the shell and the play screen look up, with its English text:
// the fixed keys, the 250 level names ("name_stage_%d_%d_%d" for stages 1 to
// 5, levels 1 to 10 and maps 1 to 5), the map names "prol%d" and the tips.
class TextTable
{
public:
    static const std::vector<GameText>& All();
    // Null when no text has the key.
    static const GameText* Find(const std::string& key);

    static std::string LevelNameKey(int32_t stage, int32_t level, int32_t map);
    static constexpr const char* kDigitGroupKey = "razdel";

private:
    static void AddLevelNames(std::vector<GameText>* texts);
};

} // namespace DataGen
