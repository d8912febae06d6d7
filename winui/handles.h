// Owners for Windows handles and GDI objects: each closes, deletes or
// releases what it holds exactly once, when it goes out of scope. Every
// owner of the program is here; a new kind of handle gets an alias of
// Owned, or a small scoped class below when it is an operation rather than
// a handle.
#pragma once

#include <windows.h>
// The header below needs windows.h first.
#include <objbase.h>

#include <utility>

namespace qv {

// The value that means "no handle" for handles whose invalid value is null.
template <typename H>
struct NullHandle {
    static H Value() { return nullptr; }
};

// The value that means "no handle" for files and searches.
struct InvalidHandleValue {
    static HANDLE Value() { return INVALID_HANDLE_VALUE; }
};

// A handle of type H released by Close(h) when it is not Invalid::Value().
template <typename H, auto Close, typename Invalid = NullHandle<H>>
class Owned {
public:
    Owned() = default;
    explicit Owned(H handle) : handle_(handle) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Invalid::Value())) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Invalid::Value()));
        return *this;
    }
    ~Owned() { reset(); }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid::Value(); }
    H release() { return std::exchange(handle_, Invalid::Value()); }
    void reset(H handle = Invalid::Value()) {
        if (handle_ != Invalid::Value()) Close(handle_);
        handle_ = handle;
    }
    // Closes now; false when closing failed (for a file: written data may be
    // lost). Nothing held counts as closed.
    [[nodiscard]] bool close() {
        if (handle_ == Invalid::Value()) return true;
        return Close(std::exchange(handle_, Invalid::Value())) != 0;
    }

private:
    H handle_ = Invalid::Value();
};

// A file from CreateFile.
using FileHandle = Owned<HANDLE, &::CloseHandle, InvalidHandleValue>;
// A search from FindFirstFile(Ex).
using FindHandle = Owned<HANDLE, &::FindClose, InvalidHandleValue>;
// An event, a mutex or a thread.
using EventHandle = Owned<HANDLE, &::CloseHandle>;
// Memory the system handed out with CoTaskMemAlloc (a known folder's path).
using CoTaskMemory = Owned<void*, &::CoTaskMemFree>;

using BitmapHandle = Owned<HBITMAP, &::DeleteObject>;
using BrushHandle = Owned<HBRUSH, &::DeleteObject>;
using PenHandle = Owned<HPEN, &::DeleteObject>;
using FontHandle = Owned<HFONT, &::DeleteObject>;
// A memory device context, from CreateCompatibleDC.
using MemoryDc = Owned<HDC, &::DeleteDC>;
// A menu not (or no longer) attached to a window, from CreatePopupMenu.
using MenuHandle = Owned<HMENU, &::DestroyMenu>;

// GlobalFree says success with a null result; Owned's close() wants nonzero.
inline BOOL FreeGlobal(HGLOBAL memory) {
    return ::GlobalFree(memory) == nullptr;
}
// Global memory from GlobalAlloc, until the clipboard (or another owner)
// takes it: release() it then.
using GlobalMemory = Owned<HGLOBAL, &FreeGlobal>;

// A window's device context from GetDC, released at the end of its life.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects a GDI object into a device context and puts the old one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint for one WM_PAINT.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = ::BeginPaint(window, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(window_, &ps_); }
    HDC dc() const { return dc_; }
    // The part to paint.
    const RECT& Dirty() const { return ps_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_ = nullptr;
};

// A COM interface pointer, released at the end of its life.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    // Where a creating call puts the new pointer (nothing may be held yet).
    T** put() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM for this thread, for as long as the object lives.
class ComScope {
public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    // Usable also when the thread had COM in another mode already.
    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// The clipboard, opened for `owner`; closed at the end of the object's life.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() {
        if (open_) ::CloseClipboard();
    }
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// The bytes of a global memory object, locked while the object lives.
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL memory) : memory_(memory), bytes_(::GlobalLock(memory)) {}
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    ~LockedGlobal() {
        if (bytes_) ::GlobalUnlock(memory_);
    }
    // Null when the memory could not be locked.
    const void* get() const { return bytes_; }
    void* get() { return bytes_; }

private:
    HGLOBAL memory_;
    void* bytes_;
};

// A named mutex held by this thread, released at the end of the object's life.
class HeldMutex {
public:
    HeldMutex() = default;
    explicit HeldMutex(HANDLE mutex) : mutex_(mutex) {}
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;
    ~HeldMutex() { reset(); }
    void reset(HANDLE mutex = nullptr) {
        if (mutex_) ::ReleaseMutex(mutex_);
        mutex_ = mutex;
    }

private:
    HANDLE mutex_ = nullptr;
};

}  // namespace qv
