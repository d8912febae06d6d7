// The skeleton of the program's modal dialogs, on WindowBase: a pop-up with
// a caption over its owner, its children made from a ControlSpec table in
// WM_CREATE (in the dialog font), Cancel, Esc and the close box handled, and
// Run(), which shows it, handles the events until the user answers or
// leaves, and destroys it. A dialog class names its look, fills its
// children, says which child takes the keyboard and handles its commands:
//
//   class NameDialog final : public ModalDialog<NameDialog, std::wstring> {
//   public:
//       NameDialog(HINSTANCE instance, HWND owner) : ModalDialog(owner) {
//           Open(instance, {L"QuilletNameDialog", L"Name", {240, 90}, {40, 60}, kControls});
//       }
//   private:
//       void FillChildren() override {}
//       HWND FirstFocus() override { return ::GetDlgItem(Window(), kNameField); }
//       bool OnCommand(int id, int) override {
//           if (id != IDOK) return false;
//           Finish(Text(kNameField));
//           return true;
//       }
//   };
//
//   const std::optional<std::wstring> name = NameDialog(instance, owner).Run();
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <utility>

#include "winui/controls.h"
#include "winui/modal_loop.h"
#include "winui/window_base.h"

namespace qv {

// How a modal dialog looks and where it comes.
struct DialogLayout {
    const wchar_t* className;
    const wchar_t* title;
    SIZE client;   // the client area its children are laid out in
    POINT offset;  // from the owner's top-left corner to the client area's
    std::span<const ControlSpec> children;
};

// `Answer` is what the dialog gives back when the user confirms it.
template <typename Derived, typename Answer>
class ModalDialog : public WindowBase<Derived> {
public:
    // Shows the dialog over its owner (disabled meanwhile) with the keyboard
    // in FirstFocus(), handles this thread's events until the dialog is
    // answered (Finish) or left (Cancel, Esc, the close box), and destroys
    // it. The answer, or nullopt when it was left or could not be created.
    // A WM_QUIT that came meanwhile is posted again once the window is gone.
    [[nodiscard]] std::optional<Answer> Run() {
        const HWND window = this->Window();
        if (!window) return std::nullopt;
        const std::optional<int> quit =
            RunModalLoop(window, owner_, FirstFocus(), [this] { return done_; });
        this->DestroyWindowNow();
        if (quit) ::PostQuitMessage(*quit);
        return std::move(answer_);
    }

protected:
    explicit ModalDialog(HWND owner) : owner_(owner) {}
    ~ModalDialog() { this->DestroyWindowNow(); }

    // Creates the window: the dialog's constructor calls it last, once the
    // members FillChildren reads are set. Should it fail, Run() gives nullopt.
    void Open(HINSTANCE instance, const DialogLayout& layout) {
        children_ = layout.children;
        RECT client{0, 0, layout.client.cx, layout.client.cy};
        RECT around{};
        if (owner_ && ::GetWindowRect(owner_, &around))
            ::OffsetRect(&client, around.left + layout.offset.x, around.top + layout.offset.y);
        static_cast<void>(
            this->Create(instance, {layout.className, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)},
                         {layout.title, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, client, nullptr, owner_}));
    }

    // In WM_CREATE, once the children of the table are made: their contents.
    virtual void FillChildren() = 0;
    // The child that takes the keyboard when the dialog shows.
    virtual HWND FirstFocus() = 0;
    // A command from a child (`code`: its notification) other than Cancel;
    // false leaves it to the default handling.
    virtual bool OnCommand(int id, int code) = 0;

    // The user confirmed the dialog: Run() gives `answer` back.
    void Finish(Answer answer) {
        answer_ = std::move(answer);
        done_ = true;
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) final {
        switch (message) {
            case WM_CREATE:
                return MakeChildren() ? 0 : -1;
            case WM_COMMAND:
                if (LOWORD(wParam) == IDCANCEL) {
                    done_ = true;
                    return 0;
                }
                if (OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
                break;
            case WM_CLOSE:
                done_ = true;
                return 0;
            default:
                break;
        }
        return this->DefaultHandling(message, wParam, lParam);
    }

    bool MakeChildren() {
        const auto font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        if (!CreateControls(this->Window(), children_, font)) return false;
        SetChildrenFont(this->Window(), font);
        FillChildren();
        return true;
    }

    HWND owner_;
    std::span<const ControlSpec> children_;
    bool done_ = false;
    std::optional<Answer> answer_;
};

}  // namespace qv
