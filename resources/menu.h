// The frame's menu and the accelerators, as the resource table lists them.
#pragma once

#include <platform/menu.h>
#include <platform/resource.h>

namespace programMenus {

extern const MenuTemplate zqMenu;
extern const AcceleratorTemplate zqAccel;

inline constexpr ResourceEntry entries[] = {
    {ResourceKind::Menu, "ZqMenu", 0, &zqMenu},
    {ResourceKind::Accelerators, "ZqAccel", 0, &zqAccel},
};

} // namespace programMenus
