/*
 * Answers prompts at once from answers set beforehand and records what each prompt was asked, so
 * that a caller can look at it afterwards. A single lock guards answers and records, and the
 * getters return copies. Both stay in the shared instance until Reset, so one user's settings
 * reach the next unless it is called.
 */
#include "platform/prompt/headless/HeadlessPrompt.h"

HeadlessPrompt& HeadlessPrompt::Instance()
{
    static HeadlessPrompt* instance = new HeadlessPrompt();
    return *instance;
}

int HeadlessPrompt::ChooseLine(HWND /*owner*/, const std::string& caption,
                               const std::vector<std::string>& lines)
{
    std::lock_guard<std::mutex> guard(mLock);
    ++mCount;
    mLastCaption = caption;
    mLastLines = lines;
    mLastStartingText.clear();
    // Returned without a check against the lines; PlatformPromptList does that.
    return mListAnswer;
}

bool HeadlessPrompt::EditText(HWND /*owner*/, const std::string& caption, std::string* text,
                              size_t /*maxLength*/)
{
    std::lock_guard<std::mutex> guard(mLock);
    ++mCount;
    mLastCaption = caption;
    mLastLines.clear();
    // Taken before the answer overwrites the text.
    mLastStartingText = *text;
    // No answer set means the prompt was cancelled, whereas an empty string is a confirmed empty
    // text.
    if (!mTextAnswer)
        return false;
    *text = *mTextAnswer;
    return true;
}

void HeadlessPrompt::SetListAnswer(int index)
{
    std::lock_guard<std::mutex> guard(mLock);
    mListAnswer = index;
}

void HeadlessPrompt::SetTextAnswer(std::optional<std::string> text)
{
    std::lock_guard<std::mutex> guard(mLock);
    mTextAnswer = std::move(text);
}

void HeadlessPrompt::Reset()
{
    std::lock_guard<std::mutex> guard(mLock);
    // With -1 and no text, both prompts act as closed without a choice.
    mListAnswer = -1;
    mTextAnswer.reset();
    mCount = 0;
    mLastCaption.clear();
    mLastLines.clear();
    mLastStartingText.clear();
}

int HeadlessPrompt::Count() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mCount;
}

std::string HeadlessPrompt::LastCaption() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastCaption;
}

std::vector<std::string> HeadlessPrompt::LastLines() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastLines;
}

std::string HeadlessPrompt::LastStartingText() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastStartingText;
}
