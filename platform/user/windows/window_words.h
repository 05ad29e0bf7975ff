// Window words and longs: the named values and the extra bytes, read and written by byte
// index as little-endian words (2 bytes) and longs (4 bytes).
#pragma once

#include <platform/types.h>

#include <vector>

// 0 when the value would not lie wholly inside the bytes.
LONG readExtraBytes(const std::vector<BYTE>& bytes, int index, int size);
// Nothing when the value would not lie wholly inside the bytes.
void writeExtraBytes(std::vector<BYTE>& bytes, int index, int size, LONG value);
