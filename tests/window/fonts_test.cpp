// Every control's text shows whole in the font that stands in for the form's
// on this machine, within the place and size the form gave the control: the
// room a text gets is what the style leaves inside the control (the radio
// indicator, the button's frame), measured with the control's own font.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "../support/workdir.h"
#include "Unit1/Form1_qt.h"

namespace {

struct Fit {
  QString control, text;
  int needed = 0, room = 0;
};

// The text as drawn: an "&" marks the accelerator and takes no room.
int Advance(const QWidget& control, const QString& text) {
  return control.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

Fit ButtonFit(QAbstractButton& button, QStyle::SubElement contents) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.iconSize = QSize();
  QRect room = button.style()->subElementRect(contents, &option, &button);
  // A radio button's text begins after its indicator; what it may use ends at the control's right edge.
  if (contents == QStyle::SE_RadioButtonContents) room.setRight(button.rect().right());
  return {button.metaObject()->className(), button.text(), Advance(button, button.text()), room.width()};
}

TEST(Fonts, EveryControlsTextShowsWholeInItsPlace) {
  ScopedWorkDir dir;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::processEvents();

  std::vector<Fit> fits;
  for (TButton* button : {form.Button1, form.Button3, form.Button4})
    fits.push_back(ButtonFit(*button, QStyle::SE_PushButtonContents));
  for (QAbstractButton* item : form.RadioGroup1->Buttons.buttons()) {
    // The items must lie within the group's frame, or the group would clip them.
    EXPECT_TRUE(form.RadioGroup1->rect().contains(item->geometry())) << item->text().toStdString();
    fits.push_back(ButtonFit(*item, QStyle::SE_RadioButtonContents));
  }
  QStyleOptionGroupBox group;
  group.initFrom(form.RadioGroup1);
  group.text = form.RadioGroup1->title();
  group.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  QRect title = form.style()->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel, form.RadioGroup1);
  fits.push_back({"group title", group.text, Advance(*form.RadioGroup1, group.text),
                  title.intersected(form.RadioGroup1->rect()).width()});
  // Labels are placed at the form's sizes; they must not need to grow for their text.
  struct Label {
    TLabel* label;
    int formWidth;
  } labels[] = {{form.Label1, 102}, {form.Label2, 71}, {form.Label3, 84},
                {form.Label5, 114}, {form.Label4, 85}, {form.Label6, 76}};
  for (const Label& l : labels) {
    EXPECT_EQ(l.formWidth, l.label->width()) << l.label->text().toStdString();
    EXPECT_GE(l.label->height(), l.label->fontMetrics().height() - 2) << l.label->text().toStdString();
    fits.push_back({"label", l.label->text(), Advance(*l.label, l.label->text()), l.label->contentsRect().width()});
  }

  for (const Fit& f : fits) {
    EXPECT_LE(f.needed, f.room) << f.control.toStdString() << " \"" << f.text.toStdString() << "\" needs " << f.needed
                                << " px, has " << f.room << " in "
                                << QFontInfo(form.font()).family().toStdString();
  }
}

}  // namespace
