// The window: its controls at start, the program list, and the prepare, run
// and evaluate commands as the operator clicks them, each test in a working
// directory of its own. The error box is captured, so no test blocks on it.

#include "Unit1/Form1_qt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "../support/fixtures.h"
#include "../support/workdir.h"
#include "Unit1/unit1.h"
#include "platform/files.h"
#include "u110/reference.h"
#include "u110/testsets.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

namespace fs = std::filesystem;

constexpr double kMsPerDay = 86400000.0;
const QString kMissingLine1 = QStringLiteral("File not found");
const QString kMissingLine2 = QStringLiteral("Skontroluj menosuboru  v assign()  !!!");

class Window : public ::testing::Test {
 protected:
  static inline std::vector<QString> errorBoxes;
  static void CaptureErrorBox(const QString& text) { errorBoxes.push_back(text); }

  void SetUp() override {
    errorBoxes.clear();
    previousErrorBox = ShowErrorBox;
    ShowErrorBox = &CaptureErrorBox;
    GroupOffset = 0;
    CandidateRunTime = 0;
    TimeLimit = 1000;
  }
  void TearDown() override {
    form.reset();
    ShowErrorBox = previousErrorBox;
  }

  // The window is created only now, so that it lists what the test put in its directory.
  TForm1& Open() {
    form = std::make_unique<TForm1>();
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }

  // Clicks without taking the focus, so the tests see where each command moves it.
  static void Click(QPushButton* button) { button->click(); }
  static QStringList Lines(const QPlainTextEdit* view) { return view->toPlainText().split(u'\n'); }
  static QStringList ListItems(const TListBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  static QString FileText(const std::string& name) {
    QString text = DecodeCentralEuropean(ReadBytes(ResolveFileName(name))).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
  }

  ScopedWorkDir dir;
  std::unique_ptr<TForm1> form;
  void (*previousErrorBox)(const QString&) = nullptr;
};

TEST_F(Window, StartsWithTheFormsControls) {
  TForm1& f = Open();
  EXPECT_EQ(Form1, &f);
  EXPECT_EQ(QStringLiteral("Form1"), f.windowTitle());
  EXPECT_EQ(QPoint(119, 97), f.pos());

  struct Place {
    QWidget* control;
    QRect rect;
  } places[] = {{f.RadioGroup1, {0, 8, 97, 105}},  {f.Memo1, {400, 16, 361, 225}},   {f.Button1, {0, 184, 97, 25}},
                {f.Button3, {0, 152, 97, 25}},     {f.RichEdit1, {0, 264, 393, 337}}, {f.RichEdit2, {400, 256, 361, 345}},
                {f.Memo2, {224, 0, 169, 265}},     {f.Button4, {0, 120, 97, 25}},    {f.ListBox1, {104, 16, 121, 201}},
                {f.Edit1, {120, 216, 105, 21}}};
  for (const Place& p : places) EXPECT_EQ(p.rect, p.control->geometry()) << p.control->metaObject()->className();
  // Labels keep their places and grow only when a substitute font needs the room.
  struct LabelPlace {
    TLabel* label;
    QRect rect;
    const char* text;
  } labels[] = {{f.Label1, {400, 0, 102, 16}, "súbor: VSTUP.IN"},    {f.Label2, {0, 248, 71, 13}, "Tvoje výsledky"},
                {f.Label3, {400, 240, 84, 13}, "Správne výsledky"},  {f.Label5, {104, 0, 114, 13}, "Vyber meno exe suboru:"},
                {f.Label4, {24, 224, 85, 13}, "Časový limit mlsec"}, {f.Label6, {136, 240, 76, 20}, "Si SEF!!!"}};
  for (const LabelPlace& l : labels) {
    EXPECT_EQ(QString::fromUtf8(l.text), l.label->text());
    EXPECT_EQ(l.rect.topLeft(), l.label->pos()) << l.text;
    EXPECT_EQ(l.rect.height(), l.label->height()) << l.text;
    EXPECT_GE(l.label->width(), l.rect.width()) << l.text;
    EXPECT_GE(l.label->width(), l.label->fontMetrics().horizontalAdvance(l.label->text())) << l.text;
  }
  EXPECT_FALSE(f.Label6->isVisible());
  EXPECT_TRUE(f.Label6->font().bold());
  EXPECT_EQ(QColor(255, 0, 0), f.Label2->palette().color(QPalette::WindowText));
  EXPECT_EQ(QColor(0, 128, 0), f.Label4->palette().color(QPalette::WindowText));

  EXPECT_EQ(QStringLiteral("Vyber si test:"), f.RadioGroup1->title());
  EXPECT_EQ(0, f.RadioGroup1->ItemIndex());
  QStringList items;
  for (QAbstractButton* b : f.RadioGroup1->Buttons.buttons()) items << b->text();
  EXPECT_EQ(QStringList({QStringLiteral("1 Jednoduchý"), QStringLiteral("2 Stredne ťažký"), QStringLiteral("3 Ťažký")}),
            items);
  EXPECT_EQ(QStringLiteral("1000"), f.Edit1->text());
  EXPECT_EQ(QStringList({QString(), QString()}), Lines(f.RichEdit1));
  for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(f.Memo1), static_cast<QPlainTextEdit*>(f.Memo2),
                               static_cast<QPlainTextEdit*>(f.RichEdit2)})
    EXPECT_TRUE(view->toPlainText().isEmpty());
  EXPECT_TRUE(QFontInfo(f.Memo1->font()).fixedPitch());

  EXPECT_EQ(QStringLiteral("&Priprav VSTUP.IN"), f.Button1->text());
  EXPECT_EQ(QStringLiteral("&Vyhodnotenie"), f.Button3->text());
  EXPECT_EQ(QStringLiteral("spusti EXE"), f.Button4->text());
  EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_P), f.Button1->shortcut());
  EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_V), f.Button3->shortcut());
}

TEST_F(Window, TabMovesThroughTheControlsInTheFormsOrder) {
  TForm1& f = Open();
  QWidget* order[] = {f.Memo1, f.Button1, f.Button3, f.RichEdit1, f.RichEdit2, f.Memo2, f.Button4, f.ListBox1, f.Edit1};
  order[0]->setFocus();
  for (size_t i = 1; i < std::size(order); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(order[i], QApplication::focusWidget()) << "step " << i;
  }
  // From the last control the order wraps to the test choice.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(f.RadioGroup1, QApplication::focusWidget()->parentWidget());
}

TEST_F(Window, ProgramListLeavesOutOnlyTheBenchsOwnNames) {
  struct Case {
    std::vector<std::string> files, dirs;
    QStringList listed;  // in any order; the directory's order is kept as it comes
  } cases[] = {
      {{"Belvik.exe", "kretel.exe", "Sondar.exe", "a.exe", "notes.txt"}, {}, {"a.exe"}},
      {{"BELVIK.EXE", "belvik.exe", "Kretel.exe", "sondar.exe"}, {}, {"BELVIK.EXE", "Kretel.exe", "belvik.exe", "sondar.exe"}},
      {{"prog.EXE", "exe"}, {"x.exe"}, {"prog.EXE", "x.exe"}},
      {{"Belvik.exe", "kretel.exe"}, {}, {}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    ScopedWorkDir caseDir;
    for (const std::string& name : c.files) WriteBytes(name, "");
    for (const std::string& name : c.dirs) fs::create_directory(name);
    TForm1& f = Open();
    QStringList listed = ListItems(f.ListBox1);
    listed.sort();
    EXPECT_EQ(c.listed, listed);
    EXPECT_EQ(c.listed.isEmpty() ? -1 : 0, f.ListBox1->ItemIndex());
    if (!c.listed.isEmpty()) {
      EXPECT_EQ(13, f.ListBox1->visualItemRect(f.ListBox1->item(0)).height());
    }
    form.reset();
  }
}

TEST_F(Window, ProgramListIsBuiltOnceUnlessRebuilt) {
  TForm1& f = Open();
  WriteBytes("late.exe", "");
  EXPECT_EQ(0, f.ListBox1->count());
  f.Button2Click(nullptr);
  EXPECT_EQ(QStringList({QStringLiteral("late.exe")}), ListItems(f.ListBox1));
  EXPECT_EQ(0, f.ListBox1->ItemIndex());
}

TEST_F(Window, PrepareWritesTheSelectedTestAndClearsTheViews) {
  WriteBytes("zenit.out", "stale");
  TForm1& f = Open();
  f.RadioGroup1->SetItemIndex(1);
  f.Memo2->AppendLine("old report");
  f.RichEdit1->AppendLine("old result");
  f.RichEdit2->AppendLine("old reference");
  CandidateRunTime = 0.5;

  Click(f.Button1);

  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_FALSE(fs::exists("zenit.out"));
  EXPECT_EQ(0.0, CandidateRunTime);
  QStringList memo1 = Lines(f.Memo1);
  ASSERT_EQ(kTestSetLines, memo1.size());
  for (int i = 0; i < kTestSetLines; ++i) EXPECT_EQ(QString::fromLatin1(TestSets[1][i]), memo1[i]);
  EXPECT_EQ(FileText("VSTUP.IN"), f.Memo1->toPlainText());
  for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(f.Memo2), static_cast<QPlainTextEdit*>(f.RichEdit1),
                               static_cast<QPlainTextEdit*>(f.RichEdit2)})
    EXPECT_TRUE(view->toPlainText().isEmpty());
  EXPECT_EQ(f.Button4, f.focusWidget());
  EXPECT_FALSE(f.Label6->isVisible());
}

TEST_F(Window, AccessCodeIsRecognisedOnlyExactly) {
  struct Case {
    const char* typed;
    bool recognised;
  } cases[] = {{"_Mlyn.Pec", true}, {"_Mlyn.Pec ", false}, {"_MLYN.PEC", false}, {" _Mlyn.Pec", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GroupOffset = 0;
    TForm1& f = Open();
    f.Edit1->setText(QString::fromLatin1(c.typed));
    Click(f.Button1);
    EXPECT_EQ(c.recognised, f.Label6->isVisible());
    EXPECT_EQ(c.recognised ? QStringLiteral("1000") : QString::fromLatin1(c.typed), f.Edit1->text());
    EXPECT_EQ(QString::fromLatin1(TestSets[c.recognised ? 3 : 0][0]), Lines(f.Memo1).value(0));
    if (c.recognised) {
      EXPECT_EQ(QStringLiteral("11 1.6"), Lines(f.Memo1).value(0));
    }
    form.reset();
  }
}

// A program that ends well within the limit adds only its CPU time and memory.
TEST_F(Window, RunOfAQuickProgramAddsOnlyItsCpuTimeAndMemory) {
  InstallFixture("writer", "writer.exe");
  TForm1& f = Open();
  f.RadioGroup1->SetItemIndex(2);
  Click(f.Button4);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_TRUE(fs::exists("Kraj.out"));
  EXPECT_EQ(QString::fromLatin1(TestSets[2][0]), FileText("vstup.in").section(u'\n', 0, 0));
  EXPECT_EQ(3, Lines(f.RichEdit1).size());
  EXPECT_TRUE(Lines(f.RichEdit1).last().startsWith(QStringLiteral("Čas CPU: "))) << Lines(f.RichEdit1).last().toStdString();
  EXPECT_TRUE(Lines(f.RichEdit1).last().endsWith(QStringLiteral(" KiB."))) << Lines(f.RichEdit1).last().toStdString();
  EXPECT_GT(CandidateRunTime, 0);
  EXPECT_LT(CandidateRunTime * kMsPerDay, 1000);
  EXPECT_EQ(f.Button3, f.focusWidget());
}

// A program still running at the limit is ended with everything it started,
// and the view says so with the limit as read; the run time spans the limit.
TEST_F(Window, RunPastTheLimitEndsTheProgramAndSaysSo) {
  struct Case {
    const char* limitText;
    int32_t limit;
  } cases[] = {{"150", 150}, {"0", 0}, {"$64", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limitText);
    ScopedWorkDir caseDir;
    InstallFixture("forker", "forkstay.exe");
    TForm1& f = Open();
    f.Edit1->setText(QString::fromLatin1(c.limitText));
    Click(f.Button4);
    EXPECT_EQ(c.limit, TimeLimit);
    ASSERT_EQ(4, Lines(f.RichEdit1).size());
    EXPECT_EQ(QStringLiteral("Prekroceny TimeLimit: %1 msec").arg(c.limit), Lines(f.RichEdit1)[2]);
    EXPECT_TRUE(Lines(f.RichEdit1)[3].startsWith(QStringLiteral("Čas CPU: ")));
    EXPECT_GE(CandidateRunTime * kMsPerDay, c.limit);
    EXPECT_EQ(f.Button3, f.focusWidget());
    // Limit 0 may end the program before it wrote anything; then nothing of it can be left either.
    if (long group = ReadPid("group.pid")) {
      EXPECT_TRUE(GroupIsGone(group));
    }
    form.reset();
  }
}

// A program that cannot be started is no error box: the run goes on as if it
// ended at once, and the view says why it did not start.
TEST_F(Window, RunOfAMissingProgramGoesOnAsIfItEndedAtOnce) {
  InstallFixture("quick", "gone.exe");
  TForm1& f = Open();
  fs::remove("gone.exe");
  CandidateRunTime = 0.5;
  Click(f.Button4);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(QStringList({QString(), QString(), QStringLiteral("Program sa nepodarilo spustiť: súbor neexistuje.")}),
            Lines(f.RichEdit1));
  EXPECT_LT(CandidateRunTime * kMsPerDay, 100);
  EXPECT_EQ(f.Button3, f.focusWidget());
}

// How the program ended shows in the view, in Slovak, before its CPU time.
TEST_F(Window, RunSaysHowTheProgramEnded) {
  struct Case {
    const char* fixture;
    const char* name;
    QString line;
  } cases[] = {{"ending", "segv.exe", QStringLiteral("Program ukončil signál 11 (SIGSEGV, neplatný prístup do pamäte).")},
               {"ending", "exit3.exe", QStringLiteral("Program skončil s kódom 3.")},
               {"writer", "plain.exe", QStringLiteral("Program sa nepodarilo spustiť: súbor nie je spustiteľný.")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir caseDir;
    InstallFixture(c.fixture, c.name);
    if (std::string(c.name) == "plain.exe") fs::permissions(c.name, fs::perms::all, fs::perm_options::remove);
    TForm1& f = Open();
    Click(f.Button4);
    EXPECT_TRUE(errorBoxes.empty());
    ASSERT_GE(Lines(f.RichEdit1).size(), 3);
    EXPECT_EQ(c.line, Lines(f.RichEdit1)[2]);
    form.reset();
  }
}

// A child that left the session, a daemon: the run ends them all, within
// seconds, no zombie stays; and the program never sees the access code.
TEST_F(Window, RunLeavesNothingBehindAndKeepsTheAccessCode) {
  struct Case {
    const char* fixture;
    const char* name;
    const char* pidFile;
    const char* limit;
  } cases[] = {{"leaver", "leaver.exe", "child.pid", "200"},
               {"leaver", "leaverquit.exe", "child.pid", "5000"},
               {"daemon", "daemon.exe", "daemon.pid", "5000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir caseDir;
    InstallFixture(c.fixture, c.name);
    TForm1& f = Open();
    f.Edit1->setText(QString::fromLatin1(c.limit));
    auto start = std::chrono::steady_clock::now();
    Click(f.Button4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(ProcessIsGone(ReadPid(c.pidFile)));
    EXPECT_TRUE(ChildrenOfThisTest().empty());
    form.reset();
  }
  InstallFixture("envreader", "envreader.exe");
  setenv("BELVIK_ACCESS_CODE", "tajne", 1);
  TForm1& f = Open();
  Click(f.Button4);
  unsetenv("BELVIK_ACCESS_CODE");
  EXPECT_EQ(QStringLiteral("MENO: nic"), FileText("Kraj.out").section(u'\n', 0, 0));
}

TEST_F(Window, RunWithoutAProgramOnlyWritesTheInput) {
  TForm1& f = Open();
  f.Edit1->setText(QStringLiteral("2500"));
  f.Button1->setFocus();
  Click(f.Button4);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_TRUE(FileExists("vstup.in"));
  EXPECT_EQ(2500, TimeLimit);
  EXPECT_EQ(f.Button1, f.focusWidget());
}

// The command line holds 32 characters: a name part of 28 starts, one of 29
// stops the command in the error box before anything starts; a negative limit
// does the same. The window stays usable afterwards.
TEST_F(Window, RangeErrorsStopTheRunBeforeTheStart) {
  const std::string name28(28, 'k'), name29(29, 'k');
  InstallFixture("writer", name28 + ".exe");
  InstallFixture("writer", name29 + ".exe");
  TForm1& f = Open();
  auto select = [&](const std::string& name) {
    f.ListBox1->setCurrentItem(f.ListBox1->findItems(QString::fromStdString(name), Qt::MatchExactly).value(0));
  };
  struct Case {
    std::string program;
    const char* limitText;
    bool started;
  } cases[] = {{name28 + ".exe", "1000", true}, {name29 + ".exe", "1000", false}, {name28 + ".exe", "-5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.limitText);
    errorBoxes.clear();
    fs::remove("Kraj.out");
    if (FileExists("vstup.in")) DeleteFile("vstup.in");
    select(c.program);
    f.Edit1->setText(QString::fromLatin1(c.limitText));
    f.Button1->setFocus();
    CandidateRunTime = 0.5;
    Click(f.Button4);
    EXPECT_TRUE(FileExists("vstup.in"));
    EXPECT_EQ(c.started, fs::exists("Kraj.out"));
    if (c.started) {
      EXPECT_TRUE(errorBoxes.empty());
      EXPECT_EQ(f.Button3, f.focusWidget());
    } else {
      EXPECT_EQ(std::vector<QString>{QStringLiteral("Range check error.")}, errorBoxes);
      EXPECT_EQ(0.5, CandidateRunTime);
      EXPECT_EQ(f.Button1, f.focusWidget());
    }
  }
  // Still usable: a prepare after the errors does its whole work.
  Click(f.Button1);
  EXPECT_EQ(kTestSetLines, Lines(f.Memo1).size());
  EXPECT_EQ(f.Button4, f.focusWidget());
}

TEST_F(Window, EvaluateWithoutKrajOutAppendsTwoLinesEachTime) {
  TForm1& f = Open();
  f.Memo2->AppendLine("old report");
  Click(f.Button3);
  Click(f.Button3);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(QStringList({QString(), QString(), kMissingLine1, kMissingLine2, kMissingLine1, kMissingLine2}),
            Lines(f.RichEdit1));
  EXPECT_TRUE(f.Memo2->toPlainText().isEmpty());
  EXPECT_TRUE(fs::exists("pp.pp"));
  EXPECT_FALSE(fs::exists("vysledky.vys"));
  EXPECT_EQ(f.Button1, f.focusWidget());
}

TEST_F(Window, FullRoundShowsBothFilesAndTheReport) {
  InstallFixture("writer", "writer.exe");
  WriteTestInput(1);
  RunReference("expected.pp");
  TForm1& f = Open();
  f.RadioGroup1->SetItemIndex(1);
  Click(f.Button1);
  Click(f.Button4);
  Click(f.Button3);

  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(FileText("Kraj.out"), f.RichEdit1->toPlainText());
  EXPECT_EQ(FileText("expected.pp"), f.RichEdit2->toPlainText());
  QStringList report = Lines(f.Memo2);
  EXPECT_EQ(QStringLiteral("2.Fixture Writer"), report.value(0));
  EXPECT_TRUE(report.last().startsWith(QStringLiteral("Cas:")));
  EXPECT_FALSE(fs::exists("pp.pp"));
  EXPECT_FALSE(fs::exists("p.vys"));
  EXPECT_TRUE(fs::exists("Kraj.out"));
  EXPECT_TRUE(fs::exists("vysledky.vys"));
  EXPECT_EQ(f.Button1, f.focusWidget());
}

TEST_F(Window, ErrorInEvaluationLeavesTheWindowUsable) {
  InstallFixture("writer", "writer.exe");
  fs::create_directory("vysledky.vys");  // the results table cannot be appended to
  TForm1& f = Open();
  Click(f.Button4);
  f.Button4->setFocus();
  Click(f.Button3);
  ASSERT_EQ(1u, errorBoxes.size());
  EXPECT_TRUE(errorBoxes[0].endsWith(u'.'));
  EXPECT_FALSE(errorBoxes[0].endsWith(QStringLiteral("..")));
  EXPECT_EQ(f.Button4, f.focusWidget());
  EXPECT_TRUE(fs::exists("pp.pp"));

  fs::remove("vysledky.vys");
  Click(f.Button3);
  EXPECT_EQ(1u, errorBoxes.size());
  EXPECT_FALSE(f.Memo2->toPlainText().isEmpty());
  EXPECT_EQ(f.Button1, f.focusWidget());
}

// Makes the delete of a file fail as it does for a file in use or read-only:
// the file becomes immutable (as root, who may delete anything else), or its
// directory read-only. Undone at the end of the scope.
struct UndeletableFile {
  std::string name;
  bool immutable = false, readOnlyDir = false;
  explicit UndeletableFile(const std::string& file) : name(file) {
    int fd = open(name.c_str(), O_RDONLY);
    int flags = 0;
    if (geteuid() == 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    if (!immutable && geteuid() != 0) readOnlyDir = chmod(".", 0555) == 0;
  }
  bool Works() const { return immutable || readOnlyDir; }
  ~UndeletableFile() {
    if (readOnlyDir) chmod(".", 0755);
    if (!immutable) return;
    int fd = open(name.c_str(), O_RDONLY);
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
};

TEST_F(Window, FailedDeleteOfZenitStopsPrepareAfterTheAccessCodeTookEffect) {
  WriteBytes("Zenit.OUT", "stale");
  UndeletableFile undeletable("Zenit.OUT");
  if (!undeletable.Works()) GTEST_SKIP() << "no way here to make a delete fail";
  TForm1& f = Open();
  f.Edit1->setText(QStringLiteral("_Mlyn.Pec"));
  f.Memo2->AppendLine("old report");
  CandidateRunTime = 0.5;
  Click(f.Button1);
  EXPECT_EQ(std::vector<QString>{QStringLiteral("File access denied.")}, errorBoxes);
  // The access code took effect before the delete ...
  EXPECT_EQ(3, GroupOffset);
  EXPECT_TRUE(f.Label6->isVisible());
  EXPECT_EQ(QStringLiteral("1000"), f.Edit1->text());
  // ... and nothing after it happened.
  EXPECT_EQ(0.5, CandidateRunTime);
  EXPECT_FALSE(FileExists("VSTUP.IN"));
  EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
  EXPECT_EQ(QStringLiteral("old report"), f.Memo2->toPlainText());
  EXPECT_NE(f.Button4, f.focusWidget());
}

TEST_F(Window, PrepareShowsTheInputJustWrittenNotAStaleTwin) {
  // A stale lower-case twin, even one that looks newer, is gone after the prepare.
  WriteBytes("vstup.in", "stale\r\n");
  timespec future[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
  utimensat(AT_FDCWD, "vstup.in", future, 0);
  TForm1& f = Open();
  Click(f.Button1);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(QString::fromLatin1(TestSets[0][0]), Lines(f.Memo1).value(0));
  EXPECT_EQ(std::vector<std::string>{"VSTUP.IN"}, ListEntriesWithSuffix(".in"));
}

// The run time of an earlier run is forgotten by the prepare, so the
// evaluation after it reports candidate time 0 in the report and the table.
TEST_F(Window, RunThenPrepareThenEvaluateReportsCandidateTimeZero) {
  InstallFixture("writer", "writer.exe");
  TForm1& f = Open();
  Click(f.Button4);
  EXPECT_GT(CandidateRunTime, 0);
  Click(f.Button1);
  Click(f.Button3);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_TRUE(Lines(f.Memo2).last().startsWith(QStringLiteral("Cas:")));
  EXPECT_TRUE(Lines(f.Memo2).last().endsWith(QStringLiteral("     0")));
  // The row: bonus, 14 letters, penalty, earned, maximum, then the candidate time.
  QStringList row = FileText("vysledky.vys").split(u'\n').last().split(u' ', Qt::SkipEmptyParts);
  ASSERT_GT(row.size(), 19);
  EXPECT_EQ(QStringLiteral("0"), row[18]);
}

// A newer answer under another letter case is the one scored and shown.
TEST_F(Window, TheNewerSpellingOfTheResultFileIsScored) {
  InstallFixture("planter", "lowercase.exe");
  TForm1& f = Open();
  Click(f.Button4);
  Click(f.Button3);
  EXPECT_TRUE(errorBoxes.empty());
  EXPECT_EQ(QStringLiteral("1.Fresh Writer"), Lines(f.Memo2).value(0));
  EXPECT_EQ(FileText("kraj.out"), f.RichEdit1->toPlainText());
}

// A name in the system's code page shows decoded and starts as it is on disk;
// a UTF-8 name counts in the characters it shows for the 32-character limit.
TEST_F(Window, ProgramNamesShowAndStartAsTheyAreOnDisk) {
  const std::string codePage = "\xfaloha.exe";                                // "úloha.exe"
  const std::string utf8 = std::string(27, 'k') + "\xc3\xba.exe";              // 28 characters before ".exe"
  InstallFixture("writer", codePage);
  InstallFixture("writer", utf8);
  TForm1& f = Open();
  QStringList items = ListItems(f.ListBox1);
  ASSERT_TRUE(items.contains(QStringLiteral("úloha.exe"))) << items.join(u',').toStdString();
  ASSERT_TRUE(items.contains(QString(27, u'k') + QStringLiteral("ú.exe")));
  for (const QString& shown : {QStringLiteral("úloha.exe"), QString(27, u'k') + QStringLiteral("ú.exe")}) {
    SCOPED_TRACE(shown.toStdString());
    fs::remove("Kraj.out");
    f.ListBox1->setCurrentRow(int(items.indexOf(shown)));
    Click(f.Button4);
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_TRUE(fs::exists("Kraj.out"));
  }
}

// Programs that leave links and pipes where the bench reads and writes: the
// window never hangs, shows the clear error or an honest score, and stays usable.
TEST_F(Window, LinksAndPipesLeftByTheProgramForgeNothingAndBlockNothing) {
  struct Case {
    const char* program;
    const char* error;    // the error box, or nullptr for an evaluation that succeeds
    const char* aLine;    // then the report's a) line
  } cases[] = {
      {"linkref.exe", nullptr, "a:   10     0"},
      {"linkout.exe", "File access denied.", nullptr},
      {"fifoout.exe", "File access denied.", nullptr},
      {"fifotable.exe", "File access denied.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ScopedWorkDir caseDir;
    InstallFixture("planter", c.program);
    errorBoxes.clear();
    TForm1& f = Open();
    Click(f.Button4);
    Click(f.Button3);
    if (c.error) {
      EXPECT_EQ(std::vector<QString>{QString::fromLatin1(c.error)}, errorBoxes);
      EXPECT_TRUE(f.Memo2->toPlainText().isEmpty());
    } else {
      EXPECT_TRUE(errorBoxes.empty());
      EXPECT_EQ(QString::fromLatin1(c.aLine), Lines(f.Memo2).value(1));
    }
    // Still usable: a prepare does its whole work.
    Click(f.Button1);
    EXPECT_EQ(kTestSetLines, Lines(f.Memo1).size());
    form.reset();
  }
}

}  // namespace
