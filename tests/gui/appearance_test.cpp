// How the windows look under other palettes, fonts and scale factors: every text keeps its
// contrast to its background under a light and a dark palette, no caption is cut off, the About
// text can be read to its end, and the text area's frame stays whole. CTest runs this program
// again at the scale factors and desktop font sizes users set (SORVANE_TEST_FONT_POINTS gives
// the application font's size, as a desktop's platform theme does).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <cmath>
#include <utility>

#include "contrast.h"
#include "fonts.h"
#include "qttext.h"
#include "windowfixture.h"

using namespace sorvane;
using sorvane::testing::Controls;
using sorvane::testing::EditingHint;
using sorvane::testing::Greeting;
using sorvane::testing::OpenWindow;
using sorvane::testing::WindowUnderTest;

namespace {

// What a dark desktop theme hands the program.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(230, 230, 230);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::AlternateBase, window);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::Button, window);
    dark.setColor(group, QPalette::ButtonText, text);
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  for (const QPalette::ColorRole role :
       {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
    dark.setColor(QPalette::Disabled, role, dark.color(QPalette::Active, role));
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
  }
  return dark;
}

// The colour a control draws its text in and the colour behind it.
std::pair<QColor, QColor> TextAndBackground(const QWidget* control) {
  const QPalette::ColorGroup group = control->isEnabled() ? QPalette::Active : QPalette::Disabled;
  const QPalette& palette = control->palette();
  auto pair = [&](QPalette::ColorRole text, QPalette::ColorRole background) {
    return std::make_pair(palette.color(group, text), palette.color(group, background));
  };
  if (qobject_cast<const QLineEdit*>(control) ||
      qobject_cast<const QAbstractScrollArea*>(control)) {
    return pair(QPalette::Text, QPalette::Base);
  }
  if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QComboBox*>(control)) {
    return pair(QPalette::ButtonText, QPalette::Button);
  }
  return pair(QPalette::WindowText, QPalette::Window);  // labels and the check box
}

// The main window with its file dialog and About box open.
struct AllWindows {
  WindowUnderTest w;
  QWidget* Dialog = nullptr;
  QWidget* About = nullptr;

  bool Open() {
    w->StartUp({});
    if (!w.Show()) return false;
    w.Item("OpenFile")->trigger();
    w.Item("About")->trigger();
    Dialog = OpenWindow("GetFile");
    About = OpenWindow("About1");
    return Dialog != nullptr && About != nullptr;
  }
};

// Room to spare around a label, so that any ink its own size would cut off shows.
constexpr int Spare = 40;

// Whether the label shows `text` whole: laid out with room to spare, the text's ink covers no
// more than the label's own size (a wrapped label keeps its width, so that it wraps the same).
bool LabelHolds(QLabel* label, const QString& text) {
  const QString before = label->text();
  const QSize size = label->size();
  label->setText(text);
  label->resize(size.width() + (label->wordWrap() ? 0 : Spare), size.height() + Spare);
  const QImage image = label->grab().toImage();
  label->resize(size);
  label->setText(before);

  const QRgb background = label->palette().color(QPalette::Window).rgb();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  const double ratio = image.devicePixelRatio();
  const QRectF logical(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio);
  if (label->alignment() & Qt::AlignTop) return logical.bottom() <= size.height();
  return logical.width() <= size.width() && logical.height() <= size.height();
}

// Whether the line edit shows `text` whole: its width inside the frame and Qt's margins of two
// pixels, and the text's height inside the frame.
bool LineEditHolds(QLineEdit* box, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->rect();
  option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  const QMargins margins = box->textMargins();
  constexpr int QtMargin = 2;
  const QFontMetrics metrics(box->font());
  return metrics.horizontalAdvance(text) <=
             inside.width() - margins.left() - margins.right() - 2 * QtMargin &&
         metrics.height() <= inside.height() - margins.top() - margins.bottom();
}

// Device pixels of `image` along the edge of `rect` (logical pixels in the image's window) that
// are neither `outside` nor `inside`: the frame's own colour.
bool FrameDrawnAt(const QImage& image, QPoint from, QPoint step, const QColor& outside,
                  const QColor& inside) {
  const double ratio = image.devicePixelRatio();
  const int band = static_cast<int>(std::ceil(ratio)) + 1;
  for (int offset = -1; offset < band; ++offset) {
    const QPoint device(static_cast<int>(std::floor(from.x() * ratio)) + step.x() * offset,
                        static_cast<int>(std::floor(from.y() * ratio)) + step.y() * offset);
    const QColor pixel = image.pixelColor(device);
    if (pixel != outside && pixel != inside) return true;
  }
  return false;
}

}  // namespace

class AppearanceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InstallFontSubstitutes();
    light_ = QApplication::style()->standardPalette();
    bool given = false;
    const double points = qEnvironmentVariable("SORVANE_TEST_FONT_POINTS").toDouble(&given);
    if (given) {
      QFont desktop = QApplication::font();
      desktop.setPointSizeF(points);
      QApplication::setFont(desktop);
    }
  }
  void cleanup() { QApplication::setPalette(light_); }

  // Known values of the guidelines' ratio.
  void contrastRatio_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same colour") << QColor(120, 40, 200) << QColor(120, 40, 200) << 1.0;
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 3.998;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::red) << 3.998;
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.542;
    QTest::newRow("grey 119 on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.478;
  }

  void contrastRatio() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(first, second) - ratio) < 0.002,
             qPrintable(QString::number(ContrastRatio(first, second))));
  }

  void keepContrast_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("light grey") << QColor(239, 239, 239) << false;
    QTest::newRow("white") << QColor(Qt::white) << false;
    QTest::newRow("dark grey") << QColor(60, 63, 65) << false;
    QTest::newRow("black") << QColor(Qt::black) << true;
    QTest::newRow("middle grey") << QColor(128, 128, 128) << false;
    QTest::newRow("pink") << QColor(255, 170, 170) << false;
  }

  // Red stays red where it can (on black it has 5.3:1); elsewhere it moves towards white or
  // black just far enough for the 4.5:1 of small text.
  void keepContrast() {
    QFETCH(QColor, background);
    QFETCH(bool, unchanged);
    const QColor kept = KeepContrast(Qt::red, background, 4.5);
    QVERIFY2(ContrastRatio(kept, background) >= 4.5, qPrintable(kept.name()));
    QCOMPARE(kept == QColor(Qt::red), unchanged);
    if (!unchanged) QVERIFY(kept.red() >= kept.green() && kept.green() == kept.blue());
  }

  void textsStayReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("changedWhileRunning");
    QTest::newRow("light palette") << false << false;
    QTest::newRow("dark palette") << true << false;
    QTest::newRow("dark palette chosen while running") << true << true;
  }

  // At least 4.5:1 for every text, the red messages included, in all three windows.
  void textsStayReadable() {
    QFETCH(bool, dark);
    QFETCH(bool, changedWhileRunning);
    if (dark && !changedWhileRunning) QApplication::setPalette(DarkPalette());
    AllWindows windows;
    QVERIFY(windows.Open());
    if (changedWhileRunning) {
      QApplication::setPalette(DarkPalette());
      QCoreApplication::processEvents();  // the change reaches the windows as events
    }
    const QStringList red = {"Label1", "Label3"};
    for (QWidget* window :
         {static_cast<QWidget*>(windows.w.window.get()), windows.Dialog, windows.About}) {
      for (QWidget* control : Controls(window)) {
        const auto [text, background] = TextAndBackground(control);
        const bool isRed = window == windows.w.window.get() && red.contains(control->objectName());
        // Every text, the red ones included, keeps the 4.5:1 of small text.
        const double needed = 4.5;
        const QString where = window->objectName() + "." + control->objectName() + ": " +
                              text.name() + " on " + background.name();
        QVERIFY2(ContrastRatio(text, background) >= needed, qPrintable(where));
        if (isRed) QVERIFY2(text.red() > 2 * text.green(), qPrintable(where));
      }
    }
    // The fixed backgrounds keep their colours.
    QCOMPARE(windows.w.Text1()->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(windows.Dialog->palette().color(QPalette::Window), QColor(255, 255, 128));
  }

  // Every caption and message the strip shows fits the room its control has.
  void captionsFit() {
    AllWindows windows;
    QVERIFY(windows.Open());
    WindowUnderTest& w = windows.w;
    const QStringList messages = {
        Greeting, QStringLiteral("See help for tips about how to use 'Marked text only'"),
        EditingHint};
    for (const QString& message : messages)
      QVERIFY2(LabelHolds(w.Label1(), message), qPrintable(message));
    for (const char* status :
         {"TXT mode", "HTML mode", "Converting!", "Converted:", "Unconverted:"})
      QVERIFY2(LabelHolds(w.Label2(), QString::fromLatin1(status)), status);
    for (QWidget* window : {static_cast<QWidget*>(w.window.get()), windows.Dialog, windows.About}) {
      for (QWidget* control : Controls(window)) {
        const QString where = window->objectName() + "." + control->objectName();
        if (auto* label = qobject_cast<QLabel*>(control)) {
          QVERIFY2(LabelHolds(label, label->text()), qPrintable(where));
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
          QVERIFY2(check->sizeHint().width() <= check->width(), qPrintable(where));
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
          // The caption with the style's margins beside it and the frame above and below.
          const QFontMetrics metrics(button->font());
          const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
          const int frame =
              button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
          QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 * margin <= button->width(),
                   qPrintable(where));
          QVERIFY2(metrics.height() + 2 * frame <= button->height(), qPrintable(where));
        } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
          // The longest pattern the dialog proposes, or the box's own text.
          const QString shown =
              box->objectName() == QStringLiteral("Text1") && window == windows.Dialog
                  ? QStringLiteral("*.htm;*.html")
                  : box->text();
          QVERIFY2(LineEditHolds(box, shown), qPrintable(where + ": " + shown));
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
          const int frame =
              combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
          QVERIFY2(QFontMetrics(combo->font()).height() + 2 * frame <= combo->height(),
                   qPrintable(where));
        }
      }
    }
  }

  // The About text can be read to its last line: with the keys, and with the scroll bar (as
  // the wheel moves it).
  void aboutTextCanBeReadToItsEnd() {
    AllWindows windows;
    QVERIFY(windows.Open());
    auto* text = windows.About->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    QTextCursor last(text->document()->lastBlock());
    last.movePosition(QTextCursor::EndOfBlock);
    const auto lastLineShown = [&] {
      return text->viewport()->rect().contains(text->cursorRect(last));
    };
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(lastLineShown());
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QVERIFY(lastLineShown());
  }

  void framesAreWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("windowSize");  // empty: as it opens
    QTest::newRow("text area") << "ShowFile"
                               << "Text1" << QSize();
    QTest::newRow("text area, window resized") << "ShowFile"
                                               << "Text1" << QSize(611, 437);
    QTest::newRow("directory list") << "GetFile"
                                    << "Dir1" << QSize();
    QTest::newRow("file list") << "GetFile"
                               << "File1" << QSize();
  }

  // The frames of the text area and the lists are drawn along their left, top and bottom edges
  // (a scroll bar may stand at the right) at whatever scale factor the program runs.
  void framesAreWhole() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QSize, windowSize);
    AllWindows windows;
    QVERIFY(windows.Open());
    if (!windowSize.isEmpty()) windows.w->resize(windowSize);
    QWidget* shown = window == "GetFile" ? windows.Dialog : windows.w.window.get();
    auto* area = shown->findChild<QWidget*>(control);
    QVERIFY(area != nullptr);
    const QImage image = shown->grab().toImage();
    const QRect rect(area->mapTo(shown, QPoint(0, 0)), area->size());
    const QColor outside = area->palette().color(QPalette::Window);
    const QColor inside = area->palette().color(QPalette::Base);
    const QPoint middle = rect.center();
    QVERIFY2(FrameDrawnAt(image, QPoint(middle.x(), rect.top()), QPoint(0, 1), outside, inside),
             "top");
    QVERIFY2(FrameDrawnAt(image, QPoint(rect.left(), middle.y()), QPoint(1, 0), outside, inside),
             "left");
    QVERIFY2(
        FrameDrawnAt(image, QPoint(middle.x(), rect.bottom() + 1), QPoint(0, -1), outside, inside),
        "bottom");
  }

 private:
  QPalette light_;
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
