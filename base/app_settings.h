// The program-wide settings and view state: one record, read by every window. Each field has
// one writer, named beside it; everyone else reads it or calls that writer.
#pragma once

#include <platform/types.h>

// Bits of AppSettings::viewFlags.
constexpr WORD VIEW_DATE = 0x01;            // the date-and-time column
constexpr WORD VIEW_SIZE = 0x02;            // the size column
constexpr WORD VIEW_ONLY_FILE_SIZES = 0x40; // directory sizes are not computed
constexpr WORD VIEW_REVERSE = 0x80;         // reverse sort

// Bits of AppSettings::includeAttrMask.
constexpr WORD INCLUDE_NORMAL = 1;
constexpr WORD INCLUDE_READ_ONLY = 2;
constexpr WORD INCLUDE_ARCHIVE = 4;
constexpr WORD INCLUDE_HIDDEN = 8;

// Bits of AppSettings::includeTypeMask.
constexpr WORD INCLUDE_DIRECTORIES = 0x10;
constexpr WORD INCLUDE_FILES = 0x20;
constexpr WORD INCLUDE_EXECUTABLES = 0x40;

constexpr int INCLUDE_PATTERN_SIZE = 80;
constexpr int PROGRAM_EXTENSIONS_SIZE = 80;

struct AppSettings {
    // The View and Options choices, written by the shell alone: shell/settings_file.cpp reads
    // them at start-up, shell/commands.cpp changes each on its menu command.
    WORD viewFlags;
    WORD sortCommand;   // CMD_SORT_NONE .. CMD_SORT_SIZE
    WORD transferMode;  // CMD_MOVE or CMD_COPY
    WORD autoDisposal;  // 0 or 1
    WORD confirmPolicy; // CMD_CONFIRM_ALL .. CMD_CONFIRM_NONE
    WORD confirmExits;  // 0 or 1

    // The include filter, written by dirwin/include_dialog.cpp alone.
    WORD includeAttrMask;
    WORD includeTypeMask;
    char includePattern[INCLUDE_PATTERN_SIZE];

    // Upper case, each word followed by a blank; written at start-up by shell/startup.cpp.
    char programExtensions[PROGRAM_EXTENSIONS_SIZE];

    // 0 or 1: whether the Disk Free Space window is open, written by
    // trash/free_space_window.cpp alone.
    WORD diskFreeShown;

    // 1 while records of the trash are marked gone and a compaction and a refresh of the trash
    // are due; written by fileops/trashed_paths.cpp alone.
    WORD trashDirty;
};

// Zero until start-up reads the settings.
extern AppSettings appSettings;
