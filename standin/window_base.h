// The stand-in's window skeleton: the program's pattern (winui/window_base.h)
// in the chat client's terms. The stand-in's windows are ANSI windows, as the
// chat client's are, and frame and document windows hand what they do not
// handle to the frame's or document's default procedure. One object per
// window: attached on WM_NCCREATE, detached on WM_NCDESTROY, every message in
// between to HandleMessage.
#pragma once

#include <windows.h>

namespace standin {

template <typename Derived>
class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // The window, or nullptr before it is created and after it is gone.
    HWND Window() const { return window_; }

    // The object a window is created for: the creation parameter. Document
    // windows, created through their document area, hide this with their own.
    static Derived* CreatedFor(const CREATESTRUCTA& create) {
        return static_cast<Derived*>(create.lpCreateParams);
    }

    // The handling of messages that reach no object (before WM_NCCREATE).
    static LRESULT Unattached(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(window, message, wParam, lParam);
    }

protected:
    WindowBase() = default;
    ~WindowBase() = default;

    // Registers `description` with this skeleton's window procedure.
    static void Register(WNDCLASSEXA description) {
        description.cbSize = sizeof description;
        description.lpfnWndProc = &WindowBase::WindowProc;
        RegisterClassExA(&description);
    }

    // Every message of the window from WM_NCCREATE up to WM_NCDESTROY.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // What HandleMessage does not handle goes here.
    virtual LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(window_, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            WindowBase* created = Derived::CreatedFor(*reinterpret_cast<CREATESTRUCTA*>(lParam));
            created->window_ = window;
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
        auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self == nullptr) {
            return Derived::Unattached(window, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            const LRESULT result = self->DefaultHandling(message, wParam, lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
            return result;
        }
        return self->HandleMessage(message, wParam, lParam);
    }

    HWND window_ = nullptr;
};

}  // namespace standin
