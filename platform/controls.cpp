#include "platform/controls.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <limits>

void DeferContextMenu(QWidget* widget) {
  widget->setContextMenuPolicy(Qt::NoContextMenu);
}

namespace {

template <typename Control>
Control* Place(Control* control, const char* name, QRect place) {
  control->setObjectName(name);
  control->setGeometry(place);
  DeferContextMenu(control);
  return control;
}

// Whether a control the widget lies in opens a menu of the program's.
bool UnderProgramMenu(const QWidget* widget) {
  for (const QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
    const Qt::ContextMenuPolicy policy = outer->contextMenuPolicy();
    if (policy == Qt::CustomContextMenu || policy == Qt::ActionsContextMenu) return true;
    if (outer->isWindow()) break;
  }
  return false;
}

// A text field keeps Qt's edit menu, unless a menu of the program's opens over it.
template <typename Field>
Field* PlaceField(Field* field, const char* name, QRect place) {
  Place(field, name, place);
  if (!UnderProgramMenu(field)) field->setContextMenuPolicy(Qt::DefaultContextMenu);
  return field;
}

}  // namespace

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* button = Place(new QPushButton(caption, parent), name, place);
  button->setAutoDefault(true);
  return button;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint place) {
  auto* label = Place(new QLabel(caption, parent), name, QRect(place, QSize()));
  label->setTextFormat(Qt::PlainText);
  label->resize(label->sizeHint().width(), 13);
  return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, QRect place) {
  auto* edit = PlaceField(new QLineEdit(parent), name, place);
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, QRect place) {
  auto* memo = PlaceField(new QPlainTextEdit(parent), name, place);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  DeferContextMenu(memo->viewport());
  return memo;
}

QMenuBar* NewMenuBar(QWidget* window, const char* name) {
  // Asked before the bar exists: a bar that is made native first registers with the global
  // menu at once, and would flash there before it could be taken back.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  auto* bar = new QMenuBar(window);
  bar->setObjectName(name);
  return bar;
}

QFrame* NewPanel(QWidget* parent, const char* name, QRect place) {
  auto* panel = Place(new QFrame(parent), name, place);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption, QRect place) {
  return Place(new QGroupBox(caption, parent), name, place);
}

QStringList DisplayedLines(QPlainTextEdit* memo) {
  // A view that has never been shown has not laid out its viewport, so its text has no width
  // to wrap at yet: let it do that now. The view lays out its viewport on its own resize, and
  // its text on the viewport's.
  for (QWidget* widget : {static_cast<QWidget*>(memo), memo->viewport()}) {
    if (!widget->testAttribute(Qt::WA_PendingResizeEvent)) continue;
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent resize(widget->size(), QSize());
    QCoreApplication::sendEvent(widget, &resize);
  }
  QTextDocument* document = memo->document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
  QStringList lines;
  if (document->isEmpty()) return lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // A final line break ends the last line and starts none.
    if (!block.next().isValid() && block.text().isEmpty()) break;
    layout->ensureBlockLayout(block);
    const QTextLayout* layoutOfBlock = block.layout();
    if (layoutOfBlock->lineCount() == 0) lines << QString();
    // The block's text is a fresh copy on every call: taken once, a long paragraph costs its
    // length, not its length times its line count.
    const QString text = block.text();
    for (int i = 0; i < layoutOfBlock->lineCount(); ++i) {
      const QTextLine line = layoutOfBlock->lineAt(i);
      lines << text.mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}
