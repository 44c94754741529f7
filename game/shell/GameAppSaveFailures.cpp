#include "game/shell/GameApp.h"

#include "game/screens/CDialogUniqName.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/GameState.h"
#include "platform/dialog/MessageBox.h"

#include <cstdio>

namespace Vela
{

namespace
{

const char* MessageKey(GameApp::PlayerFile file)
{
    switch (file)
    {
        case GameApp::PlayerFile::kSavedGame:
            return "save_fail_game";
        case GameApp::PlayerFile::kHighScores:
            return "save_fail_scores";
        case GameApp::PlayerFile::kProfiles:
            return "save_fail_players";
        case GameApp::PlayerFile::kLevelRecord:
            return "save_fail_record";
    }
    return "";
}

} // namespace

std::string GameApp::SaveFailureText(PlayerFile file, const DataFileFailure& failure) const
{
    const char* lost = mResource ? mResource->GetText(MessageKey(file)) : nullptr;
    std::string text = lost ? lost : "";
    if (!failure.mReason.empty())
        text += " (" + failure.mReason + ")";
    return text + ".";
}

void GameApp::LogSaveFailure(const DataFileFailure& failure)
{
    const std::string line = "Could not save " + failure.mPath + ": " + failure.mReason;
    LogErrorToFile(line);
    std::fprintf(stderr, "birds: %s\n", line.c_str());
}

void GameApp::ReportSaveFailure(PlayerFile file, const DataFileFailure& failure)
{
    LogSaveFailure(failure);
    const std::string text = SaveFailureText(file, failure);
    const char* title = mResource ? mResource->GetText("save_fail_tit") : nullptr;
    // The game's own box needs its screens: its pictures, fonts and a running loop.
    if (GameResourcesLoaded && mWidgetManager && !mShutdown && !mClosing)
    {
        CGameDialog::Show(this,
                          new CDialogUniqName(title, text.c_str(), this, kSaveFailureDialogId));
        return;
    }
    if (!mIsScreenSaver)
        MessageBoxA(nullptr, text.c_str(), title ? title : "", MB_OK | MB_ICONWARNING);
}

} // namespace Vela
