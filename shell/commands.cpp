// For now only the commands the windows need: a drive button opens a directory window on its
// drive, and Exit closes the frame. The View, Options, Windows and Help commands and the
// menu's checks come with the commands and menu state.
#include "shell/commands.h"

#include "dirwin/directory_window.h"
#include "shell/command_ids.h"
#include "shell/drive_bar.h"

#include <platform/user.h>

namespace {

// "C:": the drive's current directory.
void openDriveWindow(char letter) {
    const char drive[3] = {letter, ':', '\0'};
    openDirWindow(drive);
}

} // namespace

void runCommand(HWND frame, WORD command) {
    if (command == CMD_EXIT) {
        SendMessage(frame, WM_CLOSE, 0, 0);
        return;
    }
    if (const char letter = driveLetterOfButton(command)) openDriveWindow(letter);
}

void updateMenuState(HMENU menu) {
    (void)menu; // nothing is checked or grayed until the commands that change them exist
}
