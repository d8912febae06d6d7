// A document window of the stand-in, of window class "AOL Child": a chat
// room (transcript, entry box, people list, send button, label) or one of
// the odd arrangements that tests need.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "standin/recorder.h"
#include "standin/rich_control.h"
#include "standin/window_base.h"

namespace standin {

enum class Arrangement {
    Room,            // the five controls as direct children
    Nested,          // the five controls inside a pane, one level deeper
    SingleRichText,  // a room without the entry box
    Decoy,           // a room that lacks the controls of one class
};

struct DocumentSpec {
    std::string name;
    Arrangement arrangement = Arrangement::Room;
    std::string missingClass;  // for Decoy
    std::string leftover;      // text in the entry box at start
    bool stuckBox = false;
    bool hungBox = false;
};

class DocumentWindow final : public WindowBase<DocumentWindow> {
public:
    DocumentWindow(DocumentSpec spec, Recorder& recorder);

    static void RegisterClasses(HINSTANCE instance);
    // Document windows are created through their document area, which
    // passes the object inside its own creation structure.
    static DocumentWindow* CreatedFor(const CREATESTRUCTA& create);
    static LRESULT Unattached(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Window() stays nullptr when the document cannot be opened.
    void Create(HWND documentArea, int x, int y, int width, int height);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControls();
    void Layout();

    DocumentSpec spec_;
    Recorder& recorder_;
    HWND holder_ = nullptr;  // the window that holds the controls
    Transcript transcript_;
    EntryBox entry_;
    HWND people_ = nullptr;
    HWND send_ = nullptr;
    HWND label_ = nullptr;
};

}  // namespace standin
