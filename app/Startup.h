#pragma once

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
