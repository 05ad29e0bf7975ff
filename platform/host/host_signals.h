// The queue's side of EndSessionOnHostSignal: whether a caught signal asks the session to end.
#pragma once

// True once after each caught signal, or once for several caught since the last call.
bool takeSessionEndRequest();
