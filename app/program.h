// The program: the splash window first; its click hands over to the editor,
// which from then on is the main window. The program object owns both.
#pragma once

#include <windows.h>

#include <memory>

#include "app/editor_window.h"
#include "app/splash_window.h"

namespace qv {

// The editor's services for the real program: the common file dialogs and
// message box, the chat client's room for banners and the scroll, and the
// end of the process.
EditorServices StandardEditorServices();

class Program {
public:
    // Creates the splash window (not shown yet); `services` go to the editor.
    Program(HINSTANCE instance, EditorServices services);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the splash window.
    void Start() { splash_.Show(); }

    SplashWindow& Splash() { return splash_; }
    // The editor, once the splash has handed over.
    EditorWindow* Editor() const { return editor_.get(); }

private:
    void ShowEditor();

    HINSTANCE instance_;
    EditorServices services_;
    SplashWindow splash_;
    std::unique_ptr<EditorWindow> editor_;  // destroyed before the splash
};

}  // namespace qv
