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
#include "standin/window_base.h"

namespace standin {

inline constexpr char kFrameTitle[] = "Chat client stand-in (for tests and demonstrations)";

class FrameWindow final : public WindowBase<FrameWindow> {
public:
    FrameWindow(const Options& options, Recorder& recorder);

    static void RegisterWindowClass(HINSTANCE instance);
    static LRESULT Unattached(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] bool Create(HINSTANCE instance, int show);
    HWND DocumentArea() const { return documentArea_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OpenDocuments();

    const Options& options_;
    Recorder& recorder_;
    HWND documentArea_ = nullptr;
    std::vector<std::unique_ptr<DocumentWindow>> documents_;
};

}  // namespace standin
