// The splash window Form2: the logo on a borderless topmost strip; a click
// shows the swirl for a moment and hands over to the editor window.
#pragma once

#include <windows.h>

#include <memory>

#include "app/editor_window.h"
#include "app/window_object.h"

namespace qv {

class SplashWindow {
public:
    // Creates the window (not shown yet). `services` go to the editor.
    SplashWindow(HINSTANCE instance, EditorServices services);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    void Show();

    HWND Window() const { return window_; }
    bool Image1Visible() const { return image1Visible_; }
    // The editor, once the hand-over has loaded it.
    EditorWindow* Editor() const { return editor_.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Paint(HDC dc);
    void OnActivate();
    void OnButtonDown(POINT at);
    void OnButtonUp(POINT at);
    void SetImage1Visible(bool visible);
    void HandOver();

    HINSTANCE instance_;
    EditorServices services_;
    template <typename Window>
    friend Window* qv::WindowObject(HWND, UINT, LPARAM);
    HWND window_ = nullptr;
    bool image1Visible_ = false;
    bool pressedOnLabel1_ = false;
    std::unique_ptr<EditorWindow> editor_;
};

}  // namespace qv
