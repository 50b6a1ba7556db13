#pragma once
// What a teacher hands the grader: a program file, a source file, or a folder
// holding one of them. A source is compiled before its runs (Pascal with fpc,
// C with gcc, C++ with g++, at -O2); its name in the reports is the file's stem
// or the folder's name.

#include <string>
#include <vector>

enum class TSourceKind { Program, Pascal, C, Cpp };

struct TSubmission {
  std::string Name;    // as the reports show it
  std::string Folder;  // its folder's name under the output's "runs", made of safe characters
  std::string File;    // absolute path of the program or source
  TSourceKind Kind = TSourceKind::Program;
};

/// The kind of a file by its name: a source by its extension (ignoring case),
/// anything else a program.
TSourceKind KindOfFile(const std::string& name);

/// Finds the submission that a path names. Returns an English message when it
/// names none (missing, an empty folder, a folder with several candidates).
std::string FindSubmission(const std::string& path, TSubmission& submission);

/// A name as a folder name: letters, digits, ".", "-" and "_" kept, anything
/// else "_"; never "", "." or "..".
std::string SafeFolderName(const std::string& name);

struct TCompiler {
  std::string Program;  // the compiler's name on the PATH
  std::string Package;  // the Debian package that brings it
};

TCompiler CompilerFor(TSourceKind kind);

/// The compiler's arguments for a source file in the working directory and
/// the program file to make there.
std::vector<std::string> CompilerArgs(TSourceKind kind, const std::string& source, const std::string& output);
