// The system's window classes: each control's file gives a registration function, and
// registerSystemClasses calls them all when a class is first looked up.
#pragma once

// Registers "Button", "ListBox", "Edit", "Static", "ScrollBar", "MDIClient" and "#32772" as
// their files come into being.
void registerSystemClasses();
