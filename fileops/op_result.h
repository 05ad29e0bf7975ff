// The result code of every file operation, and the choice of question before a deletion.
#pragma once

#include <cstdint>

// Single bits, but never combined: each operation answers exactly one of them.
enum OpResult : std::int16_t {
    OP_DONE = 0, // done; for a confirmation also: nothing was in the way
    // The user answered No for a file (rename and copy: for anything); or a deletion failed,
    // the user was told and went on: the entry was left alone, the batch goes on.
    OP_DECLINED = 1,
    OP_DECLINED_DIR = 2, // the user answered No for a directory, or the source is gone
    OP_CANCELLED = 4,    // the user answered Cancel: the whole batch stops
    OP_FAILED = 8,       // a deletion, rename, copy or directory creation failed, or memory
    // A deletion failed, the user was told and stopped there: the whole batch stops, as
    // after a Cancel, and nothing asks again.
    OP_STOPPED = 16,
};

// Which question confirmAndDelete asks.
enum ConfirmKind : std::int16_t {
    CONFIRM_OVERWRITE = 0, // something is in the way of a new copy, rename or directory
    CONFIRM_DELETE = 1,    // the user asked for the deletion itself
};

// Whether the overwrite question about a destination is still to come, or the user agreed
// already to replace what stands there (a drop onto a file asks before anything moves).
enum class Consent { Ask, Given };
