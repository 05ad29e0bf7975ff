// The host window: its close request becomes WM_CLOSE to the program's frame, its destruction
// the end of the session, and the frame follows its size.
#pragma once

// Posts WM_CLOSE to the frame, or, while a modal loop runs, when the last one ends: a drop's
// question must be answered before the program may close.
void requestHostClose();
// The host window was destroyed from outside: no input comes again, so nothing may be asked.
// Every frame is told that the session ends (WM_ENDSESSION, TRUE) and the quit message is
// posted, which ends every modal loop and then the program's loop.
void endHostSession();
// A host signal asked the session to end (EndSessionOnHostSignal): every frame is asked, and
// the session ends as endHostSession ends it when all agree. Called by every loop before it
// takes a message, so that no modal loop keeps the question from the program.
void answerHostSessionEnd();
// Called when the last modal loop has ended.
void deliverDeferredClose();
// The screen has a new size: frames fill it again and everything is painted again.
void followHostSize();
// Forgets a deferred close (tests start again from nothing).
void resetHostWindow();
