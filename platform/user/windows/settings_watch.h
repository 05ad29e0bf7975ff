// Announces a change of the user's WIN.INI on disk as the original system announced a change
// of its settings: WM_WININICHANGE sent to every top-level window.
#pragma once

// Sends WM_WININICHANGE (lParam 0: the section is not known) to every top-level window when
// WIN.INI changed since the last look, and true then. The first look only notes the file.
// While the host window waits for input, a watcher thread wakes it when the file changes.
bool announceSettingsChange();
