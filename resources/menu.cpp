// ZqMenu, the frame's menu, and ZqAccel, its accelerators. The menu's identifiers are also
// the values the settings store, so they never change.
#include "menu.h"

namespace programMenus {
namespace {

constexpr MenuTemplateItem fileItems[] = {
    menuItem(100, "&Empty Trash\tAlt+T"),
    menuSeparator(),
    menuItem(101, "E&xit\tAlt+F4"),
};
constexpr MenuTemplate file = menuTemplate(fileItems);

constexpr MenuTemplateItem detailsItems[] = {
    menuItem(201, "&Date\tAlt+D"),
    menuItem(202, "&Size\tAlt+S"),
};
constexpr MenuTemplate details = menuTemplate(detailsItems);

constexpr MenuTemplateItem sortByItems[] = {
    menuItem(205, "D&on't Sort"),
    menuItem(206, "&Name"),
    menuItem(207, "&Date"),
    menuItem(208, "&Size"),
};
constexpr MenuTemplate sortBy = menuTemplate(sortByItems);

constexpr MenuTemplateItem viewItems[] = {
    menuItem(200, "&Refresh\tF5"),
    menuPopup("&Details", details),
    menuSeparator(),
    menuItem(203, "&All"),
    menuItem(204, "&Include..."),
    menuSeparator(),
    menuPopup("&Sort By", sortBy),
    menuItem(209, "Re&verse Sort"),
    menuSeparator(),
    menuItem(210, "Disk &Free Space"),
};
constexpr MenuTemplate view = menuTemplate(viewItems);

constexpr MenuTemplateItem confirmItems[] = {
    menuItem(304, "&All"),
    menuItem(305, "&First"),
    menuItem(306, "&None"),
};
constexpr MenuTemplate confirmDeletions = menuTemplate(confirmItems);

constexpr MenuTemplateItem optionsItems[] = {
    menuItem(300, "&Move\tAlt+M"),
    menuItem(301, "&Copy\tAlt+C"),
    menuSeparator(),
    menuItem(302, "&Only File Sizes"),
    menuItem(303, "Auto &Trash Disposal"),
    menuSeparator(),
    menuPopup("Confirm &Deletions?", confirmDeletions),
    menuItem(307, "Confirm &Exits"),
};
constexpr MenuTemplate options = menuTemplate(optionsItems);

// The fourth popup also takes the MDI window list, from 404 up.
constexpr MenuTemplateItem windowsItems[] = {
    menuItem(400, "&Cascade"),
    menuItem(401, "&Tile"),
    menuItem(402, "&Arrange Icons"),
    menuItem(403, "Close &All"),
};
constexpr MenuTemplate windows = menuTemplate(windowsItems);

constexpr MenuTemplateItem helpItems[] = {
    menuItem(500, "&About Tralo..."),
};
constexpr MenuTemplate help = menuTemplate(helpItems);

constexpr MenuTemplateItem barItems[] = {
    menuPopup("&File", file),       menuPopup("&View", view), menuPopup("&Options", options),
    menuPopup("&Windows", windows), menuPopup("&Help", help),
};

// The letters are characters typed with Alt, in lower case, so that they answer to the key
// pressed without Shift.
constexpr ACCEL acceleratorEntries[] = {
    {FVIRTKEY | FALT, VK_F4, 101},
    {FVIRTKEY, VK_F5, 200},
    {FALT, 't', 100},
    {FALT, 'm', 300},
    {FALT, 'c', 301},
    {FALT, 'd', 201},
    {FALT, 'f', 210},
    {FALT, 's', 202},
};

} // namespace

const MenuTemplate zqMenu = menuTemplate(barItems);
const AcceleratorTemplate zqAccel = acceleratorTemplate(acceleratorEntries);

} // namespace programMenus
