#include "shell/settings_file.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/local_buffer.h"
#include "trash/free_space_window.h"

#include <platform/dialog.h>
#include <platform/memory.h>
#include <platform/profile.h>
#include <platform/text.h>

#include <cstring>

namespace {

constexpr LPCSTR SECTION = "Tralo";
constexpr LPCSTR FILE_NAME = "zqwin.ini";
constexpr UINT SAVE_BUFFER_SIZE = 260;

// --- Reading -----------------------------------------------------------------------------------

struct SettingsReader {
    LPSTR buffer;
    int size;

    int read(LPCSTR key, LPCSTR defaultValue) const {
        return GetPrivateProfileString(SECTION, key, defaultValue, buffer, size, FILE_NAME);
    }
    bool is(LPCSTR text) const { return lstrcmpi(buffer, text) == 0; }
    bool readYes(LPCSTR key, LPCSTR defaultValue) const {
        read(key, defaultValue);
        return is("Yes");
    }
};

// "date" or "size" anywhere in the value turns on its column; the "Name" the file always
// begins with means nothing.
WORD viewColumns(LPSTR value, int length) {
    AnsiLower(value);
    WORD columns = 0;
    for (int position = 0; position + 4 <= length; ++position) {
        if (std::memcmp(value + position, "date", 4) == 0) columns |= VIEW_DATE;
        if (std::memcmp(value + position, "size", 4) == 0) columns |= VIEW_SIZE;
    }
    return columns;
}

WORD sortCommandFrom(const SettingsReader& reader) {
    if (reader.is("Name")) return CMD_SORT_NAME;
    if (reader.is("Date")) return CMD_SORT_DATE;
    if (reader.is("Size")) return CMD_SORT_SIZE;
    return CMD_SORT_NONE;
}

WORD confirmPolicyFrom(const SettingsReader& reader) {
    if (reader.is("None")) return CMD_CONFIRM_NONE;
    if (reader.is("First")) return CMD_CONFIRM_FIRST;
    return CMD_CONFIRM_ALL;
}

// --- Writing -----------------------------------------------------------------------------------

LPCSTR yesNo(bool yes) {
    return yes ? "Yes" : "No";
}

LPCSTR sortText(WORD sortCommand) {
    switch (sortCommand) {
    case CMD_SORT_NAME:
        return "Name";
    case CMD_SORT_DATE:
        return "Date";
    case CMD_SORT_SIZE:
        return "Size";
    default:
        return "None";
    }
}

LPCSTR confirmationText(WORD confirmPolicy) {
    switch (confirmPolicy) {
    case CMD_CONFIRM_NONE:
        return "None";
    case CMD_CONFIRM_FIRST:
        return "First";
    default:
        return "All";
    }
}

// Lines 3 to 11 of the file, from "View=" to the last CR LF.
int formatKeys(LPSTR buffer) {
    WORD view = appSettings.viewFlags;
    return wsprintf(
        buffer,
        "View=Name%s%s\r\nOnlyFileSizes=%s\r\nReverseSort=%s\r\nSort=%s\r\n"
        "DiskFreeSpace=%s\r\nMove=%s\r\nAutoDisp=%s\r\nConfirmation=%s\r\n"
        "ExitConfirm=%s\r\n",
        (view & VIEW_DATE) != 0 ? ",Date" : "", (view & VIEW_SIZE) != 0 ? ",Size" : "",
        yesNo((view & VIEW_ONLY_FILE_SIZES) != 0), yesNo((view & VIEW_REVERSE) != 0),
        sortText(appSettings.sortCommand), yesNo(appSettings.diskFreeShown == 1),
        yesNo(appSettings.transferMode == CMD_MOVE), yesNo(appSettings.autoDisposal == 1),
        confirmationText(appSettings.confirmPolicy), yesNo(appSettings.confirmExits == 1));
}

void showSaveFailure() {
    MessageBox(hwndFrame, "Unable to save menu settings", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}

// The whole file: the section line after an empty line, then the keys.
int formatFile(LPSTR buffer) {
    int length = wsprintf(buffer, "\r\n[%s]\r\n", SECTION);
    return length + formatKeys(buffer + length);
}

} // namespace

void loadSettings(LPSTR buffer, int bufferSize) {
    SettingsReader reader{buffer, bufferSize};

    int viewLength = reader.read("View", "Name");
    appSettings.viewFlags = viewColumns(buffer, viewLength);
    if (reader.readYes("OnlyFileSizes", "Yes")) appSettings.viewFlags |= VIEW_ONLY_FILE_SIZES;
    if (reader.readYes("ReverseSort", "No")) appSettings.viewFlags |= VIEW_REVERSE;

    reader.read("Sort", "None");
    appSettings.sortCommand = sortCommandFrom(reader);

    // The window is made at once, before the later keys are read.
    restoreFreeSpaceWindow(reader.readYes("DiskFreeSpace", "No"));

    appSettings.transferMode = reader.readYes("Move", "Yes") ? CMD_MOVE : CMD_COPY;
    appSettings.autoDisposal = reader.readYes("AutoDisp", "No") ? 1 : 0;
    reader.read("Confirmation", "All");
    appSettings.confirmPolicy = confirmPolicyFrom(reader);
    appSettings.confirmExits = reader.readYes("ExitConfirm", "Yes") ? 1 : 0;
}

void saveSettings() {
    // Without a buffer the save is skipped in silence: there is nothing to tell it with.
    LocalBuffer buffer;
    if (!allocateLocalBuffer(&buffer, SAVE_BUFFER_SIZE, nullptr)) return;
    // Written whole, or not at all: a failed save leaves the last one as it was.
    const int length = formatFile(buffer.text);
    if (!WritePrivateProfileFile(FILE_NAME, buffer.text, static_cast<UINT>(length)))
        showSaveFailure();
    freeLocalBuffer(&buffer);
}
