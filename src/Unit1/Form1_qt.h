#pragma once
// The test bench window: the test choice, the program list, the time limit,
// the three command buttons and the four views, at the fixed places of the
// exam's form. Each click handler reads its controls, calls the core and shows
// what comes back; a run-time error ends the command in the error box.

#include <QObject>
#include <QWidget>

#include "platform/widgets_qt.h"

class TForm1 : public QWidget {
 public:
  TForm1();
  ~TForm1() override;

  TRadioGroup* RadioGroup1;
  TMemo* Memo1;
  TButton* Button1;
  TButton* Button3;
  TRichEdit* RichEdit1;
  TLabel* Label1;
  TRichEdit* RichEdit2;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label5;
  TMemo* Memo2;
  TButton* Button4;
  TListBox* ListBox1;
  TEdit* Edit1;
  TLabel* Label4;
  TLabel* Label6;

  void Button1Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void FormCreate(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button2Click(QObject* Sender);
};

/// The one window; set while it exists.
extern TForm1* Form1;

/// Rebuilds the program list of Form1 from the "*.exe" entries of the working directory.
void FillProgramList();
