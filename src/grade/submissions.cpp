/*
 * Turns a path into a submission. A regular file is taken as it is; a folder gives its single
 * source, or its single executable when it holds no source. The file's extension sets the kind,
 * and the name for the reports is then made into a folder name of safe characters. CompilerFor and
 * CompilerArgs give the compiler and its arguments for that kind. An error comes back as a
 * message, and an empty string means success.
 */
#include "grade/submissions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are lowered, so ".PAS" matches ".pas" whatever the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// stat follows links, so a link to an executable file counts, and any one of the three execute
// bits is enough.
bool IsExecutableFile(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

}  // namespace

TSourceKind KindOfFile(const std::string& name) {
  // Only the last dot counts: "a.tar.pas" gives ".pas", and "x" gives "" and so Program.
  std::string ext = Lower(fs::path(name).extension().string());
  if (ext == ".pas" || ext == ".pp") return TSourceKind::Pascal;
  if (ext == ".c") return TSourceKind::C;
  if (ext == ".cpp" || ext == ".cc") return TSourceKind::Cpp;
  return TSourceKind::Program;
}

std::string SafeFolderName(const std::string& name) {
  std::string safe;
  for (char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                c == '_';
    safe += keep ? c : '_';
  }
  // Example: "." becomes "_." and "" becomes "_", so the folder never names the directory itself
  // or its parent.
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  return safe;
}

std::string FindSubmission(const std::string& path, TSubmission& submission) {
  std::error_code ec;
  fs::path given = fs::absolute(path, ec);
  fs::file_status status = fs::status(given, ec);
  if (ec || !fs::exists(status)) return "no such submission: " + path;
  if (fs::is_regular_file(status)) {
    submission.File = given.lexically_normal().string();
    submission.Kind = KindOfFile(submission.File);
    submission.Name = fs::path(submission.File).stem().string();
    if (submission.Kind == TSourceKind::Program && !IsExecutableFile(given))
      return "not a program or a source (.pas, .pp, .c, .cpp, .cc): " + path;
  } else if (fs::is_directory(status)) {
    // A pupil may leave the compiled program beside the source: the source wins.
    std::vector<fs::path> sources, programs;
    for (const fs::directory_entry& e : fs::directory_iterator(given, ec)) {
      // Subfolders and other entries that are not regular files are skipped.
      if (!e.is_regular_file(ec)) continue;
      if (KindOfFile(e.path().string()) != TSourceKind::Program) sources.push_back(e.path());
      else if (IsExecutableFile(e.path())) programs.push_back(e.path());
    }
    // Example: a folder with "a.pas" and an executable "a" gives the source; two executables and
    // no source give "more than one program".
    const std::vector<fs::path>& found = sources.empty() ? programs : sources;
    if (found.empty()) return "no program or source in folder: " + path;
    if (found.size() > 1) return "more than one " + std::string(sources.empty() ? "program" : "source") + " in folder: " + path;
    submission.File = found[0].lexically_normal().string();
    submission.Kind = KindOfFile(submission.File);
    submission.Name = given.lexically_normal().filename().string();
    // A path ending in "/" keeps an empty last part, so "/home/x/" takes "x" from its parent path.
    if (submission.Name.empty()) submission.Name = given.lexically_normal().parent_path().filename().string();
  } else {
    return "not a file or a folder: " + path;
  }
  submission.Folder = SafeFolderName(submission.Name);
  return "";
}

TCompiler CompilerFor(TSourceKind kind) {
  switch (kind) {
    case TSourceKind::Pascal: return {"fpc", "fp-compiler"};
    case TSourceKind::C: return {"gcc", "gcc"};
    case TSourceKind::Cpp: return {"g++", "g++"};
    // A ready program needs no compiler, so both names stay empty.
    case TSourceKind::Program: break;
  }
  return {"", ""};
}

std::vector<std::string> CompilerArgs(TSourceKind kind, const std::string& source, const std::string& output) {
  switch (kind) {
    case TSourceKind::Pascal: return {"-O2", "-o" + output, source};
    case TSourceKind::C: return {"-O2", "-o", output, source, "-lm"};
    case TSourceKind::Cpp: return {"-O2", "-o", output, source};
    case TSourceKind::Program: break;
  }
  return {};
}
