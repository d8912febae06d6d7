#include "standin/control_classes.h"

namespace standin {

namespace {

// Registers `name` as a copy of the system class `base` (superclassing).
void RegisterCopy(HINSTANCE instance, const char* base, const char* name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExA(nullptr, base, &windowClass)) {
        return;
    }
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    windowClass.style &= ~CS_GLOBALCLASS;
    RegisterClassExA(&windowClass);
}

}  // namespace

void RegisterControlClasses(HINSTANCE instance) {
    RegisterCopy(instance, "LISTBOX", kListboxClass);
    RegisterCopy(instance, "BUTTON", kIconClass);
    RegisterCopy(instance, "STATIC", kStaticClass);
}

}  // namespace standin
