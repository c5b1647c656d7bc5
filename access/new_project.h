#pragma once

#include "ui_new_project.h"

#include <QWidget>

namespace htaccess {
class PasswordSide;
}

// The new-project dialog: a tool window over the main window that writes ".htaccess" and an empty
// ".htpasswd" into the current directory and hands the new password file to the password side.
class Tnew_project_form : public QWidget, public Ui::Tnew_project_form
{
    Q_OBJECT

public:
    Tnew_project_form(htaccess::PasswordSide& passwordSide, QWidget* mainWindow);

private:
    htaccess::PasswordSide& m_passwordSide;
};

extern Tnew_project_form* new_project_form;
