// The password side of the main window: open, reload and save the password file.

#include "BusyState.h"
#include "Guard.h"
#include "LinkedFileQuestion.h"
#include "main.h"
#include "MainTexts.h"
#include "PasswordList.h"
#include "Questions.h"
#include "TOpenDialog.h"

#include <algorithm>

void Tmain_form::loadPasswordList(const QString& fileName)
{
    m_passwords->load(fileName);
    tellIfMayBeStale(fileName, m_passwords->record().mayBeStale(fileName));
}

void Tmain_form::clearPasswordList()
{
    m_passwordList->clear();
}

void Tmain_form::setCurrentPasswordFile(const QString& fileName)
{
    open_passwd->setFileName(fileName);
    // offnenClick() does not pass through here, so it preselects the method itself.
    preselectMethod();
}

void Tmain_form::updateCountLabel()
{
    Label1->setText(main_texts::countLabel(m_passwordList->count()));
    // Wider than designed where a count needs it, up to the clipboard box's right edge: no digit
    // is cut off.
    const int room = GroupBox5->geometry().right() + 1 - Label1->x();
    Label1->resize(std::clamp(Label1->sizeHint().width(), m_countLabelWidth,
                              std::max(room, m_countLabelWidth)),
                   Label1->height());
}

void Tmain_form::loadCurrentPasswordFile()
{
    const QString fileName = open_passwd->FileName();
    platform::askAboutLinkedFile(fileName);
    const auto load = [&] {
        const platform::BusyState busy(platform::BusyState::Work::Loading);
        loadPasswordList(fileName);
    };
    try {
        loadWithAdministratorRights(m_fileAccess, fileName, load);
    } catch (...) {
        // One text for every ordinary cause but a file of another kind; the list keeps what it
        // showed until the box is closed.
        platform::showFailure(loadFailureText(m_passwords->record(), fileName));
        clearPasswordList();
    }
}

void Tmain_form::UpdateData()
{
    loadCurrentPasswordFile();
    // Runs after a failed load too, since that exception is already handled; the label then counts
    // the emptied list.
    updateCountLabel();
}

void Tmain_form::speichernClick()
{
    const QString fileName = open_passwd->FileName();
    platform::askAboutLinkedFile(fileName);
    try {
        WindowQuestions questions(m_fileAccess, WindowQuestions::Command::SaveList);
        reportOutcome(m_passwords->save(fileName, questions).outcome, fileName,
                      m_passwords->record());
    } catch (...) {
        platform::showFailure(main_texts::saveFailed());
    }
}

void Tmain_form::offnenClick()
{
    if (open_passwd->Execute()) {
        loadCurrentPasswordFile();
        preselectMethod();
        // Beyond the design: the list takes the keyboard, as the line to work on is chosen there.
        if (ListBox1->isVisible())
            ListBox1->setFocus(Qt::OtherFocusReason);
    }
    updateCountLabel();
}

void Tmain_form::refreshClick()
{
    UpdateData();
}
