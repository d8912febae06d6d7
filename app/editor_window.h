// The editor window frmNotePad: the art's text box Text1, the two palettes
// List1 and List2, the status bar and the menus that reach every command.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/browser/browser_window.h"
#include "app/editor_menus.h"
#include "app/recovery/recovery_keeper.h"
#include "app/shared/file_commands.h"
#include "app/shared/view_settings.h"
#include "app/shared/window_look.h"
#include "artview/art_view.h"
#include "chat/chat_lines.h"
#include "chat/send_chat.h"
#include "scroll/scroll_guard.h"
#include "winui/handles.h"
#include "winui/window_base.h"
#include "winui/window_moves.h"

namespace qv {

// What the editor reaches outside itself. The program uses
// StandardEditorServices() (program.h); tests put in their own.
struct EditorServices {
    FileDialogs dialogs;
    // Returns what became of the banner (a client that cannot take lines
    // gets none of the rest).
    std::function<ChatResult(Banner)> sendBanner;
    // Scroll AOL 2.5+: runs the scroll, reading the art through the
    // function, under the control of `run` (its stop and progress).
    std::function<void(const std::function<std::string()>& readArt, ScrollRun& run)> scroll;
    // Scroll to IRC..., first step: asks for the server and channel over
    // `owner`; false when the user cancels.
    std::function<bool(HWND owner)> askIrc;
    // Scroll to IRC..., second step: scrolls the art read through the
    // function into the channel last confirmed, under the control of `run`.
    // The channel stays joined afterwards.
    std::function<void(HWND owner, const std::function<std::string()>& readArt, ScrollRun& run)>
        scrollIrc;
    // Disconnect from IRC: leaves the channel and the server.
    std::function<void()> disconnectIrc;
    // Whether the program is connected to an IRC server (Disconnect from
    // IRC is greyed otherwise); when not set, it never is.
    std::function<bool()> ircConnected;
    // Ends the program at once (no further window events).
    std::function<void()> endProgram;
    // Where recovery copies of unsaved art are kept; empty: none are.
    std::wstring recoveryFolder;
    // Edit, Big Text..., "Font File...": the font file chosen; when not
    // set, the common open dialog asks.
    std::function<std::optional<std::wstring>(HWND owner)> chooseFontFile;
};

class EditorWindow final : public WindowBase<EditorWindow> {
public:
    // Loads the window (sends the status-on banner) and creates it; it is
    // not shown yet.
    EditorWindow(HINSTANCE instance, EditorServices services);
    ~EditorWindow();

    // Shows the window, or brings it to the front when it is shown.
    void Show();

    HWND Text1() const { return text1_; }
    HWND List1() const { return list1_; }
    HWND List2() const { return list2_; }
    HWND StatusBar1() const { return statusBar1_; }
    // The art view Text1: the art with its undo history. Every change of the
    // art goes into one history: typing and deleting (grouped as editors
    // do), cut, paste, palette insertions, and the whole-art changes of the
    // commands (filters, New, Open, "load in shop").
    ArtView& Art() const { return *art_; }
    // The art browser, once Options, "Browser" has opened it.
    BrowserWindow* Browser() const { return browser_.get(); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool OnCreate();
    void Layout(int width, int height);
    void ApplyArtFont();
    void ChooseArtFont(ArtFont font);
    // Type-over, transparent spaces or the zoom changed (the menus, Insert,
    // the zoom keys, Ctrl+wheel): the marks follow, and view.txt keeps them.
    void OnViewOptionsChanged();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnMenuCommand(UINT id);
    // The art changed (EN_CHANGE): the counts and the recovery copy follow.
    void OnArtChanged();
    void OnListSelection(HWND list);
    void ShowBrowser();
    void RefreshCounts();
    void ShowNotice(std::string_view text);
    // New, Open, "load in shop": the art is replaced by `art`, read from
    // `fileName` if any (a conversion of `asRead`, when that is not empty,
    // which is one undo away); the art before it keeps its recovery copy.
    void ReplaceArt(std::string_view art, std::string_view asRead, const std::wstring& fileName);
    void RecoverArt();
    void OpenFile();
    void SaveFile();
    void ScrollToIrc();
    void InsertBigText();
    void TellForeignCharacters(std::size_t replaced);
    void Unload();

    // Chat commands and filters, one at a time (see Available).
    bool Available(EditorCommand command) const;
    bool Available(const MenuChoice& choice) const;
    void UpdateMenus();
    void RunScroll(const std::function<void(ScrollRun&)>& scroll);
    void RunBanner(Banner banner);
    void RunFilter(const Filter& filter);
    void ShowPanel3(std::string_view text);

    HINSTANCE instance_;
    EditorServices services_;
    FontHandle font_;  // the palettes' and the status bar's
    ArtFont artFont_ = ArtFont::Chat;
    ViewSettings viewSettings_;  // as view.txt last had them
    FontHandle artBoxFont_;      // Text1's, made for artFont_
    std::wstring artPath_;       // the file the art came from or was saved to; empty for none
    HWND text1_ = nullptr;
    HWND list1_ = nullptr;
    HWND list2_ = nullptr;
    HWND statusBar1_ = nullptr;
    FocusKeeper focus_;
    bool activatedOnce_ = false;
    std::string_view startNotice_;  // why the status-on banner stopped, shown once the window is up
    std::size_t foreignUntold_ = 0;  // characters that became '?', not yet in the status bar
    ArtView* art_ = nullptr;         // Text1's, living as long as the window
    std::unique_ptr<RecoveryKeeper> recovery_;  // reads art_, so goes first
    std::string recoveryNotice_;                // shown once the window is up
    std::unique_ptr<BrowserWindow> browser_;
    ScrollGuard scrolls_;
    std::string scrollText_;  // panel 3 while a scroll runs
    bool filtering_ = false;
};

}  // namespace qv
