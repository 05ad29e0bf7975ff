// The registration of the controls' classes ("ListBox", "Button", "Static", "Edit",
// "ScrollBar") and of the window scroll bars' hooks; each control's file registers its own.
#pragma once

#include <platform/user.h>

void registerControlClasses();

// A system class with the arrow cursor (the I-beam for text) and no background brush: each
// control paints its own, in its parent's colours.
void registerControlClass(LPCSTR name, WNDPROC procedure, UINT style, LPCSTR cursor);

void registerListBoxClass();
void registerButtonClass();
void registerStaticClass();
void registerEditClass();
void registerScrollBarClass();
