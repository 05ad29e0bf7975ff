#include "user/controls/control_classes.h"

#include "user/windows/window_class.h"

#include <platform/gdi.h>

void registerControlClasses() {
    registerListBoxClass();
    registerButtonClass();
    registerStaticClass();
    registerEditClass();
    registerScrollBarClass();
}

void registerControlClass(LPCSTR name, WNDPROC procedure, UINT style, LPCSTR cursor) {
    WNDCLASS windowClass{};
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hCursor = LoadCursor(0, cursor);
    windowClass.lpszClassName = name;
    registerSystemClass(windowClass);
}
