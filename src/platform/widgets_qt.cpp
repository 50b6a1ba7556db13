#include "platform/widgets_qt.h"

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include "common/codepage.h"
#include "common/errors.h"
#include "platform/files.h"

namespace {

char16_t DecodeByte(unsigned char b) { return CentralEuropeanChar(b); }

void DefaultErrorBox(const QString& text) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

struct FileCloser {
  int fd;
  ~FileCloser() { close(fd); }
};

// A CR without its LF ends no line in the files (the evaluator drops it), so
// the view shows it as a symbol rather than breaking the line there: the
// view's lines stay the file's lines, which the evaluation's marks count on.
constexpr char16_t kLoneCR = u'\u240D';

// Said at the place where a line longer than the view's character cap is cut.
const QString kCutMarker = QStringLiteral("… [riadok skrátený]");

// The file's lines as a view shows them: CR LF and LF end lines, a final line
// end adds no empty line. Past the caps the bytes are only counted, never held,
// and a last line tells how many lines were left out; a line cut by the cap
// ends in a marker. The file is opened as the core opens its files: a regular
// file only, never through a link, never blocking.
QString ReadViewText(const std::string& name) {
  FileCloser closer{OpenRegularForReading(name)};
  QString text;
  size_t lines = 0, leftOut = 0;
  bool full = false, pendingCR = false, restOpen = false;
  std::string restHead;  // the first bytes past the caps: do they end the shown line?
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = read(closer.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowInOut(InOutCodeFromErrno(errno));
    if (n == 0) break;
    ssize_t i = 0;
    for (; i < n && !full; ++i) {
      unsigned char b = static_cast<unsigned char>(chunk[i]);
      if (pendingCR && b != '\n') text += kLoneCR;
      pendingCR = b == '\r';
      if (pendingCR) continue;
      text += DecodeByte(b);
      if (b == '\n') ++lines;
      full = lines >= size_t(kViewLineCap) || size_t(text.size()) >= kViewCharCap;
    }
    if (i < n) {
      if (restHead.size() < 2) restHead.append(chunk + i, std::min<size_t>(2 - restHead.size(), size_t(n - i)));
      leftOut += size_t(std::count(chunk + i, chunk + n, '\n'));
      restOpen = chunk[n - 1] != '\n';
    }
  }
  if (pendingCR) text += kLoneCR;
  if (restOpen) ++leftOut;
  bool cut = !text.endsWith(u'\n') && !restHead.empty() && restHead[0] != '\n' && restHead.rfind("\r\n", 0) != 0;
  if (cut) text += kCutMarker;
  if (text.endsWith(u'\n')) text.chop(1);
  if (leftOut > 0) text += QStringLiteral("\n[... ďalších %1 riadkov nezobrazených ...]").arg(leftOut);
  return text;
}

}  // namespace

QString DecodeCentralEuropean(std::string_view bytes) {
  QString text(qsizetype(bytes.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = DecodeByte(static_cast<unsigned char>(bytes[i]));
  return text;
}

void (*ShowErrorBox)(const QString& text) = &DefaultErrorBox;

void ShowRunError(const std::string& message) { ShowErrorBox(DecodeCentralEuropean(message) + u'.'); }

void PlaceControl(QWidget& control, int left, int top, int width, int height) {
  control.setGeometry(left, top, width, height);
}

TLabel::TLabel(QWidget* parent, const QString& caption) : QLabel(caption, parent) {}

void TLabel::FitText() {
  // Labels size themselves to their text; a substitute font must not cut it.
  int needed = fontMetrics().horizontalAdvance(text()) + 2;
  if (needed > width()) resize(needed, height());
}

TRadioGroup::TRadioGroup(QWidget* parent, const QString& caption) : QGroupBox(caption, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 0, 0, 2);
  layout->setSpacing(0);
  Buttons.setExclusive(true);
}

void TRadioGroup::AddItem(const QString& text) {
  auto* button = new QRadioButton(text, this);
  Buttons.addButton(button, Buttons.buttons().size());
  layout()->addWidget(button);
}

int TRadioGroup::ItemIndex() const { return Buttons.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = Buttons.button(index)) button->setChecked(true);
}

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
}

void TListBox::Clear() { clear(); }

void TListBox::Add(const std::string& fileName) {
  // A name that is not UTF-8 came from the system's own code page; the item
  // keeps the bytes on disk, so the program starts whatever its name shows as.
  QString shown = IsUtf8(fileName) ? QString::fromStdString(fileName) : DecodeCentralEuropean(fileName);
  auto* item = new QListWidgetItem(shown, this);
  item->setData(Qt::UserRole, QByteArray::fromStdString(fileName));
  item->setSizeHint(QSize(fontMetrics().horizontalAdvance(item->text()) + 4, kItemHeight));
}

int TListBox::ItemIndex() const {
  QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::SetItemIndex(int index) {
  if (index >= 0 && index < count()) setCurrentRow(index);
}

std::string TListBox::Item(int index) const { return item(index)->data(Qt::UserRole).toByteArray().toStdString(); }

TEdit::TEdit(QWidget* parent, const QString& text) : QLineEdit(text, parent) {}

std::string TEdit::Text() const { return text().toStdString(); }

void TEdit::SetText(const std::string& text) { setText(QString::fromStdString(text)); }

TButton::TButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {}

TMemo::TMemo(QWidget* parent, ScrollBars scrollBars) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without a horizontal scroll bar long lines wrap, as in the forms.
  if (scrollBars == ScrollBars::Both) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
  } else {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
  }
}

void TMemo::Clear() { clear(); }

void TMemo::AppendLine(const std::string& line) { appendPlainText(DecodeCentralEuropean(line)); }

void TMemo::LoadFromFile(const std::string& name) { setPlainText(ReadViewText(name)); }

namespace {

// A line's look is kept in its block's user state: it goes with the line when
// lines are inserted above it and vanishes with it, and setting it changes
// nothing in the text or its layout. The looks are painted only for the lines
// in view, so marking costs next to nothing beside loading.
struct TLookStyle {
  QColor Background;
  QString Symbol;
  QColor SymbolColour;
};

// Okabe-Ito's blue, orange and reddish purple: light under the text, full in the margin.
const TLookStyle& StyleOf(TLineLook look) {
  static const TLookStyle styles[] = {
      {QColor(), QString(), QColor()},
      {QColor(0xDD, 0xEC, 0xF7), QStringLiteral("✓"), QColor(0x00, 0x72, 0xB2)},
      {QColor(0xFB, 0xE2, 0xB4), QStringLiteral("✗"), QColor(0xD5, 0x5E, 0x00)},
      {QColor(0xF0, 0xCC, 0xE1), QStringLiteral("−5"), QColor(0x9E, 0x3F, 0x78)},
  };
  return styles[size_t(look)];
}

TLineLook LookOf(const QTextBlock& block) {
  int state = block.userState();
  return state > 0 && state <= int(TLineLook::Penalty) ? TLineLook(state) : TLineLook::Plain;
}

// The strip left of the text where each marked line shows its symbol.
struct TMarkMargin : QWidget {
  explicit TMarkMargin(TRichEdit* view) : QWidget(view), View(view) {}
  void paintEvent(QPaintEvent* event) override { View->PaintMargin(event); }
  TRichEdit* View;
};

int MarginWidth(const QWidget& view) { return view.fontMetrics().horizontalAdvance(QStringLiteral("−5")) + 6; }

}  // namespace

QString LookSymbol(TLineLook look) { return StyleOf(look).Symbol; }

QColor LookBackground(TLineLook look) { return StyleOf(look).Background; }

TRichEdit::TRichEdit(QWidget* parent, ScrollBars scrollBars) : TMemo(parent, scrollBars), Margin(new TMarkMargin(this)) {
  Margin->hide();
  connect(this, &QPlainTextEdit::updateRequest, Margin, [this](const QRect& rect, int dy) {
    if (dy != 0)
      Margin->scroll(0, dy);
    else
      Margin->update(0, rect.y(), Margin->width(), rect.height());
  });
}

void TRichEdit::Clear() {
  TMemo::Clear();
  DropMarks();
}

void TRichEdit::LoadFromFile(const std::string& name) {
  TMemo::LoadFromFile(name);
  DropMarks();
}

void TRichEdit::MarkLines(const std::vector<TLineLook>& looks, const QString& legend) {
  QTextBlock block = document()->begin();
  for (size_t i = 0; i < looks.size() && block.isValid(); ++i, block = block.next()) block.setUserState(int(looks[i]));
  Marked = true;
  setToolTip(legend);
  setViewportMargins(MarginWidth(*this), 0, 0, 0);
  Margin->show();
  PlaceMargin();
  viewport()->update();
}

TLineLook TRichEdit::LineLook(int i) const { return LookOf(document()->findBlockByNumber(i)); }

void TRichEdit::DropMarks() {
  if (!Marked) return;
  Marked = false;
  setToolTip(QString());
  setViewportMargins(0, 0, 0, 0);
  Margin->hide();
}

void TRichEdit::PlaceMargin() {
  QRect inside = contentsRect();
  Margin->setGeometry(inside.left(), inside.top(), MarginWidth(*this), viewport()->height());
}

void TRichEdit::resizeEvent(QResizeEvent* event) {
  TMemo::resizeEvent(event);
  PlaceMargin();
}

void TRichEdit::paintEvent(QPaintEvent* event) {
  if (Marked) {
    // The backgrounds go under the text, across the whole width of the line.
    QPainter painter(viewport());
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      QRectF line = blockBoundingGeometry(block).translated(contentOffset());
      if (line.top() > event->rect().bottom()) break;
      QColor background = StyleOf(LookOf(block)).Background;
      if (block.isVisible() && background.isValid())
        painter.fillRect(QRectF(0, line.top(), viewport()->width(), line.height()), background);
    }
  }
  TMemo::paintEvent(event);
}

void TRichEdit::PaintMargin(QPaintEvent* event) {
  QPainter painter(Margin);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  int lineHeight = fontMetrics().height();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    QRectF line = blockBoundingGeometry(block).translated(contentOffset());
    if (line.top() > event->rect().bottom()) break;
    const TLookStyle& style = StyleOf(LookOf(block));
    if (!block.isVisible() || style.Symbol.isEmpty()) continue;
    // Bold, so the symbol reads at the view's small size.
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(style.SymbolColour);
    painter.drawText(QRectF(0, line.top(), Margin->width() - 3, lineHeight), Qt::AlignRight | Qt::AlignVCenter, style.Symbol);
  }
}
