#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/app_title.h"

namespace {

struct TButtonSpec {
  const char* caption;  // as Qt writes it for its own buttons; also the button's object name
  TModalResult result;
};

class TMessageDialog : public QDialog {
 public:
  TMessageDialog(const QString& text, bool errorIcon, const std::vector<TButtonSpec>& buttons,
                 TModalResult escapeResult)
      : escapeResult_(escapeResult) {
    setObjectName("MessageDialog");
    setWindowTitle(ApplicationTitle());
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(16);
    if (errorIcon) {
      auto* icon = new QLabel(this);
      icon->setObjectName("Icon");
      icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
      grid->addWidget(icon, 0, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(this);
    label->setObjectName("Text");
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    grid->addWidget(label, 0, 1);
    auto* box = new QDialogButtonBox(this);
    box->setCenterButtons(true);
    for (const auto& spec : buttons) {
      // Qt's own caption for the standard button, in the user's language where Qt has one.
      auto* button = box->addButton(QCoreApplication::translate("QPlatformTheme", spec.caption),
                                    QDialogButtonBox::ActionRole);
      button->setObjectName(spec.caption);
      button->setAutoDefault(true);
      if (&spec == &buttons.front()) button->setDefault(true);
      const TModalResult result = spec.result;
      connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    grid->addWidget(box, 1, 0, 1, 2);
  }

  TModalResult Run() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->geometry().center() - rect().center());
    }
    return static_cast<TModalResult>(exec());
  }

 protected:
  // Esc comes here.
  void reject() override { done(escapeResult_); }
  // The title bar's close button answers nothing.
  void closeEvent(QCloseEvent* event) override {
    done(mrNone);
    event->accept();
  }

 private:
  TModalResult escapeResult_;
};

}  // namespace

void ShowMessage(const QString& text) {
  TMessageDialog(text, false, {{"OK", mrOk}}, mrOk).Run();
}

TModalResult AskYesNo(const QString& text) {
  return TMessageDialog(text, false, {{"&Yes", mrYes}, {"&No", mrNo}}, mrNo).Run();
}

void ShowErrorBox(const QString& text) {
  TMessageDialog(text, true, {{"OK", mrOk}}, mrOk).Run();
}
