#include "new_project.h"

#include "PasswordSide.h"

Tnew_project_form* new_project_form = nullptr;

Tnew_project_form::Tnew_project_form(htaccess::PasswordSide& passwordSide, QWidget* mainWindow)
    : QWidget(mainWindow), m_passwordSide(passwordSide)
{
    setupUi(this);
    // A tool window with a caption and nothing else in it: its two buttons close it. As a window
    // owned by the main window it never keeps the program running once the main window closes.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Bevel1->size());
}
