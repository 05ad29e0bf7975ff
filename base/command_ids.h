// The menu's command identifiers. Several double as stored settings values
// (sortCommand, transferMode, confirmPolicy), so a setting and its menu item are one number.
#pragma once

constexpr int CMD_EMPTY_TRASH = 100;
constexpr int CMD_EXIT = 101;
constexpr int CMD_REFRESH = 200;
constexpr int CMD_VIEW_DATE = 201;
constexpr int CMD_VIEW_SIZE = 202;
constexpr int CMD_INCLUDE_ALL = 203;
constexpr int CMD_INCLUDE = 204;
constexpr int CMD_SORT_NONE = 205;
constexpr int CMD_SORT_NAME = 206;
constexpr int CMD_SORT_DATE = 207;
constexpr int CMD_SORT_SIZE = 208;
constexpr int CMD_REVERSE_SORT = 209;
constexpr int CMD_DISK_FREE_SPACE = 210;
constexpr int CMD_MOVE = 300;
constexpr int CMD_COPY = 301;
constexpr int CMD_ONLY_FILE_SIZES = 302;
constexpr int CMD_AUTO_DISPOSAL = 303;
constexpr int CMD_CONFIRM_ALL = 304;
constexpr int CMD_CONFIRM_FIRST = 305;
constexpr int CMD_CONFIRM_NONE = 306;
constexpr int CMD_CONFIRM_EXITS = 307;
constexpr int CMD_CASCADE = 400;
constexpr int CMD_TILE = 401;
constexpr int CMD_ARRANGE_ICONS = 402;
constexpr int CMD_CLOSE_ALL = 403;
constexpr int CMD_FIRST_CHILD = 404; // the MDI window list begins here
constexpr int CMD_ABOUT = 500;
