/*
 * Lists where the game writes text, in which font and with which samples, so that a checker can
 * measure the samples against their places. MakeFits builds the list with small helpers, one per
 * sort of place: a dialog's title or message, a button label, an image list entry, or a box given
 * outright. TextFits::All builds it at the first call and hands out that same list from then on.
 * The samples still hold keys in braces; TextFits::Expand turns one sample into the strings it
 * stands for, through a lookup that the caller supplies.
 */
#include "tools/datagen/TextFits.h"

#include "tools/datagen/DataNames.h"
#include "tools/datagen/TextTable.h"

namespace DataGen
{

namespace
{

using Box = ImageLists::Box;
using Samples = std::vector<std::string>;

constexpr TextFitKind kLine = TextFitKind::kLine;
constexpr TextFitKind kWrapped = TextFitKind::kWrapped;
// Given as the spacing of a wrapped text, this negative mark asks for the font's own line spacing
// instead of a pixel count.
constexpr int32_t kOwn = TextFits::kOwnSpacing;
constexpr Box kNoBox = {0, 0, 0, 0};

// The widest name a player can have: ten letters.
const std::string kName = "Maximilian";
// Stage 5, level 10 is the last level, and 10 is the one level number with two digits, so this is
// the longest form of the line. The stage map and the play screen write it without spaces around
// the dash and have samples of their own.
const std::string kStageLine = "{stage} 5 - 10";
// The commas are fixed here and do not come from the text with the key "razdel", so a new
// separator there must be carried over by hand, also to the scores written out in the table below.
const std::string kBigScore = "99,999,999";

// Dialog texts, in dialog coordinates (431 wide): the title on one line
// between the frame and the side insets; the message below it, wrapped 20
// pixels a line within them less 4, down to the buttons (y 155) or, in the
// name dialog, to 2 above its name field.
TextFit DialogTitle(int32_t inset, const std::string& key)
{
    // Frame and inset count on both sides: inset 24 leaves 431 - 2 * (24 + 24) = 335 pixels, inset
    // 30 leaves 323.
    return {"",
            "",
            1,
            {0, 0, 431 - 2 * (TextFits::kDialogFrame + inset), 30},
            "FONT_GENERAL_BLACK",
            kLine,
            0,
            0,
            {key}};
}
// A dialog's message. titleSpace is the gap below the title's line; it is passed on because the
// top of the message depends on the height of that line and not on the box.
TextFit DialogText(int32_t inset, int32_t titleSpace, int32_t bottom, const std::string& key)
{
    // The box starts at y 0, so its height is also the bottom edge: with 155 the message may reach
    // down to 155, wherever the title lets it begin. The width is 4 less than the title's, 331 for
    // inset 24 and 319 for inset 30. titleSpace must not be -1, which marks a text that is no
    // dialog message.
    return {"",
            "",
            1,
            {0, 0, 431 - 2 * (TextFits::kDialogFrame + inset) - 4, bottom},
            "FONT_STAT_TEXT",
            kWrapped,
            20,
            0,
            {key},
            titleSpace};
}

// A label in one cell of a button picture. margin comes off the width of the cell; the start
// button has 76 because its label shares the cell with a pictogram.
TextFit Button(const char* list, const char* entry, int32_t margin, Samples samples)
{
    // The 3 divides the width of the picture: one 300 wide with margin 12 would leave 300 / 3 - 12
    // = 88 pixels for the label.
    return {list, entry, 3, kNoBox, "FONT_GENERAL", kLine, 0, margin, std::move(samples)};
}

// One line in the place of an image list entry. The size comes from that entry, so no box is
// given, and a misspelled list or entry name is not noticed here.
TextFit Line(const char* list, const char* entry, const char* font, Samples samples)
{
    return {list, entry, 1, kNoBox, font, kLine, 0, 0, std::move(samples)};
}

// spacing is a pixel count, such as 12 for the help texts, or one of the negative marks
// kOwnSpacing and kStatTextLess4.
TextFit Wrapped(const char* list, const char* entry, const char* font, int32_t spacing,
                Samples samples)
{
    return {list, entry, 1, kNoBox, font, kWrapped, spacing, 0, std::move(samples)};
}

// For a place that is no list entry. The box must be kept in step by hand with the screen that
// writes there. The line spacing is fixed at 0, so a wrapped text in a box needs its fields
// written out, as the row for "{wait}" does.
TextFit Free(Box box, const char* font, TextFitKind kind, Samples samples)
{
    return {"", "", 1, box, font, kind, 0, 0, std::move(samples)};
}

// Builds the table afresh at each call; All calls it once and keeps the result. It reads kName,
// kStageLine and kBigScore, which are built at program start, so the first call must not come from
// the initialiser of a static object in another file.
std::vector<TextFit> MakeFits()
{
    // A row stands for one place in one font, not for one entry: "lev_score" of "nextlev" appears
    // twice, as a white label and as a big score. The samples of a row are alternatives for the
    // same place, each measured alone. A height of 0 in a one-line box sets no limit, since such a
    // text is held to the width. A screen that gains a text or a button label needs it added here
    // too, or it goes unmeasured.
    std::vector<TextFit> fits = {
        // Button labels in one cell of their pictures.
        Button("game", "btn_small", 12,
               {"{ok}", "{back}", "{yes}", "{no}", "{done}", "{cancel}", "{clear}", "{delete}",
                "{start}", "{menu}", "{continue}", "{resume}", "{credits}", "{help}",
                "{quit_game}"}),
        Button("game", "btn_medium", 12, {"{options}", "{highscore}", "{help}", "{exit}"}),
        Button("game", "btn_big_diff", 12,
               {"{beginner}", "{advanced}", "{expert}", "{cont_sav}", "{start_new}"}),
        Button("game", "btn_menu", 10, {"{menu}"}),
        // The start buttons' labels sit 9 right of the middle, their
        // pictograms at the left.
        Button("main", "start_adv", 76, {"{start}"}),
        Line("player", "create_pl", "FONT_GENERAL", {"{create_pl}"}),
        // Kept left of the right pole.
        Free({0, 0, 250, 24}, "FONT_GENERAL", kLine, {"{welcome} " + kName}),

        // Dialogs.
        DialogTitle(24, "{exit_from_game}"),
        DialogTitle(24, "{clear_scores}"),
        DialogTitle(30, "{del_tit}"),
        DialogTitle(30, "{new_game}"),
        DialogTitle(24, "{loading}"),
        DialogTitle(24, "{map_tit_dlg}"),
        DialogTitle(24, "{create_pl_tit}"),
        DialogTitle(24, "{quit_tit}"),
        DialogTitle(30, "{prof_tit_uniq}"),
        DialogTitle(30, "{prof_tit_full}"),
        DialogText(24, 10, 155, "{exit_dlg}"),
        DialogText(24, 10, 155, "{clear_quest}"),
        DialogText(30, 3, 155, "{del_text_profile}"),
        DialogText(30, 10, 155, "{new_game_start}"),
        DialogText(24, 10, 155, "{map_dlg_text}"),
        DialogText(24, 10, 155, "{quit_text}"),
        DialogText(30, 10, 155, "{prof_uniq}"),
        DialogText(30, 10, 155, "{prof_full}"),
        DialogText(24, 3, kNameFieldY - 2, "{enter_name}"),
        // A failed save: the longest reason the system gives for a full or locked disk.
        DialogTitle(30, "{save_fail_tit}"),
        DialogTitle(24, "{save_fail_tit}"),
        DialogText(24, 10, 155, "{save_fail_game} (No space left on device). {save_fail_quit}"),
        DialogText(30, 10, 155, "{save_fail_scores} (No space left on device)."),
        DialogText(30, 10, 155, "{save_fail_players} (No space left on device)."),
        DialogText(30, 10, 155, "{save_fail_record} (No space left on device)."),
        DialogTitle(30, "{read_fail_tit}"),
        DialogText(30, 10, 155, "{read_fail_players}. {read_fail_kept} profile.dat.bad.999."),
        DialogText(30, 10, 155, "{read_fail_scores}. {read_fail_kept} highscore.dat.bad.999."),
        DialogText(30, 10, 155, "{read_fail_level}."),
        DialogText(30, 10, 155, "{read_fail_game}."),
        {"", "", 1, {0, 112, 379, 87}, "FONT_GENERAL_BLACK", kWrapped, 20, 0, {"{wait}"}},
        Free({0, 40, 439, 20}, "FONT_STAT_WHITE", kLine, {"{congra}, " + kName}),
        Free({0, 80, 431, 20}, "FONT_STAT_WHITE", kLine, {"{you_erned}"}),
        Free({0, 100, 431, 20}, "FONT_STAT_YELOW", kLine, {kBigScore}),
        Free({0, 120, 431, 20}, "FONT_STAT_YELOW", kLine, {"{excelent_result}"}),

        // Difficulty and continue.
        Line("skill", "skill_tit", "FONT_GENERAL_BLACK", {"{skill_tit}"}),
        Line("contin", "cont_tit", "FONT_GENERAL_BLACK", {"{cont_tit}"}),
        Line("contin", "want_cont", "FONT_STAT_YELOW", {"{want_cont}"}),
        Line("contin", "stage_text", "FONT_STAT_WHITE", {kStageLine}),
        Line("contin", "name_text", "FONT_STAT_YELOW", {"{*level}"}),
        Line("contin", "diff_text", "FONT_STAT_WHITE",
             {"{diff_text} {beginner}", "{diff_text} {advanced}", "{diff_text} {expert}"}),
        Line("contin", "score_text", "FONT_STAT_YELOW", {"{score_text}"}),
        Line("contin", "score_numb", "FONT_STAT_SCORES_BIG", {kBigScore}),

        // Options.
        Line("options", "options", "FONT_GENERAL_BLACK", {"{options}"}),
        Line("gmenu", "game_m_tit", "FONT_GENERAL_BLACK", {"{game_m_tit}"}),
        Line("options", "disp_mode", "FONT_GENERAL_BLACK", {"{disp_mode}"}),
        Line("options", "custom_cursor", "FONT_GENERAL_BLACK", {"{custom_cursor}"}),
        Line("options", "accelerator", "FONT_GENERAL_BLACK", {"{accelerator}"}),
        Line("options", "music", "FONT_GENERAL_BLACK", {"{music}"}),
        Line("options", "sound", "FONT_GENERAL_BLACK", {"{sound}"}),

        // Players, credits, help, high scores.
        Line("player", "player_sel", "FONT_GENERAL_BLACK", {"{player_sel}"}),
        Line("player", "pl_list", "FONT_GENERAL", {kName}),
        Line("credits", "credit_tit", "FONT_GENERAL_BLACK", {"{credit_tit}"}),
        Wrapped("credits", "devel_by", "FONT_STAT_TEXT", kOwn, {"{devel_by}"}),
        Wrapped("credits", "music_by", "FONT_STAT_TEXT", kOwn, {"{music_by}"}),
        Wrapped("credits", "sound_by", "FONT_STAT_TEXT", kOwn, {"{sound_by}"}),
        Wrapped("credits", "devel_on", "FONT_STAT_TEXT", kOwn, {"{devel_on}"}),
        Wrapped("credits", "copyright", "FONT_STAT_TEXT", kOwn, {"{copyright}"}),
        Line("help", "mode_tit", "FONT_GENERAL_BLACK",
             {"{how_play}", "{adventure}", "{arcade}", "{actions}"}),
        Wrapped("help", "help_txt_1", "FONT_TUTORIAL", 12,
                {"{help_txt_1}", "{help_txt_1_2}", "{help_txt_1_3}"}),
        Wrapped("help", "help_txt_2", "FONT_TUTORIAL", 12, {"{help_txt_2}"}),
        Wrapped("help", "help_txt_3", "FONT_TUTORIAL", 12, {"{help_txt_3}"}),
        Wrapped("help", "help_txt_4", "FONT_TUTORIAL", 12, {"{help_txt_4}"}),
        Wrapped("help", "help_txt_5", "FONT_TUTORIAL", 12, {"{help_txt_5}"}),
        Wrapped("help", "dont_show", "FONT_STAT_WHITE", kOwn, {"{dont_show}"}),
        Line("score", "mode_tit", "FONT_GENERAL_BLACK", {"{adventure}", "{arcade}", "{actions}"}),
        Line("score", "numb", "FONT_STAT_YELOW", {"10."}),
        Line("score", "names", "FONT_STAT_YELOW", {"{names}", kName}),
        Line("score", "scores", "FONT_STAT_YELOW", {kBigScore}),

        // Stage map.
        Line("map", "map_tit", "FONT_STAT_WHITE", {"{stage} 5-10"}),
        Line("map", "map_tit", "FONT_STAT_YELOW", {"{*level}"}),

        // Level result.
        Line("nextlev", "next_lev_tit", "FONT_GENERAL_BLACK", {"{next_lev_tit}"}),
        Line("nextlev", "stage_tit", "FONT_STAT_WHITE", {kStageLine}),
        Line("nextlev", "stage_name", "FONT_STAT_YELOW", {"{*level}"}),
        Line("nextlev", "shots", "FONT_STAT_TEXT", {"{shots}"}),
        Line("nextlev", "fired_arc", "FONT_STAT_TEXT", {"{shots}"}),
        Line("nextlev", "max_chain", "FONT_STAT_TEXT", {"{max_chain}", "{max_dropped}"}),
        Line("nextlev", "combo", "FONT_STAT_TEXT", {"{combo}"}),
        Line("nextlev", "max_com_arc", "FONT_STAT_TEXT", {"{combo}"}),
        Line("nextlev", "coins", "FONT_STAT_TEXT", {"{coins}"}),
        Line("nextlev", "coins_arc", "FONT_STAT_TEXT", {"{coins}"}),
        Line("nextlev", "lost_shot", "FONT_STAT_TEXT", {"{lost_shot}"}),
        Line("nextlev", "gems", "FONT_STAT_TEXT", {"{gems}"}),
        Free({0, 0, 100, 26}, "FONT_STAT_YELOW", kLine, {"9,999"}),
        Line("nextlev", "lev_score", "FONT_STAT_WHITE", {"{lev_score}"}),
        Line("nextlev", "lev_score", "FONT_STAT_SCORES_BIG", {kBigScore}),
        Line("nextlev", "overal_scores", "FONT_STAT_TEXT", {"{overal_scores}"}),
        Line("nextlev", "overal_scores", "FONT_STAT_YELOW", {kBigScore}),
        Line("nextlev", "new_record", "FONT_STAT_YELOW",
             {"{new_record}", "{old_record} " + kBigScore}),
        Line("nextlev", "tip", "FONT_STAT_WHITE", {"{tip}"}),
        Wrapped("nextlev", "tips_rect", "FONT_STAT_WHITE", TextFits::kStatTextLess4, {"{*tip}"}),

        // Stage complete: the rows of letters across the window.
        Free({0, 0, 780, 0}, "FONT_STAGE", TextFitKind::kLetters,
             {"{congra}", "{stage_complete}", "{you_are_now}", "{the_winner}", "{*prol}"}),

        // Play screen: the panels, the messages, the popups.
        Line("game_st", "stage", "FONT_GENERAL_BLACK", {"{stage} 5-10"}),
        Line("game_st", "scores", "FONT_NUMBER_SMALL", {kBigScore}),
        Line("game_st", "lives", "FONT_NUMBER_SMALL", {"99"}),
        Line("game_st", "gold", "FONT_NUMBER_SMALL", {"19"}),
        Free({0, 0, 780, 0}, "FONT_GENERAL", kLine, {"{pause}"}),
        Free({0, 0, 780, 0}, "FONT_STAGE", kLine,
             {"{level_up}", "{try_again}", "{game_over}", "{stage} 5-10"}),
        Free({0, 0, 780, 0}, "FONT_STAGE_NAME", kLine,
             {"{congra}", "{lost_live}", "{last_life}", "{*level}"}),
        Free({0, 0, 150, 0}, "FONT_MINI_SCORE", kLine,
             {"{chain_game} x 9", "{combo_game} 12", "{bonus_score}", "99,900"}),
    };
    return fits;
}

} // namespace

// The reference stays valid for the rest of the run, so callers may keep it or pointers to its
// rows.
const std::vector<TextFit>& TextFits::All()
{
    // A static inside a function is built once, when control first gets here, even if several
    // threads arrive together.
    static const std::vector<TextFit> kFits = MakeFits();
    return kFits;
}

// Works from left to right: it takes the first key, collects its texts, calls itself for the rest
// of the sample and joins each text with each ending. Two starred keys in one sample would
// therefore multiply. With the texts of TextTable, "{congra}, Maximilian" gives the single string
// "Congratulations, Maximilian".
std::vector<std::string> TextFits::Expand(const std::string& sample, const Lookup& lookup)
{
    const size_t open = sample.find('{');
    // This ends the recursion: a remainder without a key stands for itself. An empty remainder
    // gives a list of one empty string, not an empty list, so the join at the end still runs once.
    if (open == std::string::npos)
        return {sample};
    const size_t close = sample.find('}', open);
    // A brace that is not closed is kept as plain text, together with what follows it.
    if (close == std::string::npos)
        return {sample};
    // In "{stage} 5-10" the braces are at 0 and 6, so the key is "stage", nothing comes before it
    // and " 5-10" comes after.
    const std::string key = sample.substr(open + 1, close - open - 1);
    const std::string before = sample.substr(0, open);
    const std::string after = sample.substr(close + 1);

    std::vector<std::string> keys;
    if (key == "*level")
    {
        // Stage, level and map count from 1, as LevelNameKey expects. Five stages of ten levels on
        // five maps make 250 keys.
        for (int32_t stage = 1; stage <= kStageCount; ++stage)
            for (int32_t level = 1; level <= kLevelsPerStage; ++level)
                for (int32_t map = 1; map <= kMapCount; ++map)
                    keys.push_back(TextTable::LevelNameKey(stage, level, map));
    }
    else if (key == "*tip")
        keys.assign(std::begin(kTipKeys), std::end(kTipKeys));
    else if (key == "*prol")
    {
        // Unlike the level names, these keys count from 0: "prol0" to "prol4" for five maps.
        for (int32_t map = 0; map < kMapCount; ++map)
            keys.push_back("prol" + std::to_string(map));
    }
    else
        keys.push_back(key);

    std::vector<std::string> texts;
    for (const std::string& k : keys)
    {
        // The pointer is read after the nested Expand below has called lookup again, so lookup
        // must not return a buffer that it reuses.
        const char* text = lookup(k);
        // A key without text adds nothing. If such a key stands further right, the nested call
        // returns an empty list and the loop below makes no turn, so the sample vanishes in that
        // case as well.
        if (text == nullptr)
            continue;
        // The search for more keys covers the remainder alone; braces inside a looked-up text stay
        // as they are.
        for (const std::string& rest : Expand(after, lookup))
            texts.push_back(before + text + rest);
    }
    return texts;
}

} // namespace DataGen
