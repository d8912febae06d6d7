// The skeleton of every window of the program: one object per window. The
// window class is registered once, the window is created with the object as
// its creation parameter, the object is attached on WM_NCCREATE and detached
// on WM_NCDESTROY, and every message in between goes to HandleMessage.
//
//   class NoteWindow : public WindowBase<NoteWindow> {
//   public:
//       explicit NoteWindow(HINSTANCE instance) {
//           Create(instance, {L"NoteWindow"}, {L"Note", WS_OVERLAPPEDWINDOW, 0, {0, 0, 200, 100}});
//       }
//   private:
//       LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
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
    RECT frame;  // the whole window, in screen coordinates
    HMENU menu = nullptr;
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
        const RECT& frame = placement.frame;
        ::CreateWindowExW(placement.exStyle, windowClass.name, placement.caption, placement.style,
                          frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                          nullptr, placement.menu, instance, static_cast<Derived*>(this));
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
