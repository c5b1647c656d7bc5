#pragma once

#include <QString>

namespace htaccess {

// What the new-project dialog needs of the main window's password side, so that the dialog
// depends on an interface and not on the window.
class PasswordSide
{
public:
    // The line-list load into the password list; throws when the file cannot be loaded.
    virtual void loadPasswordList(const QString& fileName) = 0;
    virtual void clearPasswordList() = 0;
    virtual void setCurrentPasswordFile(const QString& fileName) = 0;
    virtual void updateCountLabel() = 0;

protected:
    ~PasswordSide() = default;
};

} // namespace htaccess
