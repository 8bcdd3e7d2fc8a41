#include "platform/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* UseQtTranslations(const QLocale& locale) {
  // Qt writes its texts in English: nothing to load there, nor for the C locale.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return nullptr;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(locale, "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}
