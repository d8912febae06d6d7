// Owner of one GDI object, deleted with the owner.
#pragma once

#include <windows.h>

namespace standin {

class GdiOwner {
public:
    explicit GdiOwner(HGDIOBJ object = nullptr) : object_(object) {}
    ~GdiOwner() {
        if (object_ != nullptr) {
            DeleteObject(object_);
        }
    }
    GdiOwner(const GdiOwner&) = delete;
    GdiOwner& operator=(const GdiOwner&) = delete;
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

// The monospace font of the transcript and the entry box.
HFONT ChatFont();

}  // namespace standin
