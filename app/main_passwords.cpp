// The password side of the main window: open, reload and save the password file.

#include "BusyState.h"
#include "Dialogs.h"
#include "main.h"
#include "MainTexts.h"
#include "PasswordList.h"
#include "Questions.h"
#include "TOpenDialog.h"

#include <QFileInfo>

namespace {

// Loads read about 30 MB a second: past this size one takes more than a second.
constexpr qint64 LongLoadBytes = qint64(32) * 1024 * 1024;

} // namespace

void Tmain_form::loadPasswordList(const QString& fileName)
{
    m_passwords->load(fileName);
}

void Tmain_form::clearPasswordList()
{
    m_passwordList->clear();
}

void Tmain_form::setCurrentPasswordFile(const QString& fileName)
{
    open_passwd->setFileName(fileName);
    preselectMethod();
}

void Tmain_form::updateCountLabel()
{
    Label1->setText(main_texts::countLabel(m_passwordList->count()));
}

void Tmain_form::loadCurrentPasswordFile()
{
    const QString fileName = open_passwd->FileName();
    try {
        platform::BusyState busy;
        if (QFileInfo(fileName).size() >= LongLoadBytes)
            busy.showBusyIndicator();
        loadPasswordList(fileName);
    } catch (...) {
        // One text for every cause; the list keeps what it showed until the box is closed.
        platform::showMessage(main_texts::notFound(fileName));
        clearPasswordList();
    }
}

void Tmain_form::UpdateData()
{
    loadCurrentPasswordFile();
    updateCountLabel();
}

void Tmain_form::speichernClick()
{
    const QString fileName = open_passwd->FileName();
    try {
        WindowQuestions questions(WindowQuestions::Command::SaveList);
        reportOutcome(m_passwords->save(fileName, questions).outcome, fileName,
                      m_passwords->record());
    } catch (...) {
        platform::showMessage(main_texts::saveFailed());
    }
}

void Tmain_form::offnenClick()
{
    if (open_passwd->Execute()) {
        loadCurrentPasswordFile();
        preselectMethod();
    }
    updateCountLabel();
}

void Tmain_form::refreshClick()
{
    UpdateData();
}
