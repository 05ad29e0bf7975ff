// Test hooks of the file services: a disk that runs full, file systems without unnamed files,
// kernels that name them only through /proc, and what a drive says of its free space and its
// file system.
#pragma once

#include <cstdint>

// From now on the host takes only this many more bytes of file contents, then every write
// fails as on a full disk.
void InjectDiskFull(std::uint64_t bytesLeft);
void ClearInjectedDiskFull();

// From now on no file system offers the host's unnamed files, as a FAT one does not:
// DosCreateUnnamedFile makes a temporary file instead.
void InjectNoUnnamedFiles();
void ClearInjectedNoUnnamedFiles();

// From now on the kernel does not let the host's unnamed files be named by their descriptors
// alone, as before Linux 6.10: they are named through /proc.
void InjectNoNamingByDescriptor();
void ClearInjectedNoNamingByDescriptor();

// From now on DosGetDiskFreeSpace answers exactly this many bytes free on the drive (the letter
// 'A'-'Z'), and DosGetFileSystemName that file system name ("vfat"), whatever the host holds.
// The drive must still be ready for either to answer.
void InjectDiskFreeSpace(char letter, std::uint64_t bytes);
void InjectFileSystemName(char letter, const char* name);
void ClearInjectedDriveFacts();
