// The room's list, button and label: the system's list box, button and
// static controls under the class names that the chat client uses.
#pragma once

#include <windows.h>

namespace standin {

inline constexpr char kListboxClass[] = "_AOL_Listbox";
inline constexpr char kIconClass[] = "_AOL_Icon";
inline constexpr char kStaticClass[] = "_AOL_Static";

void RegisterControlClasses(HINSTANCE instance);

}  // namespace standin
