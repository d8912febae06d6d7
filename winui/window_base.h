// The skeleton of every window of the program: one object per window, and
// one way for each to come alive. The constructor creates the window with
// Create: the class is registered once, the object is the creation
// parameter, attached on WM_NCCREATE and detached on WM_NCDESTROY; every
// message in between goes to HandleMessage. A window with child windows
// (the editor, the browser, the modal dialogs of modal_dialog.h) makes them
// all in its WM_CREATE, none after Create returns; the splash and the
// message windows of message_window.h have none. The placement names the
// client area, and Create makes the frame around it, so every window gets
// exactly the client area it was laid out for, whatever its borders,
// caption and menu bar (a message-only window, owner HWND_MESSAGE, has none).
//
//   class NoteWindow : public WindowBase<NoteWindow> {
//   public:
//       explicit NoteWindow(HINSTANCE instance) {
//           (void)Create(instance, {L"NoteWindow"}, {L"Note", WS_OVERLAPPEDWINDOW, 0, {0, 0, 200,
//           100}});
//       }
//   private:
//       LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
//       // WM_CREATE: the children; WM_SIZE: their places.
//   };
//
// The object outlives its window or not, as its owner decides: destroying
// the object destroys a window that still exists (without calling back into
// the half-destroyed object), and a window destroyed first (its close box)
// leaves the object with Window() == nullptr, ready to create it afresh.
#pragma once

#include <windows.h>

namespace qv {

// What is registered for a window class.
struct WindowClass {
    const wchar_t* name;
    HICON icon = nullptr;         // big and small icon
    HBRUSH background = nullptr;  // nullptr: the window paints its background itself
    HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW);
};

// Where and how one window is created.
struct WindowPlacement {
    const wchar_t* caption;
    DWORD style;
    DWORD exStyle;
    RECT client;  // the client area, in screen coordinates
    HMENU menu = nullptr;
    HWND owner = nullptr;  // the window it stays above, for a pop-up; HWND_MESSAGE: message-only
};

template <typename Derived>
class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // The window, or nullptr before it is created and after it is gone.
    HWND Window() const { return window_; }

protected:
    WindowBase() = default;
    ~WindowBase() { DestroyWindowNow(); }

    // Registers the class (the first time) and creates the window; false
    // when either fails. HandleMessage sees the messages of the creation.
    [[nodiscard]] bool Create(HINSTANCE instance, const WindowClass& windowClass,
                              const WindowPlacement& placement) {
        WNDCLASSEXW known{};
        known.cbSize = sizeof known;
        if (!::GetClassInfoExW(instance, windowClass.name, &known)) {
            WNDCLASSEXW description{};
            description.cbSize = sizeof description;
            description.lpfnWndProc = &WindowBase::WindowProc;
            description.hInstance = instance;
            description.hIcon = windowClass.icon;
            description.hIconSm = windowClass.icon;
            description.hCursor = windowClass.cursor;
            description.hbrBackground = windowClass.background;
            description.lpszClassName = windowClass.name;
            if (!::RegisterClassExW(&description)) return false;
        }
        RECT frame = placement.client;
        ::AdjustWindowRectEx(&frame, placement.style, placement.menu != nullptr, placement.exStyle);
        ::CreateWindowExW(placement.exStyle, windowClass.name, placement.caption, placement.style,
                          frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                          placement.owner, placement.menu, instance, static_cast<Derived*>(this));
        if (window_ && placement.owner != HWND_MESSAGE) PutClientArea(placement.client);
        return window_ != nullptr;
    }

    // Destroys the window now, if it exists; its last messages go to the
    // default handling, not to the object. Derived classes whose members
    // the window uses (fonts, for example) call this in their destructor.
    void DestroyWindowNow() {
        const HWND window = window_;
        if (!window) return;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        ::DestroyWindow(window);
    }

    // Every message of the window from WM_NCCREATE up to WM_NCDESTROY.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }

private:
    // Should the menu bar wrap or the frame differ from the estimate, puts
    // the client area exactly where it belongs.
    void PutClientArea(const RECT& wanted) {
        RECT client{};
        ::GetClientRect(window_, &client);
        POINT origin{0, 0};
        ::ClientToScreen(window_, &origin);
        RECT outer{};
        ::GetWindowRect(window_, &outer);
        const int dw = (wanted.right - wanted.left) - client.right;
        const int dh = (wanted.bottom - wanted.top) - client.bottom;
        const int dx = wanted.left - origin.x, dy = wanted.top - origin.y;
        if (dw || dh || dx || dy)
            ::SetWindowPos(window_, nullptr, outer.left + dx, outer.top + dy,
                           outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* created = static_cast<Derived*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            WindowBase* base = created;
            base->window_ = window;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(base));
        }
        auto* self = reinterpret_cast<WindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
        return self->HandleMessage(message, wParam, lParam);
    }

    HWND window_ = nullptr;
};

}  // namespace qv
