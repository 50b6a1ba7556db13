/*
 * Turns a run record into a small line-based text and back. Also provides the file helpers the
 * grader relies on: writing a file in one piece through a temporary name, and reading a file only
 * when it is a regular one. Each value that may hold any bytes is escaped onto one line. The text
 * ends with "end", so a record cut short does not parse.
 */
#include "grade/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "common/errors.h"
#include "platform/sandbox.h"

namespace {

// Line breaks, control bytes and "%" as %XX, so every value is one line.
std::string Escape(const std::string& s) {
  // Percent encoding with two uppercase hex digits: a newline becomes "%0A" and "%" becomes "%25".
  // Bytes from 128 up pass unchanged, so code page text stays as it is.
  std::string out;
  for (unsigned char c : s) {
    if (c < 32 || c == '%' || c == 127) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned value = 0;
    // Reverses Escape; a '%' not followed by hex digits is kept as a plain byte.
    if (s[i] == '%' && i + 2 < s.size() && std::sscanf(s.c_str() + i + 1, "%2X", &value) == 1) {
      out += char(value);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string RecordText(const TRunRecord& r) {
  std::ostringstream out;
  out << "facts " << FactsLine(r.Facts);
  out << "isolated " << (r.Isolated ? 1 : 0) << '\n';
  out << "evaluated " << (r.Evaluated ? 1 : 0) << '\n';
  // The error line appears only when there is an error. The scored fields appear only for an
  // evaluated run, with points lines for letters a to n.
  if (!r.EvaluationError.empty()) out << "error " << Escape(r.EvaluationError) << '\n';
  if (r.Evaluated) {
    out << "row " << Escape(r.Row) << '\n';
    out << "name " << Escape(r.Name) << '\n';
    for (size_t i = 0; i < r.Points.size(); ++i)
      out << "points " << char('a' + i) << ' ' << r.Points[i].Max << ' ' << r.Points[i].Earned << '\n';
    out << "totals " << r.Penalty << ' ' << r.Earned << ' ' << r.Max << ' ' << r.Percent << '\n';
    for (const std::string& line : r.Report) out << "report " << Escape(line) << '\n';
    for (size_t i = 0; i < r.Missing.size(); ++i)
      for (const std::string& line : r.Missing[i]) out << "missing " << char('a' + i) << ' ' << Escape(line) << '\n';
    for (const std::string& line : r.Unmatched) out << "unmatched " << Escape(line) << '\n';
    out << "unmatched-count " << r.UnmatchedCount << '\n';
  }
  // ParseRecord accepts a text only after reading this line, so a record cut short is rejected.
  out << "end\n";
  return out.str();
}

bool ParseRecord(const std::string& text, TRunRecord& r) {
  // Starts from a default record. Keys may come in any order, unknown keys are skipped, and a
  // repeated single-valued key keeps its last value. A malformed facts, points, totals or missing
  // line rejects the whole text.
  r = TRunRecord{};
  std::istringstream in(text);
  std::string line;
  bool complete = false;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    std::istringstream v(value);
    if (key == "facts") {
      if (!ParseFactsLine(value, r.Facts)) return false;
    } else if (key == "isolated") {
      r.Isolated = value == "1";
    } else if (key == "evaluated") {
      r.Evaluated = value == "1";
    } else if (key == "error") {
      r.EvaluationError = Unescape(value);
    } else if (key == "row") {
      r.Row = Unescape(value);
    } else if (key == "name") {
      r.Name = Unescape(value);
    } else if (key == "points") {
      char letter = 0;
      TLetterPoints p;
      // A letter outside a..n would index past the 14 entries, so it rejects the record.
      if (!(v >> letter >> p.Max >> p.Earned) || letter < 'a' || letter > 'n') return false;
      r.Points[size_t(letter - 'a')] = p;
    } else if (key == "totals") {
      if (!(v >> r.Penalty >> r.Earned >> r.Max >> r.Percent)) return false;
    } else if (key == "report") {
      r.Report.push_back(Unescape(value));
    } else if (key == "missing") {
      if (value.size() < 2 || value[0] < 'a' || value[0] > 'n') return false;
      // The value is the letter, one space, then the escaped line.
      r.Missing[size_t(value[0] - 'a')].push_back(Unescape(value.substr(2)));
    } else if (key == "unmatched") {
      r.Unmatched.push_back(Unescape(value));
    } else if (key == "unmatched-count") {
      v >> r.UnmatchedCount;
    } else if (key == "end") {
      complete = true;
    }
  }
  return complete;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  // The temporary sits beside the target, so rename stays within one file system and replaces the
  // old file in one step. O_NOFOLLOW refuses a link at the temporary name.
  std::string temporary = path + ".part";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) ThrowInOut(InOutCodeFromErrno(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of no bytes is treated as a full disk. On any failure the temporary is removed, so
    // no ".part" file is left behind.
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(temporary.c_str());
      ThrowInOut(InOutCodeFromErrno(err));
    }
    done += size_t(n);
  }
  if (close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temporary.c_str());
    ThrowInOut(InOutCodeFromErrno(err));
  }
}

bool ReadRegularFile(const std::string& path, std::string& bytes) {
  // O_NOFOLLOW refuses a link as the last part of the path. O_NONBLOCK keeps the open of a named
  // pipe from waiting for a writer. fstat then rejects anything that is not a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
  close(fd);
  // A read error ends the loop with n < 0 and gives false; after an early failure, bytes is left
  // untouched.
  return n == 0;
}
