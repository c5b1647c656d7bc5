// The password side of the main window: open, reload and save the password file, and the one
// way every command writes it.

#include "AnsiCodec.h"
#include "BusyState.h"
#include "Dialogs.h"
#include "main.h"
#include "MainTexts.h"
#include "PasswordList.h"
#include "TOpenDialog.h"
#include "UserName.h"

namespace {

using Change = passwords::PasswordFile::Change;

QString userName(QByteArrayView line)
{
    return platform::ansi::toUnicode(passwords::entryName(line));
}

} // namespace

bool Tmain_form::droppedBytesAgreed(const QString& fileName)
{
    return !m_passwordFile.cutAtNul(fileName) ||
           platform::askConfirmation(main_texts::droppedAfterNul(fileName),
                                     platform::ModalResult::No) == platform::ModalResult::Yes;
}

void Tmain_form::loadPasswordList(const QString& fileName)
{
    m_passwordFile.load(fileName, *m_passwordList);
}

void Tmain_form::clearPasswordList()
{
    m_passwordList->clear();
}

void Tmain_form::setCurrentPasswordFile(const QString& fileName)
{
    open_passwd->setFileName(fileName);
}

void Tmain_form::updateCountLabel()
{
    Label1->setText(main_texts::countLabel(m_passwordList->count()));
}

void Tmain_form::loadCurrentPasswordFile()
{
    const QString fileName = open_passwd->FileName();
    try {
        const platform::BusyState busy(platform::BusyState::Work::Loading);
        loadPasswordList(fileName);
    } catch (...) {
        // One text for every cause; the list keeps what it showed until the box is closed.
        platform::showMessage(main_texts::notFound(fileName));
        clearPasswordList();
    }
}

std::optional<int> Tmain_form::writePasswordEdit(passwords::PasswordEdit edit, int hint)
{
    const QString fileName = open_passwd->FileName();
    passwords::PasswordFile::Status status = m_passwordFile.status(fileName);
    if (status.change != Change::None && status.change != Change::NotLoaded) {
        const bool removed = status.change == Change::Removed;
        QString question;
        if (removed)
            question = main_texts::recreateWithListAndChange();
        else if (edit.removedLine)
            question = main_texts::deleteFromFileAsItIs(userName(*edit.removedLine));
        else
            question = main_texts::addToFileAsItIs(userName(edit.addedLine.value_or(QByteArray())));
        if (platform::askConfirmation(main_texts::changedSinceLoad(fileName, status) +
                                      QLatin1Char('\n') + question) != platform::ModalResult::Yes)
            return std::nullopt;
        if (!removed) {
            // The file as it is now, with the other side's work, takes the list's place.
            m_passwordFile.load(fileName, *m_passwordList);
            status = m_passwordFile.status(fileName);
            hint = -1;
        }
    }
    // The servers use the first line of a name: a second one would change nothing, so a name the
    // file holds (in the list as shown or, after a reload, as the other program left it) means a
    // new password for that user.
    if (edit.addedLine && !edit.replacedUser) {
        const QByteArrayView user = passwords::entryName(*edit.addedLine);
        if (passwords::holdsUser(*m_passwordList, user)) {
            if (platform::askConfirmation(main_texts::replacePassword(userName(user))) !=
                platform::ModalResult::Yes)
                return std::nullopt;
            edit.replacedUser = user.toByteArray();
        }
    }
    if (!droppedBytesAgreed(fileName))
        return std::nullopt;
    const int removedAt = edit.applyTo(*m_passwordList, hint);
    // Already gone from the file as it is now: there is nothing to write.
    if (removedAt < 0 && edit.removedLine && !edit.addedLine)
        return removedAt;
    const platform::BusyState busy(platform::BusyState::Work::Saving);
    m_passwordFile.save(fileName, *m_passwordList, status);
    return removedAt;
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
        const passwords::PasswordFile::Status status = m_passwordFile.status(fileName);
        if (status.change != Change::None && status.change != Change::NotLoaded) {
            const QString question = status.change == Change::Removed
                                         ? main_texts::recreateWithList()
                                         : main_texts::overwriteWithList();
            if (platform::askConfirmation(main_texts::changedSinceLoad(fileName, status) +
                                              QLatin1Char('\n') + question,
                                          platform::ModalResult::No) != platform::ModalResult::Yes)
                return;
        }
        if (!droppedBytesAgreed(fileName))
            return;
        const platform::BusyState busy(platform::BusyState::Work::Saving);
        m_passwordFile.save(fileName, *m_passwordList, status);
    } catch (...) {
        platform::showMessage(main_texts::saveFailed());
    }
}

void Tmain_form::offnenClick()
{
    if (open_passwd->Execute())
        loadCurrentPasswordFile();
    updateCountLabel();
}

void Tmain_form::refreshClick()
{
    UpdateData();
}
