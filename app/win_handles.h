// Owners for Windows handles and GDI objects: each closes, deletes or
// releases what it holds exactly once, when it goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

namespace qv {

// A handle of type H released by Close(h) when it is not Invalid.
template <typename H, auto Close, H Invalid = H{}>
class Owned {
public:
    Owned() = default;
    explicit Owned(H handle) : handle_(handle) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Invalid)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Invalid));
        return *this;
    }
    ~Owned() { reset(); }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid; }
    H release() { return std::exchange(handle_, Invalid); }
    void reset(H handle = Invalid) {
        if (handle_ != Invalid) Close(handle_);
        handle_ = handle;
    }

private:
    H handle_ = Invalid;
};

namespace detail {
inline void CloseFile(HANDLE h) { ::CloseHandle(h); }
inline void CloseKernelObject(HANDLE h) { ::CloseHandle(h); }
template <typename T>
inline void DeleteGdi(T h) { ::DeleteObject(h); }
inline void DestroyMenuHandle(HMENU h) { ::DestroyMenu(h); }
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
}  // namespace detail

// A file from CreateFile (invalid value: INVALID_HANDLE_VALUE).
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE h) : h_(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& o) noexcept {
        if (this != &o) { Close(); h_ = std::exchange(o.h_, INVALID_HANDLE_VALUE); }
        return *this;
    }
    ~FileHandle() { Close(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Closes now; false when closing failed (buffered data may be lost).
    bool Close() {
        if (!*this) return true;
        const bool ok = ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0;
        return ok;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Kernel objects whose null value means "none" (processes, threads, events).
using KernelHandle = Owned<HANDLE, detail::CloseKernelObject, nullptr>;

using BitmapHandle = Owned<HBITMAP, detail::DeleteGdi<HBITMAP>, nullptr>;
using BrushHandle = Owned<HBRUSH, detail::DeleteGdi<HBRUSH>, nullptr>;
using PenHandle = Owned<HPEN, detail::DeleteGdi<HPEN>, nullptr>;
using FontHandle = Owned<HFONT, detail::DeleteGdi<HFONT>, nullptr>;
using IconHandle = Owned<HICON, detail::DestroyIconHandle, nullptr>;
// A menu not attached to a window (a menu bar set on a window is destroyed
// with the window: release() it once SetMenu succeeded).
using MenuHandle = Owned<HMENU, detail::DestroyMenuHandle, nullptr>;

// A memory device context compatible with `dc`, deleted on scope exit.
class MemoryDC {
public:
    explicit MemoryDC(HDC dc) : dc_(::CreateCompatibleDC(dc)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() { if (dc_) ::DeleteDC(dc_); }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// Selects a GDI object into a device context and puts the old one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_); }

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

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_ = nullptr;
};

}  // namespace qv
