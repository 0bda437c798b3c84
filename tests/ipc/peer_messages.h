// The private messages that the test peer answers.
#pragma once

#include <windows.h>

// Sent: answers wParam * 1000 + lParam.
constexpr UINT kPeerAnswer = WM_USER + 1;
// Stays busy for lParam milliseconds without looking at its messages.
constexpr UINT kPeerBusy = WM_USER + 2;
// Destroys its window and ends.
constexpr UINT kPeerQuit = WM_USER + 3;
// Sent: says "report" and answers 1.
constexpr UINT kPeerReport = WM_USER + 4;
// Any other message from WM_USER up is only reported.
constexpr UINT kPeerNote = WM_USER + 200;
