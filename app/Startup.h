#pragma once

#include <QtGlobal>

#include <memory>

class Tmain_form;

// Creates the program's windows as the entry point does: the main window, whose layout and
// FormCreate run first, then the new-project dialog, hidden. Sets main_form and new_project_form.
std::unique_ptr<Tmain_form> createWindows();

// Where the session offers no bus (as under sudo), Qt's D-Bus library would start one of its own:
// dbus-launch and a dbus-daemon that outlive the program and write below the home folder. Before
// the application object, this names the session bus address as disabled then. A bus the session
// keeps in its runtime folder, which the library finds without an address, is left to be found.
void disableSessionBusLaunch();

// The folder the program was started in stays the one relative names and the dialogs start
// from, kept by path; the process itself moves to "/", so that no folder it was started in
// (a mounted one in particular) stays busy and cannot be unmounted while it runs.
void leaveStartFolder();

// Qt switches a locale whose character type is not UTF-8 (LANG unset or "C", as on a minimal
// system or in a container) to a UTF-8 one and says so on stderr at every start. What the program
// does is the same in either locale, so that notice is Qt's noise, not the program's word: while
// an object of this lives (around the application object's construction), it is not passed on.
// Everything else Qt says is, its word that it could not switch included.
class QtLocaleSwitchUnsaid
{
public:
    QtLocaleSwitchUnsaid();
    ~QtLocaleSwitchUnsaid();
    Q_DISABLE_COPY_MOVE(QtLocaleSwitchUnsaid)
};
