/*
 * Runs the top-level frame. Create makes the window with the object as its creation parameter,
 * WM_CREATE makes the document area, and only after that are the window shown and the documents
 * opened into documentArea_. Every message the frame does not handle goes to DefFrameProcA
 * together with documentArea_, which is how the document area gets its frame-level handling.
 * Destroying the frame posts the quit message that ends WinMain's loop.
 */
#include "standin/frame_window.h"

#include <string>

namespace standin {

namespace {

constexpr char kClassName[] = "AOL Frame25";
// The document area numbers its document windows from this id upward.
constexpr UINT kFirstDocumentId = 50000;

}  // namespace

FrameWindow::FrameWindow(const Options& options, Recorder& recorder)
    : options_(options), recorder_(recorder) {}

void FrameWindow::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kClassName;
    Register(windowClass);
}

bool FrameWindow::Create(HINSTANCE instance, int show) {
    // Fixed place and size: (40,40), 960 by 680.
    CreateWindowExA(0, kClassName, kFrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 960,
                    680, nullptr, nullptr, instance, this);
    // Also nullptr when WM_CREATE returned -1 because the document area could not be made.
    if (Window() == nullptr) {
        return false;
    }
    ShowWindow(Window(), show);
    UpdateWindow(Window());
    OpenDocuments();
    return true;
}

LRESULT FrameWindow::Unattached(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before attachment no document area is known yet, so nullptr goes in its place.
    return DefFrameProcA(window, nullptr, message, wParam, lParam);
}

LRESULT FrameWindow::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcA(Window(), documentArea_, message, wParam, lParam);
}

LRESULT FrameWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT client{};
            client.idFirstChild = kFirstDocumentId;
            documentArea_ = CreateWindowExA(
                WS_EX_CLIENTEDGE, "MDIClient", nullptr,
                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                Window(), nullptr,
                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window(), GWLP_HINSTANCE)), &client);
            // Returning -1 makes CreateWindowExA fail, and Create then returns false.
            return documentArea_ != nullptr ? 0 : -1;
        }
        case WM_DESTROY:
            // The quit message's code 0 becomes WinMain's exit code.
            PostQuitMessage(0);
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

// Documents open bottom first, so that each new one (activated on top of
// the others) ends up above those opened before: room1 is the upper room,
// and a decoy lies above all rooms.
void FrameWindow::OpenDocuments() {
    std::vector<DocumentSpec> topFirst;
    if (!options_.decoyWithout.empty()) {
        DocumentSpec decoy;
        decoy.name = "decoy";
        decoy.arrangement = Arrangement::Decoy;
        decoy.missingClass = options_.decoyWithout;
        topFirst.push_back(decoy);
    }
    for (int i = 1; i <= options_.rooms; ++i) {
        DocumentSpec room;
        room.name = "room" + std::to_string(i);
        room.arrangement = options_.nested           ? Arrangement::Nested
                           : options_.singleRichText ? Arrangement::SingleRichText
                                                     : Arrangement::Room;
        room.leftover = options_.leftover;
        room.stuckBox = options_.stuckBox;
        room.hungBox = options_.hungBox;
        topFirst.push_back(room);
    }
    // Example with a decoy and two rooms: topFirst is decoy, room1, room2, and offset starts at
    // 84. room2 then opens at 56, room1 at 28 and the decoy at (0,0), so each window lies 28
    // pixels up and left of the one below it.
    int offset = static_cast<int>(topFirst.size()) * 28;
    for (auto spec = topFirst.rbegin(); spec != topFirst.rend(); ++spec) {
        offset -= 28;
        // Each window sits in its own heap object, so the pointer handed to CreateMDIWindowA stays
        // valid while the vector grows.
        documents_.push_back(std::make_unique<DocumentWindow>(*spec, recorder_));
        documents_.back()->Create(documentArea_, offset, offset, 820, 520);
    }
}

}  // namespace standin
