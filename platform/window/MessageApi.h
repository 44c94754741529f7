/*
 * Declares the calls of a classic message loop, in which GetMessageA reads, TranslateMessage
 * checks for keys and DispatchMessageA calls the window procedure.
 */
#pragma once

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

// The message queue of the process: posting, sending, reading, dispatching and timers.
BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Returns -1 for a null message and FALSE on WM_QUIT, so a loop should test for a result above
// zero.
BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int32_t exitCode);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
