#pragma once

#include "FileStamp.h"
#include "ui_new_project.h"

#include <QString>
#include <QWidget>

#include <map>

namespace htaccess {
class PasswordSide;
}

// The new-project dialog: a tool window over the main window that writes ".htaccess" and an empty
// ".htpasswd" into the working folder and hands the new password file to the password side.
class Tnew_project_form : public QWidget, private Ui::Tnew_project_form
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView AccessFileName{".htaccess"};
    static constexpr QLatin1StringView PasswordFileName{".htpasswd"};

    Tnew_project_form(htaccess::PasswordSide& passwordSide, QWidget* mainWindow);

    // The elements of new_project.ui; the generated class is a private base.
    using Ui::Tnew_project_form::Bevel1;
    using Ui::Tnew_project_form::Label1;
    using Ui::Tnew_project_form::Label2;
    using Ui::Tnew_project_form::Label3;
    using Ui::Tnew_project_form::name;
    using Ui::Tnew_project_form::pfad;
    using Ui::Tnew_project_form::SpeedButton1;
    using Ui::Tnew_project_form::SpeedButton2;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();

    void NotExistFileHtaccess();
    void NotExistFileHtpasswd();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QByteArray accessFile() const;
    // A file where the name was found free.
    void create(QLatin1StringView fileName, const QByteArray& bytes);
    // The file, when it exists and the user says yes to the question, replaced by the bytes.
    void overwriteAfterYes(QLatin1StringView fileName, const QByteArray& bytes);
    void handOver();
    // Whether the file the name means now is one this dialog wrote in this run, unchanged since:
    // only then does the overwrite question default to yes.
    bool madeHere(QLatin1StringView fileName) const;
    void remember(QLatin1StringView fileName);

    htaccess::PasswordSide& m_passwordSide;
    QWidget* m_mainWindow;
    QString m_defaultPath;                         // as designed: "Abbrechen" puts it back
    std::map<QString, platform::FileStamp> m_made; // by absolute name
};

extern Tnew_project_form* new_project_form;
