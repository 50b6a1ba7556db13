#include "Unit1/Form1_qt.h"

#include <exception>

#include "Unit1/evaluate_command.h"
#include "Unit1/prepare_command.h"
#include "Unit1/run_command.h"
#include "Unit1/scoring.h"
#include "Unit1/unit1.h"
#include "common/errors.h"
#include "platform/files.h"
#include "u110/testsets.h"

TForm1* Form1 = nullptr;

namespace {

// Fonts by pixel height, as the form was laid out for 96 dots per inch; where
// the named font is missing the nearest of its kind serves.
QFont WindowFont(int pixels = 11, bool bold = false) {
  QFont font;
  // The named font sets its texts tight; Arial's metric twins run about 5 %
  // wider and would cut "2 Stredne ťažký" in its 97-pixel group, so a narrow
  // twin stands in first and every text keeps the room the form gave it.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                    QStringLiteral("Arial Narrow"), QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFont ViewFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                    QStringLiteral("DejaVu Sans Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(11);
  return font;
}

void SetTextColour(QWidget& control, const QColor& colour) {
  QPalette palette = control.palette();
  palette.setColor(QPalette::WindowText, colour);
  control.setPalette(palette);
}

template <class Control, class... Args>
Control* Create(QWidget* parent, int left, int top, int width, int height, Args&&... args) {
  auto* control = new Control(parent, std::forward<Args>(args)...);
  PlaceControl(*control, left, top, width, height);
  return control;
}

// Stands where the framework's event loop catches what a handler raised: the
// command stops, the error box shows it, and the window goes on.
template <class Handler>
void Guarded(Handler handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowRunError(e.what());
  }
}

// How the rich views show an evaluation's judgement of a line.
std::vector<TLineLook> Looks(const std::vector<TLineMark>& marks) {
  std::vector<TLineLook> looks;
  looks.reserve(marks.size());
  for (TLineMark mark : marks) {
    switch (mark) {
      case TLineMark::Found:
      case TLineMark::Matched: looks.push_back(TLineLook::Good); break;
      case TLineMark::Missing:
      case TLineMark::Unmatched: looks.push_back(TLineLook::Bad); break;
      case TLineMark::Surplus: looks.push_back(TLineLook::Penalty); break;
      case TLineMark::None: looks.push_back(TLineLook::Plain); break;
    }
  }
  return looks;
}

const QString kReferenceLegend = QStringLiteral(
    "Značky po vyhodnotení:\n"
    "✓ na modrom: tento riadok tvoj súbor má\n"
    "✗ na oranžovom: tento riadok v tvojom súbore chýba, jeho body sú stratené");
const QString kCandidateLegend = QStringLiteral(
    "Značky po vyhodnotení:\n"
    "✓ na modrom: riadok sa zhoduje so správnym výsledkom\n"
    "✗ na oranžovom: riadok sa nezhoduje so žiadnym správnym výsledkom\n"
    "−5 na fialovom: riadok navyše, trest 5 bodov");

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

}  // namespace

TForm1::TForm1() {
  Form1 = this;
  setWindowTitle(QStringLiteral("Form1"));
  setFont(WindowFont());
  setAutoFillBackground(true);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  // Placed as the form was; the client area holds every control whole. The
  // window may be resized; the controls keep their places.
  move(119, 97);
  resize(777, 602);

  // Creation order is the stacking order.
  Label1 = Create<TLabel>(this, 400, 0, 102, 16, QStringLiteral("súbor: VSTUP.IN"));
  Label1->setFont(WindowFont(13));
  Label2 = Create<TLabel>(this, 0, 248, 71, 13, QStringLiteral("Tvoje výsledky"));
  SetTextColour(*Label2, kRed);
  Label3 = Create<TLabel>(this, 400, 240, 84, 13, QStringLiteral("Správne výsledky"));
  Label5 = Create<TLabel>(this, 104, 0, 114, 13, QStringLiteral("Vyber meno exe suboru:"));
  Label4 = Create<TLabel>(this, 24, 224, 85, 13, QStringLiteral("Časový limit mlsec"));
  SetTextColour(*Label4, kGreen);
  Label6 = Create<TLabel>(this, 136, 240, 76, 20, QStringLiteral("Si SEF!!!"));
  Label6->setFont(WindowFont(16, true));
  SetTextColour(*Label6, kRed);
  Label6->setVisible(false);
  for (TLabel* label : {Label1, Label2, Label3, Label5, Label4, Label6}) label->FitText();

  RadioGroup1 = Create<TRadioGroup>(this, 0, 8, 97, 105, QStringLiteral("Vyber si test:"));
  RadioGroup1->AddItem(QStringLiteral("1 Jednoduchý"));
  RadioGroup1->AddItem(QStringLiteral("2 Stredne ťažký"));
  RadioGroup1->AddItem(QStringLiteral("3 Ťažký"));
  RadioGroup1->SetItemIndex(0);
  Memo1 = Create<TMemo>(this, 400, 16, 361, 225, TMemo::ScrollBars::Both);
  Button1 = Create<TButton>(this, 0, 184, 97, 25, QStringLiteral("&Priprav VSTUP.IN"));
  Button3 = Create<TButton>(this, 0, 152, 97, 25, QStringLiteral("&Vyhodnotenie"));
  RichEdit1 = Create<TRichEdit>(this, 0, 264, 393, 337, TMemo::ScrollBars::Vertical);
  RichEdit1->setPlainText(QStringLiteral("\n"));  // two empty lines
  RichEdit2 = Create<TRichEdit>(this, 400, 256, 361, 345, TMemo::ScrollBars::Both);
  Memo2 = Create<TMemo>(this, 224, 0, 169, 265, TMemo::ScrollBars::Vertical);
  Button4 = Create<TButton>(this, 0, 120, 97, 25, QStringLiteral("spusti EXE"));
  ListBox1 = Create<TListBox>(this, 104, 16, 121, 201);
  Edit1 = Create<TEdit>(this, 120, 216, 105, 21, QStringLiteral("1000"));
  for (TMemo* view : {Memo1, static_cast<TMemo*>(RichEdit1), static_cast<TMemo*>(RichEdit2), Memo2})
    view->setFont(ViewFont());

  QWidget* tabOrder[] = {RadioGroup1, Memo1, Button1, Button3, RichEdit1, RichEdit2, Memo2, Button4, ListBox1, Edit1};
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(Button4); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(Button3); }); });
  Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void FillProgramList() {
  TListBox& list = *Form1->ListBox1;
  list.Clear();
  for (const std::string& name : ListEntriesWithSuffix(".exe")) {
    // The bench's own program and its two companions, compared exactly.
    if (name == "Belvik.exe" || name == "Sondar.exe" || name == "kretel.exe") continue;
    list.Add(name);
  }
  list.SetItemIndex(0);
}

void TForm1::FormCreate(QObject*) { FillProgramList(); }

void TForm1::Button2Click(QObject*) { FillProgramList(); }

void TForm1::Button1Click(QObject*) {
  if (EnterAccessCode(Edit1->Text())) {
    Label6->setVisible(true);
    Edit1->SetText("1000");
  }
  PrepareInput(RadioGroup1->ItemIndex());
  Memo1->LoadFromFile("vstup.in");
  Memo2->Clear();
  RichEdit1->Clear();
  RichEdit2->Clear();
  Button4->setFocus();
}

void TForm1::Button4Click(QObject*) {
  TimeLimit = TimeLimitFromText(Edit1->Text());
  WriteTestInput(RadioGroup1->ItemIndex());
  if (ListBox1->ItemIndex() < 0) return;
  // Blocks the window until the program ends or the limit passes.
  if (RunCandidate(ListBox1->Item(ListBox1->ItemIndex()), TimeLimit))
    RichEdit1->AppendLine(TimeLimitLine(TimeLimit));
  for (const std::string& line : RunFactsLines(LastRunFacts)) RichEdit1->AppendLine(line);
  Button3->setFocus();
}

void TForm1::Button3Click(QObject*) {
  TScoreDetail detail;
  // The marks are the score's own judgement of each line, so they explain every point.
  if (EvaluateCommand(RadioGroup1->ItemIndex(), *RichEdit1, *RichEdit2, *Memo2, &detail)) {
    RichEdit2->MarkLines(Looks(detail.ReferenceMarks), kReferenceLegend);
    RichEdit1->MarkLines(Looks(detail.CandidateMarks), kCandidateLegend);
  }
  Button1->setFocus();
}
