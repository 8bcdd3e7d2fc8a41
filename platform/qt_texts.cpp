#include "platform/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseQtTranslations() {
  const QLocale locale = QLocale::system();
  // Qt writes its texts in English: nothing to load there, nor for the C locale.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}
