// The program entry: the first instance's checks and classes, the start-up in its fixed
// order, the message loop, and the end.
#include "shell/startup.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/local_buffer.h"
#include "base/locale.h"
#include "base/memory_messages.h"
#include "dirwin/directory_window.h"
#include "dirwin/include_dialog.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/list_box_proc.h"
#include "shell/frame_window.h"
#include "shell/session_end.h"
#include "shell/settings_file.h"
#include "trash/free_space_window.h"
#include "trash/trash_window.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/menu.h>
#include <platform/profile.h>
#include <platform/program.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>

namespace {

constexpr UINT WORKING_BUFFER_SIZE = 260;

// --- Classes -------------------------------------------------------------------------------------

void showVersionTooOld(LPCSTR text) {
    MessageBox(GetDesktopWindow(), text, nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}

BOOL versionsSuffice() {
    const DWORD version = GetVersion();
    if (LOBYTE(LOWORD(version)) < 3) {
        showVersionTooOld("This program needs Windows 3.0 or higher.");
        return FALSE;
    }
    if (HIBYTE(HIWORD(version)) < 2) {
        showVersionTooOld("This program needs DOS 2.00 or higher.");
        return FALSE;
    }
    return TRUE;
}

WNDCLASS windowClass(HINSTANCE instance, LPCSTR name, WNDPROC procedure, int extraBytes) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    return windowClass;
}

BOOL registerClasses(HINSTANCE instance) {
    // The frame gets its cursor when it is created.
    WNDCLASS frame = windowClass(instance, "TraloClass", MAINWINDOWPROC, 0);
    frame.style = CS_HREDRAW | CS_VREDRAW;
    frame.hIcon = LoadIcon(instance, "ZqIcon");
    frame.hCursor = 0;
    frame.hbrBackground = static_cast<HBRUSH>(COLOR_MENU + 1);
    frame.lpszMenuName = "ZqMenu";

    WNDCLASS directory = windowClass(instance, DIR_WINDOW_CLASS, DIRWINDOWPROC, LIST_WINDOW_EXTRA);
    directory.hIcon = LoadIcon(instance, "DirIcon");

    // The trash window draws its own icon.
    WNDCLASS trash = windowClass(instance, TRASH_WINDOW_CLASS, RMWINDOWPROC, LIST_WINDOW_EXTRA);
    trash.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);

    WNDCLASS freeSpace =
        windowClass(instance, FREE_WINDOW_CLASS, FREEWINDOWPROC, FREE_WINDOW_EXTRA);
    freeSpace.hIcon = LoadIcon(0, IDI_QUESTION);

    const WNDCLASS* classes[] = {&frame, &directory, &trash, &freeSpace};
    for (const WNDCLASS* each : classes) {
        if (!RegisterClass(each)) return FALSE;
    }
    return TRUE;
}

// --- Start-up --------------------------------------------------------------------------------

// Upper case, and a blank after every word, the last one too, for the scan's word search. A
// value too long for that keeps its first characters.
void readProgramExtensions() {
    LPSTR extensions = appSettings.programExtensions;
    GetProfileString("Windows", "Programs", "exe com", extensions, PROGRAM_EXTENSIONS_SIZE - 1);
    AnsiUpper(extensions);
    lstrcat(extensions, " ");
}

// Why the command line names no directory that can be opened; nullptr when it may be opened.
// A bare drive is left to the window, which asks the drive for its current directory.
// The path is shorter than the working buffer.
LPCSTR commandLineProblem(LPCSTR path) {
    char full[WORKING_BUFFER_SIZE + 2];
    if (path[0] == '\\') {
        full[0] = static_cast<char>('A' + DosGetCurrentDrive() - 1);
        full[1] = ':';
        lstrcpy(full + 2, path);
        path = full;
    }
    const char letter = static_cast<char>(path[0] & ~0x20);
    // A host path that no drive reaches is handed on as the host path it is.
    if (path[0] == '\0' || path[1] != ':' || letter < 'A' || letter > 'Z') {
        return "No drive reaches it";
    }
    if (path[2] == '\0') return nullptr;
    if (GetDriveType(letter - 'A') == DRIVE_NO_SUCH_DRIVE) return "No such drive";
    DosFileStatus status{};
    if (!DosGetFileStatus(path, &status)) return "No such directory";
    if ((status.attrib & DOS_ATTR_DIRECTORY) == 0) return "Not a directory";
    return nullptr;
}

// Names the path (in the Windows character set) and what is wrong with it.
void showCommandLineProblem(LPCSTR path, LPCSTR problem) {
    char shown[WORKING_BUFFER_SIZE];
    OemToAnsi(path, shown);
    char text[WORKING_BUFFER_SIZE + 64];
    wsprintf(text, "Unable to open %s.  %s", shown, problem);
    MessageBox(hwndFrame, text, "Tralo", MB_ICONEXCLAMATION);
}

// The whole command line is one path, blanks and all. One that names no directory is
// reported, naming it, and opens nothing; one too long for the buffer is handed on whole, so
// that it fails as the path it is rather than opening a shorter one.
void openCommandLineDirectory(LPCSTR commandLine, LPSTR buffer, UINT bufferSize) {
    if (commandLine == nullptr || commandLine[0] == '\0') return;
    if (static_cast<UINT>(lstrlen(commandLine)) >= bufferSize) {
        openDirWindow(commandLine);
        return;
    }
    if (LPCSTR problem = commandLineProblem(commandLine)) {
        showCommandLineProblem(commandLine, problem);
        return;
    }
    lstrcpy(buffer, commandLine);
    openDirWindow(buffer);
}

// The start-up that needs a working buffer from the local heap: it reads the settings, sets
// the include filter, reads the program extensions and the locale, loads the accelerators, and
// opens the directory the command line names. Without the buffer the user is told and Tralo
// ends.
BOOL startWithBuffer(HINSTANCE instance, LPCSTR commandLine) {
    LocalBuffer working;
    if (!allocateLocalBuffer(&working, WORKING_BUFFER_SIZE, showOutOfLocalHeap)) return FALSE;
    const LPSTR buffer = working.text;
    const UINT bufferSize = LocalSize(working.block);

    // This first fill of the trash ran with the settings still zero: they come only now.
    loadSettings(buffer, static_cast<int>(bufferSize));
    resetIncludeFilter();
    readProgramExtensions();
    readLocaleSettings();

    accelTable = LoadAccelerators(instance, "ZqAccel");
    if (accelTable != 0) openCommandLineDirectory(commandLine, buffer, bufferSize);

    freeLocalBuffer(&working);
    return accelTable != 0;
}

} // namespace

BOOL registerWindowClasses(HINSTANCE instance) {
    if (!versionsSuffice()) return FALSE;
    // An empty floppy drive fails the call that touched it instead of asking the user.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    return registerClasses(instance);
}

BOOL startInstance(HINSTANCE instance, LPCSTR commandLine, int showCommand) {
    hwndFrame =
        CreateWindow("TraloClass", "Tralo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
    if (hwndFrame == 0 || hwndMDIClient == 0) return FALSE;
    ShowWindow(hwndFrame, showCommand);
    UpdateWindow(hwndFrame);

    createTrashWindow();
    refreshList(hwndTrash, nullptr);
    return startWithBuffer(instance, commandLine);
}

int runMessageLoop() {
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        if (TranslateMDISysAccel(hwndMDIClient, &msg)) continue;
        if (TranslateAccelerator(hwndFrame, accelTable, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    instanceHandle = instance;
    // A second instance finds the classes registered by the first.
    if (previousInstance == 0 && !registerWindowClasses(instance)) return 0;
    listBoxProcInstance = MakeProcInstance(LISTBOXPROC, instance);
    if (!startInstance(instance, commandLine, showCommand)) return 0;
    watchSessionEndSignals();
    const int exitCode = runMessageLoop();
    FreeProcInstance(listBoxProcInstance);
    return exitCode;
}
