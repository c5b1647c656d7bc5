#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTranslator>

class QWindow;

namespace desktop {

// Where Debian's qt6-translations-l10n puts Qt's own catalogues.
QString qtTranslationsDirectory();

enum class Language { German, English };

// The program speaks English where the user's first language that it knows of is English, and
// German otherwise; `uiLanguages` in the user's order, as QLocale::uiLanguages() gives them.
Language programLanguage(const QStringList& uiLanguages);

// Loads the program's English texts, built into it, into translator. False when they are missing.
bool loadProgramEnglish(QTranslator& translator);

// Installs what the language asks for: the program's English texts with Qt's own English, or
// Qt's German texts beside the program's German. Both translators must outlive the program's
// windows.
void installTranslations(Language language, QTranslator& program, QTranslator& qt);

// Loads Qt's German texts (standard dialogs, edit-field context menus) into translator. False when
// the catalogue is missing or unreadable: the program then runs with Qt's English texts.
bool loadQtGerman(QTranslator& translator, const QString& directory = qtTranslationsDirectory());

// The program's icon in every size the resources hold.
QIcon applicationIcon();

// Names the running program as the task bar, a Wayland compositor (through the desktop entry) and
// Qt see it: name and version. Needs the application object.
void setApplicationIdentity();

// Gives every window the program's icon, those shown already included. Needs the application
// object.
void setApplicationIcon();

// The icon once the shown window is on the screen: finding the icon's files is then no part of
// the wait for the window.
void setApplicationIconOnceExposed(QWindow& window);

// What the program sets up once its application object exists and before its windows: its
// identity, its texts in the user's language (Qt's own dialogs following) and the font the layout
// was drawn in. Lives as long as the windows, whose texts it holds.
class ProgramSetup
{
public:
    // In the user's language (programLanguage() of the system's).
    ProgramSetup();
    explicit ProgramSetup(Language language);

private:
    QTranslator m_programTexts;
    QTranslator m_qtTexts;
};

} // namespace desktop
