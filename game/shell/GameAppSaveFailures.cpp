/*
 * Turns failures with the player files into a log line and a message for the player. Messages are
 * queued by TellPlayer and opened one at a time by ShowToldMessages, which UpdateFrame calls after
 * each update and which also keeps the open box above the screens. Once the program is stopping
 * there is no update left to open a box, so TellPlayer uses a system box instead and
 * FlushToldMessages empties what is still queued into one.
 */
#include "game/shell/GameApp.h"

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogUniqName.h"
#include "game/screens/CMainMenu.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/GameState.h"
#include "platform/dialog/MessageBox.h"

#include <cstdio>
#include <utility>

namespace Vela
{

namespace
{

// The empty key after the switch is reached only by a value outside the enumerators; a new kind of
// file needs its own case here.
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

// A text "Lost" with the reason "disk full" gives "Lost (disk full)."; without a reason it gives
// "Lost.". The descriptor's texts therefore carry no full stop of their own.
std::string GameApp::SaveFailureText(PlayerFile file, const DataFileFailure& failure) const
{
    const char* lost = Text(MessageKey(file));
    std::string text = lost ? lost : "";
    if (!failure.mReason.empty())
        text += " (" + failure.mReason + ")";
    return text + ".";
}

bool GameApp::ReportUnreadPlayerFile(PlayerFile file, const char* path)
{
    // The last failure is shared by the data files, so this must be called right after the failed
    // load; the path comparison below rejects a failure left by another file.
    const DataFileFailure& failure = DataFileLastFailure();
    const bool refused =
        DataFileLastError == kDataFileFormatError || DataFileLastError == kDataFileSizeError;
    // A missing file is a first start, nothing to tell.
    if (failure.mPath != path || !refused)
        return false;
    std::string line = std::string("Cannot read ") + path + ": " + failure.mReason;
    line += failure.mKeptAs.empty() ? "; it could not be kept aside"
                                    : "; it is kept as " + failure.mKeptAs;
    LogErrorToFile(line);
    std::fprintf(stderr, "birds: %s\n", line.c_str());
    // Only the players have their own text; another kind of file gets the one for the high scores.
    const char* lost =
        Text(file == PlayerFile::kProfiles ? "read_fail_players" : "read_fail_scores");
    std::string text = std::string(lost ? lost : "") + ".";
    if (!failure.mKeptAs.empty())
    {
        const char* kept = Text("read_fail_kept");
        text += std::string(" ") + (kept ? kept : "") + " " + failure.mKeptAs + ".";
    }
    TellPlayer(Text("read_fail_tit"), text);
    return true;
}

void GameApp::TellPlayerUnread(const char* key)
{
    const char* text = Text(key);
    TellPlayer(Text("read_fail_tit"), std::string(text ? text : "") + ".");
}

const char* GameApp::Text(const char* key) const
{
    return mResource ? mResource->GetText(key) : nullptr;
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
    TellPlayer(Text("save_fail_tit"), SaveFailureText(file, failure));
}

// A null title becomes an empty one, so the result of Text can be passed directly.
void GameApp::TellPlayer(const char* title, const std::string& text)
{
    // The game's own box needs its screens, and a loop to open it: at exit the system's.
    if (mWidgetManager && !mShutdown && !mClosing)
    {
        mPendingTold.push_back({title ? title : "", text});
        return;
    }
    if (!mIsScreenSaver)
        MessageBoxA(nullptr, text.c_str(), title ? title : "", MB_OK | MB_ICONWARNING);
}

std::vector<std::string> GameApp::WaitingToBeTold() const
{
    std::vector<std::string> texts;
    for (const ToldMessage& message : mPendingTold)
        texts.push_back(message.mText);
    return texts;
}

void GameApp::ShowToldMessages()
{
    // The remembered pointer is only compared here, never followed, because a closed box may
    // already be deleted.
    if (mToldBox && GetDialog(kSaveFailureDialogId) != mToldBox)
    {
        mToldBox = nullptr;
        mToldText.clear();
    }
    // The box needs the game's pictures and fonts; at start-up it waits for the logo
    // screens to end and for the main menu to ask for a name, so that it stands above.
    const bool ready = GameResourcesLoaded && !mLoadingMenu &&
                       (mMainMenu ? !mMainMenu->mNoProfileYet : !mLoadingMenuGame);
    // One message a box: the box has room for one.
    if (!mToldBox && !mPendingTold.empty() && ready)
    {
        // The message is moved out first, as pop_front destroys the queue's element.
        const ToldMessage message = std::move(mPendingTold.front());
        mPendingTold.pop_front();
        mToldText = message.mText;
        mToldBox = new CDialogUniqName(message.mTitle.c_str(), mToldText.c_str(), this,
                                       kSaveFailureDialogId);
        CGameDialog::Show(this, mToldBox);
    }
    // A screen opened since would cover it; a dialog opened since stays above it and
    // takes the input first, so it is left there.
    if (!mToldBox || mWidgetManager->mBaseModalWidget != mToldBox)
        return;
    // The box's buttons are widgets of their own in the manager's list, so they have to be told
    // apart from a screen that covers the box.
    auto own = [this](const Widget* widget)
    {
        for (const CGameDialog::OwnButton& button : mToldBox->mButtons)
        {
            if (button.mAdded && button.mButton == widget)
                return true;
        }
        return false;
    };
    // Searches from the top of the list downwards. With screen, box, A, B (A and B being its
    // buttons) it skips B and A, meets the box and changes nothing; with box, A, B, screen it
    // meets the screen and raises the box.
    auto top = mWidgetManager->mWidgets.rbegin();
    while (top != mWidgetManager->mWidgets.rend() && own(*top))
        ++top;
    if (top == mWidgetManager->mWidgets.rend() || *top == mToldBox)
        return;
    mWidgetManager->PutInFront(mToldBox, nullptr);
    mToldBox->InvalidateFull();
    // The buttons follow the box, else it would cover them.
    for (const CGameDialog::OwnButton& button : mToldBox->mButtons)
    {
        if (button.mAdded)
        {
            mWidgetManager->PutInFront(button.mButton, nullptr);
            button.mButton->InvalidateFull();
        }
    }
}

void GameApp::FlushToldMessages()
{
    if (mPendingTold.empty() || mIsScreenSaver)
        return;
    std::string text;
    for (const ToldMessage& message : mPendingTold)
        text += (text.empty() ? "" : "\n") + message.mText;
    // One system box shows all the texts, a line break between them, under the first message's
    // title. The title is copied before the queue is cleared.
    const std::string title = mPendingTold.front().mTitle;
    mPendingTold.clear();
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

} // namespace Vela
