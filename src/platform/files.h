#pragma once
// The working directory as the exam's platform saw it: file names match
// without regard to ASCII letter case. A name is resolved against its
// directory: an exact match first, then the first entry equal ignoring case;
// a name with no match is used as given (so a new file gets that spelling).

#include <string>
#include <vector>

/// The name under which an existing entry is found, or the name itself.
std::string ResolveFileName(const std::string& name);
/// True when a file (not a directory) of that name exists, ignoring case.
bool FileExists(const std::string& name);
/// Deletes a file; a missing one is "File not found", other failures their I/O error.
void DeleteFile(const std::string& name);
/// Entries of the working directory whose names match "*<suffix>" ignoring case,
/// directories included, in the directory's own order.
std::vector<std::string> ListEntriesWithSuffix(const std::string& suffix);
