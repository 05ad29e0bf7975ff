// Enabled state: a disabled window, or one whose ancestor is disabled, takes no input.
#pragma once

#include <platform/user.h>

bool isEnabledForInput(HWND hwnd);
