// Resource identifiers of the pictures and the icon (shared by the .rc file
// and the program's code).
#pragma once

#define IDI_QUILLET 1
#define IDB_LOGO 101
#define IDB_SWIRL 102
#define IDB_GRADIENT 103
