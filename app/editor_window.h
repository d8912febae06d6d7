// The editor window frmNotePad: the art's text box Text1, the two palettes
// List1 and List2, the status bar and the menus that reach every command.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/editor_menus.h"
#include "app/file_commands.h"
#include "app/win_handles.h"
#include "app/window_object.h"
#include "chat/chat_lines.h"
#include "chat/scroll_guard.h"

namespace qv {

// What the editor reaches outside itself. The program uses
// StandardEditorServices(); tests put in their own.
struct EditorServices {
    FileDialogs dialogs;
    std::function<void(Banner)> sendBanner;
    // Scroll AOL 2.5+: runs the scroll, reading the art through the
    // function, under the control of `run` (its stop and progress).
    std::function<void(const std::function<std::string()>& readArt, ScrollRun& run)> scroll;
    // Ends the program at once (no further window events).
    std::function<void()> endProgram;
};

EditorServices StandardEditorServices();

class EditorWindow {
   public:
    // Loads the window (sends the status-on banner); it is not shown yet.
    EditorWindow(HINSTANCE instance, EditorServices services);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // Shows the window, or brings it to the front when it is shown.
    void Show();

    HWND Window() const { return window_; }
    HWND Text1() const { return text1_; }
    HWND List1() const { return list1_; }
    HWND List2() const { return list2_; }
    HWND StatusBar1() const { return statusBar1_; }

   private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnMenuCommand(UINT id);
    void OnListSelection(HWND list);
    void RefreshCounts();
    void Unload();

    bool Available(EditorCommand command) const;
    void UpdateMenus();
    void RunScroll(const std::function<void(ScrollRun&)>& scroll);
    void RunBanner(Banner banner);
    void RunFilter(const Filter& filter);
    void ShowPanel3(std::string_view text);

    HINSTANCE instance_;
    EditorServices services_;
    FontHandle font_;
    template <typename Window>
    friend Window* qv::WindowObject(HWND, UINT, LPARAM);
    HWND window_ = nullptr;
    HWND text1_ = nullptr;
    HWND list1_ = nullptr;
    HWND list2_ = nullptr;
    HWND statusBar1_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool activatedOnce_ = false;
    ScrollGuard scrolls_;
    std::string scrollText_;  // panel 3 while a scroll runs
    bool filtering_ = false;
};

}  // namespace qv
