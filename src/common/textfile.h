#pragma once
// Text files as the exam's files know them: single bytes without conversion,
// CR LF written at every line end, a line read up to LF or CR LF (a lone CR
// does not end a line), Ctrl-Z (26) as the end of the file for the end test,
// number reading and line skipping. Reading past the end is no error: numbers
// read as 0, strings as empty. Every failure is a RunError with its message.
// A TextFile closes itself when it goes out of scope, on every path. The
// files are opened through the platform's safe opening (platform/files.h).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.h"

struct TextFile {
  enum class Mode { Closed, Reading, Writing };
  std::string name;  // the name as resolved in the directory
  Mode mode = Mode::Closed;
  int fd = -1;
  std::vector<char> buffer;  // read-ahead or pending output
  size_t pos = 0;            // next unread byte in buffer (reading)
  size_t len = 0;            // valid bytes in buffer (reading)
  bool atEnd = false;        // the underlying file has no more bytes

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // closes, writing out what is buffered; never throws
};

/// Opens for reading; a missing file is "File not found". Names match without
/// regard to case; of several spellings the newest is read. Only a regular file
/// reached without a symbolic link is read, anything else is "File access denied".
void OpenRead(TextFile& f, const std::string& name);
/// Writes the file as a new one of exactly this spelling: every spelling of the
/// name is removed first, so a link or a second name there is never written through.
void OpenWrite(TextFile& f, const std::string& name);
/// Opens an existing file for appending; a missing file is "File not found".
/// Only a regular file with one name, not a link, is appended to.
void OpenAppend(TextFile& f, const std::string& name);
/// Writes out what is buffered and closes; an error of the write is reported.
void Close(TextFile& f);

/// True when no byte is left or the next byte is 26. Skips nothing.
bool Eof(TextFile& f);
/// Skips bytes <= 32 across lines, then reads one integer token (at most 32 bytes).
int32_t ReadInt(TextFile& f);
/// Skips bytes <= 32 across lines, then reads one real token (at most 64 bytes),
/// stored as a double.
double ReadReal(TextFile& f);
/// Reads the rest of the current line, at most maxLen bytes; the line end stays unread.
std::string ReadString(TextFile& f, int maxLen);
/// Reads up to and including the next line end.
void ReadLn(TextFile& f);
/// ReadString(maxLen) and then ReadLn in one step, without a copy when it can:
/// the text lies in f's buffer or, for a line that does not, in spare. It stays
/// valid until the next operation on f or spare.
std::string_view ReadStringLn(TextFile& f, int maxLen, std::string& spare);

void WriteStr(TextFile& f, std::string_view s, int width = 0);
void WriteChar(TextFile& f, char c, int width = 0);
void WriteInt(TextFile& f, int64_t v, int width = 0);
void WriteReal(TextFile& f, Extended x, int width, int decimals);
void WriteLn(TextFile& f);
