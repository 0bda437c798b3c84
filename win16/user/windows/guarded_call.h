// No exception leaves a window procedure, a timer callback or an input
// source: the message or event it was handling ends there, the user is
// told, and the program goes on, as later versions of Windows let a
// program go on. Only std::exception is caught; anything else (a test
// runner stopping the program) passes.
#pragma once

#include <exception>

#include "win16/user.h"

namespace win16::user {

// Says on standard error what failed, and in a message box unless one for
// an earlier failure is still up.
void ReportFailedMessage(HWND hwnd, UINT message, const char* what);
void ReportFailedInput(const char* what);

template <typename Call>
LRESULT GuardedCall(HWND hwnd, UINT message, Call call) {
    try {
        return call();
    } catch (const std::exception& failure) {
        ReportFailedMessage(hwnd, message, failure.what());
        return 0;
    }
}

}  // namespace win16::user
