/*
 * Holds the English wording of the game and makes it searchable by key. The fixed texts stand in
 * one constant table, while the level names are put together from a table of places and a table of
 * weather words. TextTable::All joins both into one list at its first call and keeps it for the
 * rest of the run; Find walks that list and returns pointers into it. LevelNameKey spells the key
 * of a level name both for the list built here and for the sample expansion in TextFits, so the
 * two agree on the spelling.
 */
#include "tools/datagen/TextTable.h"

#include "tools/datagen/DataNames.h"

#include <cstdio>

namespace DataGen
{

namespace
{

// One row of the fixed table. It holds bare literals, which lets the table be constexpr; All
// copies the rows into GameText, which owns its strings. All three members have the same type, so
// the compiler would not notice two values swapped in a row.
struct Text
{
    // Spelled without braces: a sample in TextFits writes "{ok}" for the key "ok". Two families
    // must stay complete, because TextFits::Expand makes their keys by rule: a "prol" key for each
    // map number from 0, and a tip for each entry of kTipKeys. A key that has no row here is
    // silently left out of the expansion.
    const char* key;
    // Taken over character by character. A space at the end counts, as in "Shots fired: ". Where a
    // long text is split over several literals, the compiler joins them without a gap, so the
    // space between two words must stand inside one of the pieces.
    const char* text;
    // Names the places that show the text. Find does not look at it, so an outdated entry misleads
    // the reader but changes no lookup.
    const char* readBy;
};

// Texts fit the fonts and places of their screens (the checker measures
// them); none holds '^', which the text writer takes for a colour change.
constexpr Text kTexts[] = {
    // Shared.
    {"razdel", ",", "GameApp (digit groups)"},
    {"ok", "OK", "screens and dialogs"},
    {"back", "Back", "CDiffMenu, CContinueMenu, CHelpMenu, CDialogDelete"},
    {"yes", "Yes", "game dialogs"},
    {"no", "No", "game dialogs"},
    {"done", "Done", "CDialogName, CDialogAddScore, CPlayerMenu"},
    {"cancel", "Cancel", "CDialogName, CDialogClearScore, CPlayerMenu"},
    {"stage", "Stage", "CContinueMenu, CMenuMap, CMenuNextLevel, CGame"},
    {"congra", "Congratulations", "CDialogAddScore, CMenuStage, CGame"},
    {"adventure", "Adventure", "CHelpMenu, CMenuScore"},
    {"arcade", "Arcade", "CHelpMenu, CMenuScore"},
    {"actions", "Action", "CHelpMenu, CMenuScore"},
    {"help", "Help", "CMainMenu, CGameMenu"},
    {"credits", "Credits", "COptionsMenu, CGameMenu"},
    {"options", "Options", "CMainMenu, COptionsMenu"},
    {"start", "Play", "CMainMenu, CMenuMap"},

    // Loading and the main menu.
    {"loading", "Loading", "CDialogLoading"},
    {"wait", "One moment, the birds are taking their places...", "CDialogLoading"},
    {"highscore", "High scores", "CMainMenu"},
    {"exit", "Exit", "CMainMenu"},
    {"welcome", "Welcome", "CMainMenu"},
    {"exit_from_game", "Leave Plumeline?", "CDialogExit"},
    {"exit_dlg", "Do you really want to stop playing? Your birds will wait for you.",
     "CDialogExit"},

    // Players.
    {"create_pl_tit", "New player", "CDialogName"},
    {"enter_name", "Type your name and press Enter.", "CDialogName"},
    {"prof_tit_uniq", "Name taken", "CDialogUniqName"},
    {"prof_uniq", "Another player already has this name. Please choose a different one.",
     "CDialogUniqName"},
    {"prof_tit_full", "Too many players", "CDialogUniqName"},
    {"prof_full", "There is no room for another player. Delete a player first.",
     "CDialogUniqName"},
    {"player_sel", "Who is playing?", "CPlayerMenu"},
    {"create_pl", "Add a new player", "CPlayerMenu"},
    {"delete", "Delete", "CPlayerMenu, CDialogDelete"},
    {"del_tit", "Delete player", "CDialogDelete"},
    {"del_text_profile", "Delete this player together with all their progress and saved games?",
     "CDialogDelete"},

    // Difficulty and continue.
    {"skill_tit", "How hard should the birds be?", "CDiffMenu"},
    {"beginner", "Beginner", "CDiffMenu, CContinueMenu"},
    {"advanced", "Advanced", "CDiffMenu, CContinueMenu"},
    {"expert", "Expert", "CDiffMenu, CContinueMenu"},
    {"cont_tit", "Welcome back", "CContinueMenu"},
    {"want_cont", "Your game is waiting where you left it.", "CContinueMenu"},
    {"diff_text", "Difficulty:", "CContinueMenu"},
    {"score_text", "Score so far", "CContinueMenu"},
    {"cont_sav", "Continue", "CContinueMenu"},
    {"start_new", "New game", "CContinueMenu"},
    {"new_game", "Start a new game?", "CDialogDelScore"},
    {"new_game_start", "Your current game ends here and its score goes to the high-score table.",
     "CDialogDelScore"},

    // Options.
    {"game_m_tit", "Game menu", "CGameMenu"},
    {"disp_mode", "Full screen", "COptionsMenu, CGameMenu"},
    {"custom_cursor", "Bird cursor", "COptionsMenu, CGameMenu"},
    {"accelerator", "3D acceleration", "COptionsMenu, CGameMenu"},
    {"music", "Music volume", "COptionsMenu, CGameMenu"},
    {"sound", "Sound volume", "COptionsMenu, CGameMenu"},
    {"resume", "Resume", "CGameMenu"},
    {"quit_game", "Quit level", "CGameMenu"},
    {"quit_tit", "Quit this level?", "CDialogQuit"},
    {"quit_text", "Your game is saved. Continue it from the main menu whenever you like.",
     "CDialogQuit"},

    // A player file that could not be written: what was lost, then the system's reason.
    {"save_fail_tit", "Not saved", "GameApp, CDialogQuit"},
    {"save_fail_game", "Your game could not be saved", "CDialogQuit"},
    {"save_fail_quit", "Leave and lose it?", "CDialogQuit"},
    {"save_fail_scores", "The high scores could not be saved", "GameApp"},
    {"save_fail_players", "The players and their progress could not be saved", "GameApp"},
    {"save_fail_record", "The best score of this level could not be saved", "GameApp"},
    // A file of the player's or a level that could not be read: what is lost.
    {"read_fail_tit", "Damaged file", "GameApp"},
    {"read_fail_players", "The players could not be read", "GameApp"},
    {"read_fail_scores", "The high scores could not be read", "GameApp"},
    {"read_fail_kept", "The file is kept as", "GameApp"},
    {"read_fail_level", "This level cannot be played: its file is damaged", "GameApp"},
    {"read_fail_game", "Your saved game could not be read, so the level starts again", "GameApp"},

    // Credits.
    {"credit_tit", "Credits", "CMenuCredits"},
    {"devel_by", "Game design, code and pictures by the Plumeline team", "CMenuCredits"},
    {"music_by", "Music and sound effects made with our own tools", "CMenuCredits"},
    {"sound_by", "Tested by many patient birds", "CMenuCredits"},
    {"devel_on", "Built on the Vela game framework", "CMenuCredits"},
    {"copyright", "Plumeline 1.0. Thank you for playing!", "CMenuCredits"},

    // Help.
    {"how_play", "How to play", "CHelpMenu"},
    {"help_txt_1",
     "Birds roll along the track in a chain. Clear them before they reach the "
     "watcher at the end.",
     "CHelpMenu"},
    {"help_txt_1_2",
     "Birds hang in rows that sink toward the red line. Clear them before "
     "they touch it.",
     "CHelpMenu"},
    {"help_txt_1_3",
     "Chain after chain rolls in without a pause. Keep every track clear for "
     "as long as you can.",
     "CHelpMenu"},
    {"help_txt_2",
     "Move the mouse to aim and click to shoot. Three or more birds of one "
     "colour fly away.",
     "CHelpMenu"},
    {"help_txt_3",
     "Right-click to swap the loaded bird. Drag the gun or click a slot to "
     "pick another bird.",
     "CHelpMenu"},
    {"help_txt_4",
     "Special birds bomb, burn, paint or blast through a row. Shoot them into "
     "the crowd.",
     "CHelpMenu"},
    {"help_txt_5", "Catch the coins with your shots: every twenty coins bring an extra life.",
     "CHelpMenu"},
    {"dont_show", "Skip this help before a new game", "CHelpMenu"},

    // High scores.
    {"names", "- empty -", "CMenuScore"},
    {"clear", "Clear", "CMenuScore, CDialogClearScore"},
    {"clear_scores", "Clear the scores?", "CDialogClearScore"},
    {"clear_quest", "Remove every score of this mode from the table?", "CDialogClearScore"},
    // The high-score dialog opens when a game is over.
    {"you_erned", "Game over! You scored", "CDialogAddScore"},
    {"excelent_result", "That earns a place among the best!", "CDialogAddScore"},

    // Stage map.
    {"menu", "Menu", "CMenuMap, CGame"},
    {"map_tit_dlg", "Play this level?", "CDialogMap"},
    {"map_dlg_text", "Another level ends your current game; its score goes to the high scores.",
     "CDialogMap"},

    // Level result and stage complete.
    {"next_lev_tit", "Level complete!", "CMenuNextLevel"},
    {"lev_score", "Level score", "CMenuNextLevel"},
    // The result's row labels end in a space: their values are written just
    // right of them.
    {"shots", "Shots fired: ", "CMenuNextLevel"},
    {"max_chain", "Longest chain reaction: ", "CMenuNextLevel"},
    {"max_dropped", "Birds dropped: ", "CMenuNextLevel"},
    {"combo", "Best combo: ", "CMenuNextLevel"},
    {"coins", "Coins caught: ", "CMenuNextLevel"},
    {"lost_shot", "Shots that flew away: ", "CMenuNextLevel"},
    {"gems", "Gems found: ", "CMenuNextLevel"},
    {"overal_scores", "Total score", "CMenuNextLevel"},
    {"tip", "Tip:", "CMenuNextLevel"},
    {"new_record", "A new best!", "CMenuNextLevel"},
    {"old_record", "Best:", "CMenuNextLevel"},
    {"continue", "Continue", "CMenuNextLevel"},
    {"stage_complete", "Stage complete!", "CMenuStage"},
    {"you_are_now", "Welcome to", "CMenuStage"},
    {"winner", "Winner", "CMenuStage"},
    {"the_winner", "You beat the game!", "CMenuStage"},
    {"prol0", "the Daylight Map", "CMenuStage"},
    {"prol1", "the Misty Map", "CMenuStage"},
    {"prol2", "the Windy Map", "CMenuStage"},
    {"prol3", "the Frosty Map", "CMenuStage"},
    {"prol4", "the Golden Map", "CMenuStage"},

    // Play.
    {"pause", "Paused", "CGame"},
    {"level_up", "Well done!", "CGame"},
    {"try_again", "Try again", "CGame"},
    {"lost_live", "You lost a life", "CGame"},
    {"last_life", "This is your last life!", "CGame"},
    {"game_over", "Game over", "CGame"},
    {"chain_game", "Chain", "CScorePopupList"},
    {"combo_game", "Combo", "CScorePopupList"},
    {"bonus_score", "Bonus!", "CScorePopupList"},

    // Tips, one per key of DataNames.h: shown by the level result screen.
    {"tip_aim", "Aim with the mouse and click to shoot. Shots bounce off the side walls.",
     "CMenuNextLevel"},
    {"tip_swap", "Right-click swaps the loaded bird with the bird waiting beside the gun.",
     "CMenuNextLevel"},
    {"tip_chain", "When a gap closes and the two ends match, they fly away too: a chain reaction.",
     "CMenuNextLevel"},
    {"tip_combo", "Clear birds shot after shot without a miss to build up a combo.",
     "CMenuNextLevel"},
    {"tip_pause", "Clear a bird with the pause sign and every chain stops for a while.",
     "CMenuNextLevel"},
    {"tip_slow", "The snail sign slows every chain down for a while.", "CMenuNextLevel"},
    {"tip_back", "The back sign rolls every chain backwards for a moment.", "CMenuNextLevel"},
    {"tip_help", "The guide sign shows where your next shots will fly.", "CMenuNextLevel"},
    {"tip_up", "The arrow sign pushes the chains back toward their start.", "CMenuNextLevel"},
    {"tip_rainbow",
     "A rainbow bird clears the birds on both sides of where it lands, whatever "
     "their colour.",
     "CMenuNextLevel"},
    {"tip_bomb", "A bomb bird blows away every bird close to where it lands.", "CMenuNextLevel"},
    {"tip_rocket", "A rocket flies straight through a chain and knocks out the birds in its way.",
     "CMenuNextLevel"},
    {"tip_phoenix", "The fire bird runs back along the track and eats the birds at the front.",
     "CMenuNextLevel"},
    {"tip_cbomb", "The colour bomb takes every bird of one colour off the board.",
     "CMenuNextLevel"},
    {"tip_ninja", "The ninja bird climbs to where you clicked and bursts into four rockets.",
     "CMenuNextLevel"},
    {"tip_rocketb", "This rocket turns into a bomb at its third hit.", "CMenuNextLevel"},
    {"tip_triple", "The triple rocket fires three rockets in a fan.", "CMenuNextLevel"},
    {"tip_cphoenix",
     "The painter bird runs back along the track and paints the front birds in "
     "one colour.",
     "CMenuNextLevel"},
    {"tip_coins", "Shoot the coins that appear on the board. Twenty coins give an extra life.",
     "CMenuNextLevel"},
    {"tip_gap", "Shoot into a gap between two birds of one colour to close it with a match.",
     "CMenuNextLevel"},
    {"tip_grid", "A shot sticks where it touches the rows. Three or more of one colour fly off.",
     "CMenuNextLevel"},
    {"tip_drop", "Birds that no longer hang from the top row drop away for extra points.",
     "CMenuNextLevel"},
    {"tip_deflector",
     "A deflector turns every shot that touches it. Use it to reach hidden "
     "birds.",
     "CMenuNextLevel"},
    {"tip_tubes", "Birds inside a tube cannot be hit. Wait for them at the other end.",
     "CMenuNextLevel"},
};

// A level's name: the place of its stage and level, with the map's weather
// before it from the second map on.
constexpr const char* kPlaces[kStageCount][kLevelsPerStage] = {
    {"Clover Lane", "Daisy Hill", "Buttercup Bend", "Hayfield Loop", "Windmill Way", "Poppy Path",
     "Orchard Gate", "Beehive Corner", "Sunflower Row", "Meadow's End"},
    {"Reed Bay", "Pebble Shore", "Heron Pond", "Lily Pads", "Driftwood Cove", "Shell Beach",
     "Otter Creek", "Coral Steps", "Lagoon Loop", "Tide Pool"},
    {"Red Rock Pass", "Cactus Corner", "Dusty Trail", "Sandstone Arch", "Mesa Top", "Hollow Gulch",
     "Sunbaked Flats", "Eagle Ridge", "Dune Valley", "Canyon Gate"},
    {"Blue Harbour", "Lighthouse Point", "Ferry Crossing", "Sailors' Rest", "Whale Rock",
     "Seaweed Pier", "Gull Island", "Anchor Bay", "Deep Water", "Harbour Lights"},
    {"Lantern Hill", "Firefly Glade", "Owl's Hollow", "Moonrise Path", "Twilight Grove",
     "Starfall Field", "Nightjar Nest", "Evening Bells", "Silver Brook", "Dream's End"},
};
// The place name follows directly, so the space at the end of a word is what parts the two: "Misty
// " and "Reed Bay" make "Misty Reed Bay". Both tables need a string in every slot. A slot left out
// would hold a null pointer, and building a std::string from that is undefined behaviour, so
// raising a stage, level or map count means adding words here as well.
constexpr const char* kWeather[kMapCount] = {"", "Misty ", "Windy ", "Frosty ", "Golden "};

} // namespace

// Gives the complete list, the same object at each call. It must stay unchanged once built,
// because Find hands out pointers to its elements and a growing vector would move them.
const std::vector<GameText>& TextTable::All()
{
    // The lambda runs once, at the first call. It stands inside a member function and may
    // therefore call the private AddLevelNames, and it fills a plain local vector so that the
    // finished list can be const.
    static const std::vector<GameText> kAll = []
    {
        std::vector<GameText> texts;
        // The order of the table is kept. It would decide between two rows with the same key: Find
        // stops at the earlier one, and the later text would not be found.
        for (const Text& text : kTexts)
            texts.push_back({text.key, text.text, text.readBy});
        // The level names go behind the fixed texts, so a search for one of them passes all the
        // fixed rows first.
        AddLevelNames(&texts);
        return texts;
    }();
    return kAll;
}

// Compares the whole key, upper and lower case included, with one row after another. That is a
// walk over several hundred strings for a late or unknown key, so a caller with many lookups
// should keep the result. The pointer belongs to the table and must not be deleted.
// Find("name_stage_2_3_4") leads to "Frosty Heron Pond".
const GameText* TextTable::Find(const std::string& key)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would be dangling as soon as the function ends.
    for (const GameText& text : All())
    {
        if (text.key == key)
            return &text;
    }
    // An unknown key is an ordinary answer and not an error, so callers have to test for null
    // before they read the text.
    return nullptr;
}

// Takes the numbers in the order stage, level, map, each counted from 1: 2, 3 and 4 give
// "name_stage_2_3_4". The ranges are not checked; a stage 6 gives a well-formed key for which the
// list has no row.
std::string TextTable::LevelNameKey(int32_t stage, int32_t level, int32_t map)
{
    // The longest key in use, "name_stage_5_10_5", has 17 characters and a closing zero, so 32
    // leaves room for larger counts.
    char key[32];
    // snprintf cuts off what does not fit and still closes the string. Two keys cut short could
    // become equal, so a longer format needs a larger buffer as well. The format has to take
    // exactly these three integers, in this order.
    std::snprintf(key, sizeof(key), kLevelNameKeyFormat, stage, level, map);
    // The buffer is copied into the returned std::string, so nothing refers to the local array
    // afterwards.
    return key;
}

// Appends one row for each combination of stage, level and map behind what the list already holds.
// texts must not be null. A second call on the same list would add the names again; the one call
// sits in the builder inside All, which runs once.
void TextTable::AddLevelNames(std::vector<GameText>* texts)
{
    // The loops count from 1 because the numbers go into the key, and the table indices are one
    // less. Stage 1, level 1, map 2 reads kWeather[1] and kPlaces[0][0] and becomes "Misty Clover
    // Lane".
    for (int32_t stage = 1; stage <= kStageCount; ++stage)
    {
        // The nesting decides the order of the rows but not their keys. With ten levels and five
        // maps, "name_stage_2_3_4" is row 1 * 50 + 2 * 5 + 3 = 63 of this block, counted from 0.
        for (int32_t level = 1; level <= kLevelsPerStage; ++level)
        {
            // The maps of one level share its place name and differ in the weather word. That word
            // is made a std::string first, since two char pointers cannot be joined with a plus
            // sign.
            for (int32_t map = 1; map <= kMapCount; ++map)
                texts->push_back({LevelNameKey(stage, level, map),
                                  std::string(kWeather[map - 1]) + kPlaces[stage - 1][level - 1],
                                  "CGame, CMenuMap, CContinueMenu, CMenuNextLevel"});
        }
    }
}

} // namespace DataGen
