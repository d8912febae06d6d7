// Quillet Vuvod: starts with the splash window, which hands over to the
// editor; the editor ends the program.
#include <windows.h>

#include <commctrl.h>

#include "app/editor_window.h"
#include "app/splash_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    qv::SplashWindow splash(instance, qv::StandardEditorServices());
    splash.Show();

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
