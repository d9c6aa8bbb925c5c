// Accessible interfaces of our own for the few places where Qt's own tell a screen reader too
// little: a factory hands them out for the widgets and menu items marked here.
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>

namespace sorvane {
namespace {

// The dynamic properties that mark a widget for the factory.
constexpr const char* RoleProperty = "sorvaneAccessibleRole";
constexpr const char* DecorativeProperty = "sorvaneDecorative";
constexpr const char* DocumentProperty = "sorvaneDocument";

// The number of access letters a caption marks ("&&" is an ampersand, not a mark).
int AccessLetters(const QString& caption) {
  int marks = 0;
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') ++marks;
    ++i;
  }
  return marks;
}

// A line that divides the window and says nothing: left out of what is read.
class DecorationAccessible : public QAccessibleWidget {
 public:
  explicit DecorationAccessible(QWidget* decoration)
      : QAccessibleWidget(decoration, QAccessible::Separator) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
  }
};

// A read-only page of text, read as a document: its text, the reading position and the
// selection come from the browser.
class DocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DocumentAccessible(QTextBrowser* page)
      : QAccessibleWidget(page, QAccessible::Document) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
    const QTextCursor cursor = Page()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection()) return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
  }
  int selectionCount() const override { return Page()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex != 0) return;
    QTextCursor cursor = Page()->textCursor();
    cursor.clearSelection();
    Page()->setTextCursor(cursor);
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    Page()->setTextCursor(CursorAt(startOffset, endOffset));
  }
  int cursorPosition() const override { return Page()->textCursor().position(); }
  void setCursorPosition(int position) override { Page()->setTextCursor(CursorAt(position)); }
  QString text(int startOffset, int endOffset) const override {
    return CursorAt(startOffset, endOffset)
        .selectedText()
        .replace(QChar::ParagraphSeparator, u'\n');
  }
  int characterCount() const override {
    // The document counts the separator after its last paragraph too.
    return std::max(0, Page()->document()->characterCount() - 1);
  }
  QRect characterRect(int offset) const override {
    const QTextCursor cursor = CursorAt(offset);
    QRect rect = Page()->cursorRect(cursor);
    rect.setWidth(QFontMetrics(Page()->font())
                      .horizontalAdvance(Page()->document()->characterAt(cursor.position())));
    return rect.translated(Page()->viewport()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Page()->cursorForPosition(Page()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    const QTextCursor before = Page()->textCursor();
    Page()->setTextCursor(CursorAt(endIndex));
    Page()->ensureCursorVisible();
    Page()->setTextCursor(CursorAt(startIndex));
    Page()->ensureCursorVisible();
    Page()->setTextCursor(before);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = std::clamp(offset, 0, characterCount());
    *endOffset = *startOffset;
    return QString();
  }
  using QAccessibleWidget::text;

 private:
  QTextBrowser* Page() const { return static_cast<QTextBrowser*>(widget()); }

  // A cursor at `position`, or selecting from `anchor` to `position`, kept inside the text.
  QTextCursor CursorAt(int anchor, int position = -1) const {
    QTextCursor cursor(Page()->document());
    cursor.setPosition(std::clamp(anchor, 0, characterCount()));
    if (position >= 0) {
      cursor.setPosition(std::clamp(position, 0, characterCount()), QTextCursor::KeepAnchor);
    }
    return cursor;
  }
};

// A menu item whose caption marks more than one access letter: read without any of the marks.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* item) : menu_(menu), item_(item) {}

  bool isValid() const override { return menu_ != nullptr && item_ != nullptr; }
  QObject* object() const override { return item_; }
  QWindow* window() const override { return menu_ != nullptr ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_);
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (item_ == nullptr) return QString();
    if (kind == QAccessible::Name) return CaptionWithoutAccessLetters(item_->text());
    if (kind == QAccessible::Accelerator)
      return item_->shortcut().toString(QKeySequence::NativeText);
    return QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

  QRect rect() const override {
    if (!isValid()) return QRect();
    const QRect place = menu_->actionGeometry(item_);
    return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.focusable = true;
    state.checkable = item_->isCheckable();
    state.checked = item_->isChecked();
    state.disabled = !item_->isEnabled();
    state.invisible = !item_->isVisible();
    state.focused = menu_->activeAction() == item_;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid() && item_->isEnabled()) item_->trigger();
  }
  QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> item_;
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (auto* item = qobject_cast<QAction*>(object)) {
    if (AccessLetters(item->text()) < 2) return nullptr;
    for (QObject* owner : item->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) return new MenuItemAccessible(menu, item);
    }
    return nullptr;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (widget->property(DecorativeProperty).toBool()) return new DecorationAccessible(widget);
  if (auto* page = qobject_cast<QTextBrowser*>(widget);
      page != nullptr && page->property(DocumentProperty).toBool()) {
    return new DocumentAccessible(page);
  }
  const QVariant role = widget->property(RoleProperty);
  if (role.isValid()) return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
  return nullptr;
}

// The factory goes in once, before the first widget it serves is asked for.
void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace

void SetAccessibleRole(QWidget* window, QAccessible::Role role) {
  InstallFactory();
  window->setProperty(RoleProperty, static_cast<int>(role));
}

void MarkDecorative(QWidget* decoration) {
  InstallFactory();
  decoration->setProperty(DecorativeProperty, true);
}

void MarkDocument(QTextBrowser* page) {
  InstallFactory();
  page->setProperty(DocumentProperty, true);
}

void ReadMenuCaptionsWithoutMarks() {
  InstallFactory();
}

QString CaptionWithoutAccessLetters(const QString& caption) {
  QString read;
  read.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    read.append(caption[i]);
  }
  return read;
}

}  // namespace sorvane
