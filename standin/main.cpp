// The chat client stand-in: a small program with the chat client's window
// classes and behaviour, for the chat automation's tests and for watching a
// scroll without a real client. See options.cpp for its command line.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "standin/control_classes.h"
#include "standin/document_window.h"
#include "standin/frame_window.h"
#include "standin/options.h"
#include "standin/recorder.h"
#include "standin/rich_control.h"

namespace {

// The arguments after the program name, as wide strings; empty when the command line cannot be
// split.
std::vector<std::wstring> Arguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) {
        return args;
    }
    for (int i = 1; i < count; ++i) {
        args.emplace_back(list[i]);
    }
    // CommandLineToArgvW allocates the array, which the caller must release with LocalFree.
    LocalFree(list);
    return args;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    using namespace standin;
    Options options;
    bool help = false;
    std::string error;
    // Exit codes: 2 for a command line that is not understood, 1 when the record file or the frame
    // cannot be made, 0 after help.
    if (!ParseOptions(Arguments(), options, help, error)) {
        const std::string text = error + "\n\n" + kUsage;
        MessageBoxA(nullptr, text.c_str(), kFrameTitle, MB_OK | MB_ICONERROR);
        return 2;
    }
    if (help) {
        MessageBoxA(nullptr, kUsage, kFrameTitle, MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    Recorder recorder(options.recordPath);
    if (recorder.Failed()) {
        MessageBoxA(nullptr, "The record file cannot be created.", kFrameTitle,
                    MB_OK | MB_ICONERROR);
        return 1;
    }

    // Every class must be registered before frame.Create, because Create already opens the
    // documents and their controls.
    FrameWindow::RegisterWindowClass(instance);
    DocumentWindow::RegisterClasses(instance);
    RichControl::RegisterWindowClass(instance);
    RegisterControlClasses(instance);

    FrameWindow frame(options, recorder);
    if (!frame.Create(instance, show)) {
        return 1;
    }
    // "ready" is written only after every document window exists, so a test can wait for it before
    // looking for windows.
    recorder.Ready();

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // TranslateMDISysAccel handles the document windows' keyboard shortcuts, such as Ctrl+F4;
        // messages it takes are not dispatched again.
        if (!TranslateMDISysAccel(frame.DocumentArea(), &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The loop also ends when GetMessageA returns -1 on error.
    return static_cast<int>(message.wParam);
}
