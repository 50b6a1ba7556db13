// What a path names as a submission, and the safe names and texts the
// results are made of.

#include "grade/submissions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Unit1/evaluate_command.h"
#include "Unit1/plain_view.h"
#include "grade/record.h"
#include "grade/results.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;

// Parent folders are made first because several cases put the file inside a submission folder. The
// file holds one byte. Executables get owner read, write and execute, and because the default
// option replaces permissions, nobody else gets any.
void MakeFile(const std::string& path, bool executable) {
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
  if (executable) fs::permissions(path, fs::perms::owner_all);
}

// Upper- and lower-case extensions give the same kind for Pascal. "x.C" is C, not C++. A name with
// no dot, even a bare "c", counts as a ready program.
TEST(Submissions, KindsBySourceExtension) {
  struct {
    const char* name;
    TSourceKind kind;
  } cases[] = {{"a.pas", TSourceKind::Pascal}, {"A.PP", TSourceKind::Pascal}, {"x.c", TSourceKind::C},
               {"x.C", TSourceKind::C},        {"y.cpp", TSourceKind::Cpp},   {"y.cc", TSourceKind::Cpp},
               {"prog.exe", TSourceKind::Program}, {"prog", TSourceKind::Program}, {"c", TSourceKind::Program}};
  for (const auto& c : cases) EXPECT_EQ(c.kind, KindOfFile(c.name)) << c.name;
}

// A file submission is named by its stem, e.g. "prog.exe" gives "prog". A folder submission keeps
// its own name, with any trailing slash dropped.
TEST(Submissions, FilesAndFoldersNameTheirSubmission) {
  ScopedWorkDir dir;
  MakeFile("prog.exe", true);
  MakeFile("notes.txt", false);
  MakeFile("Anna/anna.pas", false);
  MakeFile("Anna/anna", true);  // compiled beside its source: the source wins
  MakeFile("Boris/a.out", true);
  MakeFile("Two/a.c", false);
  MakeFile("Two/b.cpp", false);
  fs::create_directory("Empty");
  struct {
    const char* path;
    const char* name;   // expected name, or nullptr for an error
    const char* error;  // start of the expected message
  } cases[] = {
      {"prog.exe", "prog", ""},
      {"Anna", "Anna", ""},
      {"Anna/", "Anna", ""},
      {"Boris", "Boris", ""},
      {"notes.txt", nullptr, "not a program or a source"},
      {"Two", nullptr, "more than one source in folder"},
      {"Empty", nullptr, "no program or source in folder"},
      {"missing", nullptr, "no such submission"},
  };
  for (const auto& c : cases) {
    TSubmission s;
    std::string error = FindSubmission(c.path, s);
    if (c.name) {
      EXPECT_EQ("", error) << c.path;
      EXPECT_EQ(c.name, s.Name) << c.path;
    } else {
      // The match needs only position 0, so the message may carry details, such as the folder or
      // the files it found, after the expected start.
      EXPECT_EQ(0u, error.find(c.error)) << c.path << ": " << error;
    }
  }
  // The folder holds both a source and an executable. The chosen file is the source, and its
  // extension sets the kind.
  TSubmission anna;
  FindSubmission("Anna", anna);
  EXPECT_EQ(TSourceKind::Pascal, anna.Kind);
  EXPECT_EQ("anna.pas", fs::path(anna.File).filename());
}

// Letters, digits, '-', '_' and '.' are kept, and any other byte becomes one '_'. So "a b/c" gives
// "a_b_c", and the two high bytes give "__". An empty name becomes "_". A name made only of dots
// gets a leading '_', so it can never mean the current or the parent folder.
TEST(Submissions, FolderNamesAreSafe) {
  struct {
    const char* name;
    const char* folder;
  } cases[] = {{"Anna-1_b.c", "Anna-1_b.c"}, {"<b>ad&", "_b_ad_"}, {"", "_"}, {".", "_."}, {"..", "_.."},
               {"a b/c", "a_b_c"}, {"\xbe\x9a", "__"}};
  for (const auto& c : cases) EXPECT_EQ(c.folder, SafeFolderName(c.name)) << c.name;
}

// The five HTML specials become entities. Bytes of the exam code page come out as UTF-8. Control
// bytes and bytes the page leaves unmapped, such as \x81, become "?". CsvField adds quotes only
// around a comma or a quote, and doubles each inner quote.
TEST(GradeTexts, HtmlEscapesAndDecodesTheExamCodePage) {
  struct {
    const char* bytes;
    const char* html;
  } cases[] = {{"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
               {"\x8a\x9a\xbe\xe8\xed", "Šš\xc4\xbe\xc4\x8d\xc3\xad"},  // Š š ľ č í
               {"a\x01z", "a?z"}, {"\x81", "?"}};
  for (const auto& c : cases) EXPECT_EQ(c.html, HtmlText(c.bytes)) << c.bytes;
  EXPECT_EQ("plain", CsvField("plain"));
  EXPECT_EQ("\"a,b\"", CsvField("a,b"));
  EXPECT_EQ("\"say \"\"hi\"\"\"", CsvField("say \"hi\""));
}

// The fields hold CR LF, a control byte, 0xff, '%', an empty report line and negative numbers. The
// text must carry them all through exactly, so the rebuilt record prints the same text again.
TEST(GradeTexts, RecordsKeepEveryByte) {
  TRunRecord r;
  r.Facts.Outcome = TRunOutcome::Exited;
  r.Facts.WallUs = 1234;
  r.Evaluated = true;
  r.Row = "5 10 ... 1  Opytaj sa suseda ako sa volas!!!!";
  r.Name = "%41\r\nx\x01\xff";
  r.Points[3] = {9, 6};
  r.Penalty = 10;
  r.Earned = -5;
  r.Max = 338;
  r.Percent = "-1.5";
  r.Report = {"1.x", "", "Cas:  3     1"};
  r.Missing[1] = {"b) 1 2 3"};
  r.Unmatched = {"zz", "%%"};
  r.UnmatchedCount = 7;
  TRunRecord back;
  ASSERT_TRUE(ParseRecord(RecordText(r), back));
  EXPECT_EQ(RecordText(r), RecordText(back));
  EXPECT_EQ(r.Name, back.Name);
  EXPECT_EQ(r.Report, back.Report);
  // A record cut short (a batch stopped while writing it) is no record.
  std::string text = RecordText(r);
  // Four missing bytes at the end are enough to make the parse fail.
  EXPECT_FALSE(ParseRecord(text.substr(0, text.size() - 4), back));
}

// The evaluation run leaves vysledky.vys in the working directory. The header lines, each ended by
// CR LF, must be the very start of that file.
TEST(GradeTexts, TableHeaderIsTheEvaluatorsHeader) {
  ScopedWorkDir dir;
  WriteBytes("Kraj.out", "MENO: X\r\n");
  TPlainView r1, r2, memo;
  ASSERT_TRUE(EvaluateCommand(0, r1, r2, memo));
  std::string header;
  for (const std::string& line : ResultsTableHeader()) header += line + "\r\n";
  EXPECT_EQ(header, ReadBytes("vysledky.vys").substr(0, header.size()));
}

}  // namespace
