#pragma once

#include <QIcon>
#include <QString>

class QTranslator;

namespace desktop {

// Where Debian's qt6-translations-l10n puts Qt's own catalogues.
QString qtTranslationsDirectory();

// Loads Qt's German texts (standard dialogs, edit-field context menus) into translator. False when
// the catalogue is missing or unreadable: the program then runs with Qt's English texts.
bool loadQtGerman(QTranslator& translator, const QString& directory = qtTranslationsDirectory());

// The program's icon in every size the resources hold.
QIcon applicationIcon();

// Names the running program as the task bar, a Wayland compositor (through the desktop entry) and
// Qt see it: name, version and icon. Needs the application object.
void setApplicationIdentity();

} // namespace desktop
