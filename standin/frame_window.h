// The stand-in's top-level window, of window class "AOL Frame25", with its
// document area (a multiple-document client, class "MDIClient") in which the
// rooms open.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "standin/document_window.h"
#include "standin/options.h"
#include "standin/recorder.h"

namespace standin {

inline constexpr char kFrameTitle[] = "Chat client stand-in (for tests and demonstrations)";

class FrameWindow {
public:
    FrameWindow(const Options& options, Recorder& recorder);
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    static void RegisterClass(HINSTANCE instance);
    bool Create(HINSTANCE instance, int show);
    HWND DocumentArea() const { return documentArea_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OpenDocuments();

    const Options& options_;
    Recorder& recorder_;
    HWND window_ = nullptr;
    HWND documentArea_ = nullptr;
    std::vector<std::unique_ptr<DocumentWindow>> documents_;
};

}  // namespace standin
