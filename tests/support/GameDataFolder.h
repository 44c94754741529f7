/*
 * Builds a playable data set on disk and makes its folder the working folder until the object is
 * destroyed. The constructor writes descriptor, texts, image lists, manifest, stages and shortcut
 * in turn, and only then changes folder. The list, manifest and stage writers send their pictures
 * through WriteImage, which encodes one PNG for each size and colour and copies it for later
 * names. The writers stay callable afterwards, so a test can replace or remove single files before
 * the game reads them.
 */
#pragma once

#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "game/shell/CEngineHeader.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CImageListEntry.h"
#include "game/shell/CTextTableEntry.h"
#include "game/shell/GameResources.h"
#include "tests/framework/sound/SoundFileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vela::Testing
{

// A small but complete data set of the game in a folder of its own: descriptor and texts,
// the image lists the start-up reads, the resource manifest with one font for every font id,
// the stage pictures, the cursors' absence and "play.url". The folder is the working folder
// while the object lives, as the game expects its data beside it.
class GameDataFolder
{
public:
    TempFolder mFolder;

    // One entry of an image list: a picture (made as a small PNG) or only a place.
    struct Entry
    {
        const char* mName;
        // For an animated picture this is the size of the whole sheet: 16 by 48 with 3 frames
        // means three cels of 16 by 16, one above the other.
        int32_t mX, mY, mWidth, mHeight;
        // Cel rows of an animated picture; 0 for a place without picture.
        int32_t mFrames = 1;
    };

    GameDataFolder()
    {
        // This has to be read before the working folder changes at the end of the constructor, or
        // the destructor would have nothing to go back to.
        mOldFolder = std::filesystem::current_path();
        // The descriptor comes first because its writer makes the "data" folder, which WriteTexts
        // needs and does not make itself.
        WriteDescriptor();
        WriteTexts({{"welcome", "Welcome,"},
                    {"razdel", ","},
                    {"exit_from_game", "Leaving?"},
                    {"exit_dlg", "Leave?"},
                    {"yes", "Yes"},
                    {"no", "No"},
                    {"options", "Options"},
                    {"highscore", "Scores"},
                    {"help", "Help"},
                    {"exit", "Exit"},
                    {"start", "Start"},
                    {"back", "Back"},
                    {"save_fail_tit", "Not saved"},
                    {"save_fail_players", "Your progress could not be saved"},
                    {"read_fail_tit", "Damaged file"},
                    {"read_fail_players", "The players could not be read"},
                    {"read_fail_kept", "The file is kept as"}});
        // Entries without a sixth value keep mFrames at 1 and get a still picture.
        WriteList("comp_l", {{"comp_logo", 100, 100, 60, 40}, {"izdat_logo", 120, 110, 50, 30}});
        WriteList("game_l", {{"logo_game", 200, 150, 80, 40}});
        // The trailing 0 marks a place without picture: position and size go into the list, but no
        // PNG is written.
        WriteList("main", {{"menu_logo", 300, 20, 40, 20},
                           {"copyright", 400, 580, 30, 10},
                           {"start_adv", 100, 200, 90, 30},
                           {"start_arc", 300, 200, 90, 30},
                           {"start_act", 500, 200, 90, 30},
                           {"is_not_you", 600, 540, 30, 10},
                           {"options", 100, 400, 120, 20, 0},
                           {"highscore", 300, 400, 120, 20, 0},
                           {"help", 500, 400, 120, 20, 0},
                           {"exit", 300, 450, 120, 20, 0},
                           {"welcome", 700, 520, 200, 20, 0},
                           {"stolb_left", 10, 100, 0, 0, 0},
                           {"stolb_right", 690, 100, 0, 0, 0}});
        for (const char* screen : {"options", "score", "help", "player", "skill", "contin"})
            WriteList(screen,
                      {{"stolb_left", 10, 100, 0, 0, 0}, {"stolb_right", 690, 100, 0, 0, 0}});
        // A sixth value above 1 is the number of cel rows, so "patel_sm", 32 high with 4 rows, has
        // cels 8 high.
        WriteList("game", {{"bird0_f_sm", 0, 0, 16, 48, 3},
                           {"bird1_f", 0, 0, 24, 48, 2},
                           {"bird0_in_f", 0, 0, 24, 48, 2},
                           {"patel_sm", 0, 0, 8, 32, 4},
                           {"patel_bg", 0, 0, 8, 32, 4},
                           {"dlg", 0, 0, 30, 30},
                           {"btn_small", 0, 0, 90, 20},
                           {"btn_medium", 0, 0, 360, 30},
                           {"btn_big_back", 90, 190, 110, 50},
                           {"cursor3", 0, 0, 16, 16},
                           {"cursor8", 0, 0, 16, 48, 3},
                           {"water0", 0, 0, 8, 8}});
        WriteManifest();
        for (int32_t stage = 0; stage < 5; ++stage)
            WriteStage(stage);
        WriteShortcut("[InternetShortcut]\r\nURL=\r\n");
        std::filesystem::current_path(mFolder.Path());
    }
    // This body runs before mFolder is destroyed, so the program has left the folder by the time
    // it is deleted.
    ~GameDataFolder() { std::filesystem::current_path(mOldFolder); }
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    std::string Path(const std::string& name) const { return mFolder.Path(name); }
    // A file that is not there is no error here; other failures throw a filesystem error.
    void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }
    void WriteShortcut(const std::string& text) const { mFolder.Write("play.url", text); }

    // A PNG of one colour; an animated picture has rows of equal cels. Each kind of picture
    // is encoded once and copied after that.
    void WriteImage(const std::string& name, int32_t width, int32_t height,
                    uint32_t colour = 0xFF4080C0u) const
    {
        // Names are given without extension and relative to the data folder, and may hold
        // subfolders, which are made on the next line.
        const std::string path = Path(name + ".png");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Size and colour together decide the whole content of the file, so they serve as the key:
        // 60 by 40 in the default colour gives "60x40x4282417344".
        const std::string key =
            std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(colour);
        auto known = mEncoded.find(key);
        // copy_file fails when source and target are the same file, so a name that is itself the
        // stored original is left as it is.
        if (known != mEncoded.end())
        {
            // A list written again keeps the pictures it already has.
            if (known->second != path)
                std::filesystem::copy_file(known->second, path,
                                           std::filesystem::copy_options::overwrite_existing);
            return;
        }
        ImageLib::Image image;
        // A failed ASSERT leaves only this function, and the caller goes on with its next file;
        // the test is marked as failed all the same.
        ASSERT_TRUE(image.Create(width, height));
        for (int32_t i = 0; i < width * height; ++i)
            image.mBits[i] = colour;
        ASSERT_TRUE(ImageLib::WritePNGImage(path, &image));
        // The path is stored only after the PNG was written, so a failed write is never used as a
        // source for copies. The map is mutable so that the const writers can fill it.
        mEncoded[key] = path;
    }

    void WriteDescriptor() const
    {
        CEngineHeader header;
        header.mWidth = 800;
        header.mHeight = 600;
        std::strcpy(header.mProductName, "Plumeline");
        std::strcpy(header.mProductVersion, "1.0");
        std::strcpy(header.mRegistryPrefix, "VelaTests\\");
        // This must match the file name WriteTexts uses, "data/texts.qxt".
        std::strcpy(header.mTextTableName, "texts");
        mFolder.MakeFolder("data");
        ASSERT_TRUE(CEngineResource::SaveDescriptor(Path("data/birds.qxm").c_str(), header));
    }

    // Each pair is a text's key followed by the text itself. The table is written whole, so a test
    // that calls this again has to pass all the texts it wants to keep.
    void WriteTexts(const std::vector<std::pair<const char*, const char*>>& texts) const
    {
        std::vector<CTextTableEntry> table(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(table[i].Set(texts[i].first, texts[i].second));
        ASSERT_TRUE(CEngineResource::SaveTextTable(Path("data/texts.qxt").c_str(), table));
    }

    // Writes "data/<screen>.qxi" together with the pictures it names. Records keep the order of
    // the entries, and calling it again for a screen replaces that list.
    void WriteList(const std::string& screen, const std::vector<Entry>& entries) const
    {
        std::vector<CImageListEntry> list(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Entry& entry = entries[i];
            CImageListEntry& record = list[i];
            // snprintf cuts a name that is too long for the record's field and still ends it with
            // a null.
            std::snprintf(record.mName, sizeof(record.mName), "%s", entry.mName);
            record.mX = entry.mX;
            record.mY = entry.mY;
            record.mWidth = entry.mWidth;
            record.mHeight = entry.mHeight;
            // Still pictures and bare places keep the record's default mode and frame count.
            if (entry.mFrames > 1)
            {
                record.mMode = CImageListEntry::kLoop;
                record.mFrameCount = entry.mFrames;
            }
            // The record already has its name and area; leaving here keeps its image file at the
            // default and writes no picture.
            if (entry.mFrames == 0)
                continue;
            // The record holds the path without extension while WriteImage adds ".png": "dlg" of
            // "game" is listed as "data/images/game/dlg" and written as
            // "data/images/game/dlg.png".
            const std::string file = "data/images/" + screen + "/" + entry.mName;
            std::snprintf(record.mImageFile, sizeof(record.mImageFile), "%s", file.c_str());
            WriteImage(file, entry.mWidth, entry.mHeight);
        }
        ASSERT_TRUE(CEngineResource::SaveImageList(Path("data/" + screen + ".qxi").c_str(), list));
    }

    // Every font id loads one small font and every sound id a short silent sound.
    void WriteManifest() const
    {
        // The font description below cuts its one glyph from this atlas, 4 by 8 at the top left,
        // so the atlas must not become smaller than that.
        WriteImage("data/fonts/atlas", 8, 8, 0xFFFFFFFFu);
        const std::string silence = SilentWave();
        mFolder.Write("data/sound/start_game.wav", silence);
        mFolder.Write("data/fonts/font.txt", "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                                             "LayerSetImageMap Main ('A') ((0, 0, 4, 8));\n"
                                             "LayerSetCharWidths Main ('A', ' ') (4, 4);\n");
        // The start sound has a group of its own, "Loading", apart from the "Game" group that
        // holds the rest. Paths in a group are relative to its SetDefaults path, so "start_game"
        // stands for the file written above in "data/sound".
        std::string xml = "<ResourceManifest>\n<Resources id=\"Loading\">\n"
                          "<SetDefaults path=\"data/sound\" idprefix=\"\"/>\n"
                          "<Sound id=\"SOUND_START_GAME\" path=\"start_game\"/>\n</Resources>\n"
                          "<Resources id=\"Game\">\n"
                          "<SetDefaults path=\"data\" idprefix=\"\"/>\n";
        // Going through the game's own table keeps the manifest complete when an id is added
        // there. Fonts all share one description, while each sound gets a file named after its id.
        for (const GameResourceId& id : GameResourceIds)
        {
            if (id.mFont)
                xml += std::string("<Font id=\"") + id.mId + "\" path=\"fonts/font.txt\"/>\n";
            else
            {
                xml +=
                    std::string("<Sound id=\"") + id.mId + "\" path=\"sound/" + id.mId + "\"/>\n";
                mFolder.Write(std::string("data/sound/") + id.mId + ".wav", silence);
            }
        }
        xml += "</Resources>\n</ResourceManifest>\n";
        mFolder.Write("data/data.xml", xml);
    }

    // Every picture a stage needs, palms included.
    void WriteStage(int32_t stage) const
    {
        // Stage 2, for example, goes to "data/images/layer/stage2/".
        const std::string folder = "data/images/layer/stage" + std::to_string(stage) + "/";
        std::vector<std::string> names = {"layer0",     "layer1",          "layer2",
                                          "warning",    "deadline",        "deadline_connector",
                                          "palm_leaf",  "palm_leafs_back", "palm_leafs_front",
                                          "palm_shadow"};
        for (int32_t i = 0; i < 5; ++i)
            names.push_back("stolb/stolb" + std::to_string(i));
        for (int32_t i = 1; i <= 8; ++i)
            names.push_back("el/connector" + std::to_string(i));
        for (const char* piece :
             {"ballss", "ballss_1", "h", "h_1", "v", "v_1", "part1", "part1_1", "part2", "part1_2",
              "part3", "part1_3", "part4", "part1_4", "part5", "part1_5", "part6", "part1_6"})
            names.push_back(std::string("el/") + piece);
        // Four tubes with five ends each give 20 names, such as "el/tube_horizontal_lt" and
        // "el/tube_45_tt". Only the horizontal one uses left and right ends; the others use top
        // and bottom.
        for (const char* tube : {"horizontal", "vertical", "45", "135"})
        {
            const bool across = std::strcmp(tube, "horizontal") == 0;
            for (const char* end : across ? std::vector<const char*>{"c", "l", "lt", "r", "rt"}
                                          : std::vector<const char*>{"c", "t", "tt", "b", "bt"})
                names.push_back(std::string("el/tube_") + tube + "_" + end);
        }
        // The prefix test gives the "stolb/" pictures 20 by 60 and the others 4 by 4, so a stage
        // encodes at most two PNGs and copies the rest. The shift binds before the "or": stage 2
        // gives 80, or 0x50, and so the colour 0xFF005000. The product stays within its byte up to
        // stage 6.
        for (const std::string& name : names)
            WriteImage(folder + name, name.rfind("stolb", 0) == 0 ? 20 : 4,
                       name.rfind("stolb", 0) == 0 ? 60 : 4, 0xFF000000u | (stage * 40u) << 8);
    }

private:
    // A WAVE file of 100 silent 16-bit mono samples at 22050 Hz.
    static std::string SilentWave()
    {
        // 100 samples of two bytes each make the 200 zero bytes.
        const Test::Bytes bytes = Test::Wave(1, 22050, 16, Test::Bytes(200, 0));
        return std::string(bytes.begin(), bytes.end());
    }

    std::filesystem::path mOldFolder;
    // A written file of each kind of picture.
    mutable std::map<std::string, std::string> mEncoded;
};

} // namespace Vela::Testing
