#pragma once
// The working directory as the exam's platform saw it: one file per name in any
// letter case. Here "Kraj.out" and "kraj.out" can stand side by side, so a name
// read means its most recently modified spelling (ties: the exact spelling, then
// directory order), and a name written removes every other spelling first.
// The directory is shared with the examinee's program, so every file the bench
// opens must be a regular file reached without a symbolic link, and no open may
// block: anything else is "File access denied" at once.

#include <string>
#include <string_view>
#include <vector>

/// The spelling under which a name is read: the newest of its case-insensitive
/// matches, or the name itself when there is none.
std::string ResolveFileName(const std::string& name);
/// True when an entry of that name (any spelling, the newest) exists and is not
/// a directory. A symbolic link counts as existing: opening it is then refused.
bool FileExists(const std::string& name);
/// Deletes every spelling of a file; a missing one is "File not found", a
/// directory "File access denied", other failures their I/O error.
void DeleteFile(const std::string& name);
/// Entries of the working directory whose names match "*<suffix>" ignoring case,
/// directories included, in the directory's own order.
std::vector<std::string> ListEntriesWithSuffix(const std::string& suffix);

/// Opens an existing file for reading without following a symbolic link and
/// without blocking; returns the descriptor (close-on-exec, blocking again) of a
/// regular file. A missing file is "File not found"; a link, pipe, device,
/// socket or directory "File access denied". *resolved gets the spelling used.
int OpenRegularForReading(const std::string& name, std::string* resolved = nullptr);
/// Opens an existing file for appending the same way; only a regular file with
/// no second name (one hard link) is accepted.
int OpenRegularForAppending(const std::string& name, std::string* resolved = nullptr);
/// Writes a file as a new one of its own: removes every spelling of the name,
/// then creates exactly this spelling exclusively, so nothing written can reach
/// a file behind a link or a second name. A link, pipe or socket of that name
/// in the working directory is removed like a file; a directory, a device, or
/// such an entry elsewhere is "File access denied"; a missing directory on the
/// way "Invalid filename".
int CreateFreshFile(const std::string& name);
/// True when both names reach the very same file (device and inode).
bool SameFile(const std::string& a, const std::string& b);

/// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
/// The length of a file name in characters as it is shown: UTF-8 characters
/// when the name is UTF-8, else single bytes of the system's code page.
size_t ShownNameLength(std::string_view name);
