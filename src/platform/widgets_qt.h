#pragma once
// The window framework the commands expect, as thin wrappers over Qt Widgets:
// controls at absolute pixel places, text views that show the system's
// single-byte Central European files (the rich ones can also mark each line
// as an evaluation judged it), and the default error box that a run-time
// error ends in. Tests replace the error box, so none of them blocks.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QButtonGroup>

#include <string>
#include <string_view>
#include <vector>

#include "platform/textview.h"

/// Bytes of the Central European code page (Windows-1250) as Unicode text.
QString DecodeCentralEuropean(std::string_view bytes);

/// Shows the text of a run-time error; the default opens a modal message box.
/// Tests point it elsewhere.
extern void (*ShowErrorBox)(const QString& text);
/// Shows a run-time error's message with a full stop added.
void ShowRunError(const std::string& message);

/// Places a control by its left, top, width and height in the parent's client area.
void PlaceControl(QWidget& control, int left, int top, int width, int height);

struct TLabel : QLabel {
  TLabel(QWidget* parent, const QString& caption);
  /// Widens the label when its text in the current font needs more room.
  void FitText();
};

/// A framed group of radio buttons of which one (or none, -1) is selected.
struct TRadioGroup : QGroupBox {
  TRadioGroup(QWidget* parent, const QString& caption);
  void AddItem(const QString& text);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QButtonGroup Buttons;
};

/// Single selection, unsorted; items are file names, shown decoded and kept as
/// the bytes on disk (Item gives the bytes).
struct TListBox : QListWidget {
  explicit TListBox(QWidget* parent);
  void Clear();
  void Add(const std::string& fileName);
  int ItemIndex() const;  // -1 when nothing is selected
  void SetItemIndex(int index);
  std::string Item(int index) const;
  static constexpr int kItemHeight = 13;
};

struct TEdit : QLineEdit {
  TEdit(QWidget* parent, const QString& text);
  std::string Text() const;
  void SetText(const std::string& text);
};

/// A push button; "&" in its caption marks the accelerator letter.
struct TButton : QPushButton {
  TButton(QWidget* parent, const QString& caption);
};

/// A multi-line plain text view. Lines given by the core and loaded files are
/// single-byte Central European text; Tab moves the focus on, as in the forms.
struct TMemo : QPlainTextEdit, TTextView {
  enum class ScrollBars { Vertical, Both };
  TMemo(QWidget* parent, ScrollBars scrollBars);
  void Clear() override;
  void AppendLine(const std::string& line) override;
  void LoadFromFile(const std::string& name) override;
};

/// How a rich view marks one of its lines: a light background across the line
/// and a symbol in the view's left margin, so no mark rests on colour alone;
/// the colours (blue, orange, purple) are told apart with red-green colour
/// blindness too.
enum class TLineLook : uint8_t {
  Plain,    // no mark
  Good,     // light blue, "✓"
  Bad,      // light orange, "✗"
  Penalty,  // light purple, "−5"
};

/// The margin symbol and the background of a look (none for Plain).
QString LookSymbol(TLineLook look);
QColor LookBackground(TLineLook look);

/// The rich text views show plain text as the plain ones do, and can mark their
/// lines besides. Marks never change the text; new text (clear, load) drops
/// them, and appended lines come unmarked.
struct TRichEdit : TMemo {
  TRichEdit(QWidget* parent, ScrollBars scrollBars);
  void Clear() override;
  void LoadFromFile(const std::string& name) override;
  /// Marks the view's lines from the first, one look per line; looks past the
  /// last line are left out, so the marks are bounded like the text. The legend
  /// becomes the view's tooltip.
  void MarkLines(const std::vector<TLineLook>& looks, const QString& legend);
  /// The look that line i is marked with; Plain when it has none.
  TLineLook LineLook(int i) const;
  /// Paints the margin symbols of the lines in view.
  void PaintMargin(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void DropMarks();
  void PlaceMargin();
  QWidget* Margin;
  bool Marked = false;
};
