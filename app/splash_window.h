// The splash window Form2: the logo on a borderless topmost strip; a click
// shows the swirl for a moment, hides the strip and hands over.
#pragma once

#include <windows.h>

#include <functional>

#include "winui/window_base.h"

namespace qv {

class SplashWindow final : public WindowBase<SplashWindow> {
public:
    // Creates the window (not shown yet). `handOver` runs after a click, once
    // the strip is hidden; a click during the wait hands over again.
    SplashWindow(HINSTANCE instance, std::function<void()> handOver);
    ~SplashWindow();

    void Show();

    bool Image1Visible() const { return image1Visible_; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Paint(HDC dc);
    void OnActivate();
    void OnButtonDown(POINT at);
    void OnButtonUp(POINT at);
    void SetImage1Visible(bool visible);
    void HandOver();

    HINSTANCE instance_;
    std::function<void()> handOver_;
    bool image1Visible_ = false;
    bool pressedOnLabel1_ = false;
};

}  // namespace qv
