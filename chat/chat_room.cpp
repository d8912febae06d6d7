#include "chat/chat_room.h"

#include "chat/client_message.h"

namespace qv {

namespace {

// True when `window` has direct children of all four control classes of a
// chat room. All four lookups are made, whatever the earlier ones found.
bool HoldsChatControls(HWND window) {
    const HWND text = FindWindowExA(window, nullptr, "RICHCNTL", nullptr);
    const HWND list = FindWindowExA(window, nullptr, "_AOL_Listbox", nullptr);
    const HWND icon = FindWindowExA(window, nullptr, "_AOL_Icon", nullptr);
    const HWND label = FindWindowExA(window, nullptr, "_AOL_Static", nullptr);
    return text != nullptr && list != nullptr && icon != nullptr && label != nullptr;
}

}  // namespace

HWND FindChatRoom() {
    const HWND frame = FindWindowA("AOL Frame25", nullptr);
    const HWND documents = FindWindowExA(frame, nullptr, "MDIClient", nullptr);

    // A missing frame or document area leaves a null parent, with which the
    // lookups below search the top-level windows instead; whatever they
    // find there is no chat room of the client.
    const bool clientRunning = frame != nullptr && documents != nullptr;
    auto isRoom = [clientRunning](HWND candidate) {
        const bool controls = HoldsChatControls(candidate);
        return controls && candidate != nullptr && clientRunning;
    };

    // The first document window, then each next one; the search after the
    // first always runs, and ends once no next window comes back.
    HWND candidate = FindWindowExA(documents, nullptr, "AOL Child", nullptr);
    if (isRoom(candidate)) {
        return candidate;
    }
    do {
        candidate = FindWindowExA(documents, candidate, "AOL Child", nullptr);
        if (isRoom(candidate)) {
            return candidate;
        }
    } while (candidate != nullptr);
    return nullptr;
}

std::string ReadWindowText(HWND window) {
    std::string text;
    static_cast<void>(ReadClientText(window, text));
    return text;
}

}  // namespace qv
