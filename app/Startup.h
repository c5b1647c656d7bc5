#pragma once

#include <memory>

class Tmain_form;

// Creates the program's windows as the entry point does: the main window, whose layout and
// FormCreate run first, then the new-project dialog, hidden. Sets main_form and new_project_form.
std::unique_ptr<Tmain_form> createWindows();
