#include "windows.h"

// No device of this GDI implements an escape yet.
int Escape(HDC, int, int, LPCSTR, void*) {
    return 0;
}
