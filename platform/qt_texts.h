// Qt's own texts (the captions of its standard buttons, the text fields' edit menu) in the
// language of the system's locale, from the translations Qt ships (Debian's
// qt6-translations-l10n). Where Qt has none for that language they stay as Qt writes them; the
// program's own texts are the same under every locale.
#pragma once

#include <QLocale>

class QTranslator;

// Once the application object exists, before any window is made. Returns the translator put
// in place, owned by the application, or nullptr where Qt's texts stay as they are.
QTranslator* UseQtTranslations(const QLocale& locale = QLocale::system());
