/*
 * Stands in for a user: Show logs the box, records it and returns an answer without waiting. One
 * mutex guards the answer and the record, so tests may set or read them while another thread shows
 * boxes.
 */
#include "platform/dialog/headless/HeadlessMessageBox.h"

#include "platform/dialog/MessageBox.h"

#include <cstdio>

namespace
{
int DefaultAnswer(UINT flags)
{
    switch (flags & MB_TYPEMASK)
    {
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
    }
}
} // namespace

HeadlessMessageBox& HeadlessMessageBox::Instance()
{
    // Never deleted, so a box shown during static destruction at exit still finds a live object.
    static HeadlessMessageBox* instance = new HeadlessMessageBox();
    return *instance;
}

int HeadlessMessageBox::Show(HWND, const char* text, const char* caption, UINT flags)
{
    // Printed before the lock is taken, so slow output doesn't hold up the readers.
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    std::lock_guard<std::mutex> guard(mLock);
    ++mCount;
    mLastCaption = caption;
    mLastText = text;
    mLastFlags = flags;
    return mAnswer != 0 ? mAnswer : DefaultAnswer(flags);
}

void HeadlessMessageBox::SetAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(mLock);
    mAnswer = answer;
}

void HeadlessMessageBox::Reset()
{
    std::lock_guard<std::mutex> guard(mLock);
    mAnswer = 0;
    mCount = 0;
    mLastCaption.clear();
    mLastText.clear();
    mLastFlags = 0;
}

int HeadlessMessageBox::Count() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mCount;
}

std::string HeadlessMessageBox::LastCaption() const
{
    std::lock_guard<std::mutex> guard(mLock);
    // The copy is made before the guard is released, so a later Show can't change the caller's
    // string.
    return mLastCaption;
}

std::string HeadlessMessageBox::LastText() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastText;
}

UINT HeadlessMessageBox::LastFlags() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mLastFlags;
}
