// Owner of one GDI object, deleted with the owner.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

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

// The room's font, as the real client shows a line: the face its chat prefix
// names (face="Arial"), Arial when it names none.
HFONT ChatFont(std::string_view line = {});

}  // namespace standin
