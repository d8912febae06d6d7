#include "chat/client_message.h"

namespace qv {

bool SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                              kClientAnswerMilliseconds, &answer) != 0;
    result = answered ? static_cast<LRESULT>(answer) : 0;
    return answered;
}

bool SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT ignored = 0;
    return SendToClient(window, message, wParam, lParam, ignored);
}

}  // namespace qv
