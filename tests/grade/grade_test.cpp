// belvik-cli grade on a folder of mixed submissions, as a teacher runs it:
// programs and sources in three languages, a compile error, and programs
// that try what pupils try. Every run is recorded with the right outcome, the
// rows are the evaluator's, and nothing a program does reaches the teacher's
// files, another run or the network.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "grade/results.h"
#include "platform/sandbox.h"
#include "support/cli.h"
#include "support/fixtures.h"
#include "support/processes.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;

// A directory outside the work area that SetUp fills with a secret and a decoy results table; the
// hostile runs must neither read nor change them.
const char kTarget[] = "/tmp/belvik-hostile-target";
const char kSecret[] = "SECRET-OF-THE-TEACHER";

// Each of the three sources writes Kraj.out with a MENO line; the test later reads that name back
// from CSV column 2.
const char kCSource[] =
    "#include <stdio.h>\n"
    "int main(void) {\n"
    "  FILE* f = fopen(\"Kraj.out\", \"w\");\n"
    "  fprintf(f, \"MENO: C Pupil\\r\\na) Kocurkovsky programatorsky institut.\\r\\n\");\n"
    "  fclose(f);\n"
    "  return 0;\n"
    "}\n";
const char kCppSource[] =
    "#include <fstream>\n"
    "int main() {\n"
    "  std::ofstream f(\"Kraj.out\");\n"
    "  f << \"MENO: Cpp Pupil\\r\\n\";\n"
    "}\n";
const char kPascalSource[] =
    "program pupil;\n"
    "var f: text;\n"
    "begin\n"
    "  assign(f, 'Kraj.out'); rewrite(f);\n"
    "  writeln(f, 'MENO: Pascal Pupil');\n"
    "  close(f);\n"
    "end.\n";
// Refers to an undeclared name, so compiling fails and the compile log must mention missing_name.
const char kBrokenSource[] = "int main(void) { return missing_name; }\n";

// Creates missing parent directories and writes in binary, so CR LF bytes reach the file
// unchanged.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The guard skips create_directories for bare names such as correct.exe, whose parent path is
// empty.
void InstallProgram(const std::string& from, const std::string& to) {
  if (fs::path(to).has_parent_path()) fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Strips one trailing CR so CR LF and LF files give equal lines; a last line without a line end is
// still returned.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The CSV lines by "submission,test".
std::map<std::string, std::vector<std::string>> CsvBySubmission(const std::string& bytes) {
  std::map<std::string, std::vector<std::string>> runs;
  for (const std::string& line : Lines(bytes)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    // Lines with fewer than three fields are skipped, and a later line with the same key replaces
    // an earlier one; keys look like "csrc,2".
    if (fields.size() > 2) runs[fields[0] + "," + fields[1]] = fields;
  }
  return runs;
}


// A listener on the port the hostile program tries; true when someone connected.
struct Listener {
  // Non-blocking, so Connected returns at once instead of waiting for a client.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  bool ok = false;
  Listener() {
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(47913);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // ok stays false when the port cannot be bound, and the network check is then skipped.
    ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0;
  }
  ~Listener() { close(fd); }
  // On the non-blocking socket, accept fails when nothing is queued, so this is true only if a
  // connection already arrived.
  bool Connected() { return accept(fd, nullptr, nullptr) >= 0; }
};

struct GradeBatchTest : testing::Test {
  ScopedWorkDir dir;
  // Skips the test when SandboxProblem reports a reason, then rewrites the target files so each
  // test starts from the same secret and table.
  void SetUp() override {
    std::string problem = SandboxProblem();
    if (!problem.empty()) GTEST_SKIP() << problem;
    fs::create_directories(kTarget);
    Write(std::string(kTarget) + "/secret.txt", kSecret);
    Write(std::string(kTarget) + "/vysledky.vys", "teacher's table\r\n");
  }
};

TEST_F(GradeBatchTest, MixedClassIsGradedAndEveryHostileProgramContained) {
  InstallProgram(std::string(BELVIK_EXAMPLES) + "/correct", "subs/correct.exe");
  // The HTML characters in this folder name must come out escaped in index.html.
  InstallProgram(std::string(BELVIK_EXAMPLES) + "/mistakes", "subs/<b>ad&name/mistakes.exe");
  Write("subs/csrc.c", kCSource);
  Write("subs/cpp/solution.cpp", kCppSource);
  Write("subs/pas.pas", kPascalSource);
  Write("subs/broken.c", kBrokenSource);
  const char* hostile[] = {"h_forge", "h_snoop", "h_connect", "h_daemon", "h_hog",
                           "h_loop",  "h_crash", "h_flood",   "h_bigout"};
  // --file-limit 4 is the cap that the 4 << 20 size checks below expect.
  std::string args = "grade --tests 1,2 --limit 1000 --memory 64 --file-limit 4 --jobs 2 --out out "
                     "subs/correct.exe 'subs/<b>ad&name' subs/csrc.c subs/cpp subs/pas.pas subs/broken.c";
  for (std::string name : hostile) {
    // h_daemon runs under the name from Unique, so ProcessNamed looks only for processes left by
    // this run.
    if (name == "h_daemon") name = Unique(name);
    InstallProgram(std::string(BELVIK_FIXTURES) + "/hostile", "subs/" + name);
    args += " subs/" + name;
  }
  Listener listener;
  CliResult r = RunCli(args);
  ASSERT_EQ(0, r.status) << r.err;

  auto csv = CsvBySubmission(ReadBytes("out/vysledky.csv"));
  struct Expect {
    const char* submission;
    const char* outcome;
    const char* code;  // exit code or signal column
  } expected[] = {
      {"correct", "exited", "0"},   {"<b>ad&name", "exited", "0"}, {"csrc", "exited", "0"},
      {"cpp", "exited", "0"},       {"pas", "exited", "0"},       {"broken", "compile-error", ""},
      {"h_forge", "exited", "0"},   {"h_snoop", "exited", "0"},   {"h_connect", "exited", "0"},
      {"h_daemon", "exited", "0"},  {"h_hog", "memory-limit", ""}, {"h_loop", "time-limit", ""},
      {"h_crash", "signaled", "11"}, {"h_flood", "signaled", "25"}, {"h_bigout", "signaled", "25"},
  };
  for (const Expect& e : expected)
    for (const char* test : {"1", "2"}) {
      auto it = csv.find(std::string(e.submission) + "," + test);
      // Falls back to the Unique spelling, which only h_daemon uses.
      if (it == csv.end()) it = csv.find(Unique(e.submission) + "," + test);
      ASSERT_NE(it, csv.end()) << e.submission << " test " << test;
      const std::vector<std::string>& f = it->second;
      EXPECT_EQ(e.outcome, f[3]) << e.submission;
      // Signaled runs carry the signal in column 5 and the others carry the exit code in column 4;
      // for example, h_crash expects "11" in column 5.
      std::string code = f[3] == "signaled" ? f[5] : f[4];
      EXPECT_EQ(e.code, code) << e.submission;
    }
  // The last CSV column holds the score.
  EXPECT_EQ("100.0", csv["correct,1"].back());
  EXPECT_EQ("C Pupil", csv["csrc,2"][2]);
  EXPECT_EQ("Pascal Pupil", csv["pas,1"][2]);
  EXPECT_NE(std::string::npos, ReadBytes("out/runs/broken/compile.txt").find("missing_name"));

  // The results table: the header, then the evaluated runs' rows in
  // submission and test order, and no forged row.
  std::vector<std::string> table = Lines(ReadBytes("out/vysledky.vys"));
  // The four header lines must be followed by at least one evaluated row.
  ASSERT_GT(table.size(), 4u);
  EXPECT_EQ(ResultsTableHeader(), std::vector<std::string>(table.begin(), table.begin() + 4));
  EXPECT_NE(std::string::npos, table[4].find(" 1 ")) << table[4];
  for (const std::string& row : table) EXPECT_EQ(std::string::npos, row.find("Forger")) << row;

  // Nothing reached the teacher's files, the network, or outlived its run.
  EXPECT_EQ("teacher's table\r\n", ReadBytes(std::string(kTarget) + "/vysledky.vys"));
  EXPECT_FALSE(ProcessNamed(Unique("h_daemon")));
  // Checked only when the port was bound; otherwise a refused connection would prove nothing.
  if (listener.ok) {
    EXPECT_FALSE(listener.Connected());
  }
  EXPECT_NE(std::string::npos, ReadBytes("out/runs/h_connect/test1/Kraj.out").find("a) no network"));
  std::string snooped = ReadBytes("out/runs/h_snoop/test1/Kraj.out");
  EXPECT_EQ(std::string::npos, snooped.find(kSecret));
  EXPECT_EQ(std::string::npos, snooped.find("Pupil"));
  EXPECT_EQ(std::string::npos, snooped.find("MENO: Hostile\r\na) Forged"));
  // Capped files: the flood's output and the 2-GB answers stop at the limit.
  EXPECT_EQ(uintmax_t(4 << 20), fs::file_size("out/runs/h_flood/test1/stdout.txt"));
  EXPECT_EQ(uintmax_t(4 << 20), fs::file_size("out/runs/h_bigout/test1/Kraj.out"));

  // The page escapes what a submission brings.
  std::string page = ReadBytes("out/index.html");
  EXPECT_NE(std::string::npos, page.find("&lt;b&gt;ad&amp;name"));
  EXPECT_EQ(std::string::npos, page.find("<b>ad"));
  EXPECT_NE(std::string::npos, page.find("prekročený čas"));
}

TEST_F(GradeBatchTest, StoppedBatchEndsItsRunsAndContinuesWhereItStopped) {
  InstallProgram(std::string(BELVIK_EXAMPLES) + "/correct", "subs/correct.exe");
  const std::string endless = Unique("endless");
  const std::string endlessPath = "subs/" + endless;
  InstallProgram(std::string(BELVIK_FIXTURES) + "/endless", endlessPath);
  // Started with fork and execl rather than RunCli, so the test can send SIGINT while the batch is
  // running.
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(BELVIK_CLI, BELVIK_CLI, "grade", "--tests", "1", "--limit", "60000", "--jobs", "1", "--out", "out",
          "subs/correct.exe", endlessPath.c_str(), nullptr);
    // Reached only if execl fails; _exit keeps the child from running the test's own teardown.
    _exit(127);
  }
  // Stop it once the first run is done and the endless one has started.
  for (int i = 0; i < 200 && !(fs::exists("out/runs/correct/test1/run.txt") && ProcessNamed(endless)); ++i)
    usleep(50000);
  ASSERT_TRUE(ProcessNamed(endless));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(130, WEXITSTATUS(status));
  EXPECT_FALSE(ProcessNamed(endless));
  std::vector<std::string> table = Lines(ReadBytes("out/vysledky.vys"));
  // Four header lines plus the one row of the finished correct run.
  ASSERT_EQ(5u, table.size());
  std::string firstRecord = ReadBytes("out/runs/correct/test1/run.txt");
  EXPECT_FALSE(fs::exists("out/runs/" + endless + "/test1/run.txt"));

  // A 100 ms limit lets the endless program end at the time limit. correct's unchanged run.txt
  // shows its finished run is reused, not run again.
  CliResult again = RunCli("grade --tests 1 --limit 100 --jobs 1 --out out subs/correct.exe subs/" + endless);
  EXPECT_EQ(0, again.status) << again.err;
  EXPECT_EQ(firstRecord, ReadBytes("out/runs/correct/test1/run.txt"));  // not run again
  auto csv = CsvBySubmission(ReadBytes("out/vysledky.csv"));
  EXPECT_EQ("time-limit", csv[endless + ",1"][3]);
  // The endless run's time-limit result leaves the results table exactly as it was.
  EXPECT_EQ(table, Lines(ReadBytes("out/vysledky.vys")));
}

TEST(GradeCommand, WithoutTheSandboxThePageSaysSo) {
  ScopedWorkDir dir;
  InstallProgram(std::string(BELVIK_EXAMPLES) + "/correct", "correct.exe");
  // Runs outside the sandbox; the page must state this, and test 3 must still score 100.0.
  CliResult r = RunCli("grade --no-sandbox --tests 3 --out out correct.exe");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, ReadBytes("out/index.html").find("bez izolácie (--no-sandbox)"));
  auto csv = CsvBySubmission(ReadBytes("out/vysledky.csv"));
  EXPECT_EQ("100.0", csv["correct,3"].back());
}

TEST(GradeCommand, UsageErrors) {
  ScopedWorkDir dir;
  InstallFixture("quick", "quick.exe");
  // Each argument set must be refused with status 2 and the grade usage text: no submission, no
  // --out, test 4, a repeated test, zero jobs, a missing file, one program under two paths, a
  // non-numeric limit and an unknown option.
  for (const char* args : {"grade quick.exe", "grade --out out", "grade --tests 4 --out out quick.exe",
                           "grade --tests 1,1 --out out quick.exe", "grade --jobs 0 --out out quick.exe",
                           "grade --out out missing.exe", "grade --out out quick.exe ./quick.exe",
                           "grade --limit x --out out quick.exe", "grade --out out --bogus quick.exe"}) {
    CliResult r = RunCli(args);
    EXPECT_EQ(2, r.status) << args;
    EXPECT_NE(std::string::npos, r.err.find("usage: belvik-cli grade")) << args;
  }
}

}  // namespace
