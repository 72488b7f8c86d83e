#pragma once

class QCoreApplication;

namespace tondril {

// Loads the toolkit's own translations (its context menus, standard buttons and boxes)
// for the user's locale, from the folder the toolkit was installed with. Tondril's own
// texts are not translated. Does nothing where no translation for the locale is installed.
void installToolkitTranslations(QCoreApplication& application);

} // namespace tondril
