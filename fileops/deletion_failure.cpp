#include "fileops/deletion_failure.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/text.h>

namespace {

// The sentence's words around the path and the longest reason, with the terminator.
constexpr UINT QUESTION_ROOM = 64;

bool isDirectory(BYTE attributes) {
    return (attributes & DOS_ATTR_DIRECTORY) != 0;
}

} // namespace

LPCSTR deletionFailureReason(int dosError, BYTE attributes) {
    // DOS refuses a read-only entry as it refuses any other access; its attribute tells why.
    if ((attributes & DOS_ATTR_READONLY) != 0) {
        return isDirectory(attributes) ? "Read-only directory" : "Read-only file";
    }
    switch (dosError) {
    case DOS_ERROR_WRITE_PROTECT:
        return "Write-protected disk";
    case DOS_ERROR_SHARING_VIOLATION:
        return isDirectory(attributes) ? "Directory in use" : "File in use";
    default:
        return "Access denied";
    }
}

OpResult reportFailedDeletion(LPCSTR path, int dosError, BYTE attributes) {
    LocalBuffer text;
    if (!allocateLocalBuffer(&text, static_cast<UINT>(lstrlen(path)) + QUESTION_ROOM)) {
        return OP_FAILED;
    }
    wsprintf(text.text, "Unable to delete %s.  %s.  Continue operation?", path,
             deletionFailureReason(dosError, attributes));
    // The path is OEM; the box draws ANSI (the sentence is the same in both).
    OemToAnsi(text.text, text.text);
    int answer = MessageBox(hwndFrame, text.text, "Tralo", MB_YESNO | MB_ICONHAND);
    freeLocalBuffer(&text);
    return answer == IDYES ? OP_DECLINED : OP_STOPPED;
}
