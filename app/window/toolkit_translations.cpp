#include "app/window/toolkit_translations.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace tondril {

void installToolkitTranslations(QCoreApplication& application) {
    auto translator = std::make_unique<QTranslator>();
    // The locale's languages in order (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG), each
    // tried with and without its country.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    translator.release()->setParent(&application); // lives as long as the application
}

} // namespace tondril
