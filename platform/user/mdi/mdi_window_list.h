// The window list: the items an MDI client appends to its window popup, one per child, with
// the ids of the children and a check on the active one.
#pragma once

#include <platform/user.h>

#include <cstddef>
#include <string>

// Lists the client's children again, after a child came, went, was activated or renamed.
void refreshWindowList(HWND client);
// The menu text of the child at that index: "&1 title" for the first nine, then "10 title"
// and so on; an '&' of the title is doubled so that it shows.
std::string windowListText(std::size_t index, const std::string& title);
