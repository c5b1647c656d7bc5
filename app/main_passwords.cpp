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

#include <QFile>
#include <QFileInfo>

namespace {

using Change = passwords::PasswordFile::Change;

const QString SaveFailed = QStringLiteral("Eingabe konnte nicht gespeichert werden!");

// Loads read about 30 MB a second: past this size one takes more than a second.
constexpr qint64 LongLoadBytes = qint64(32) * 1024 * 1024;

QString userName(QByteArrayView line)
{
    return platform::ansi::toUnicode(passwords::entryName(line));
}

// What happened to the file since the list was loaded from it, for the question before a write.
QString outsideChange(const QString& fileName, const passwords::PasswordFile::Status& status)
{
    switch (status.change) {
    case Change::Edited:
        return QStringLiteral(
                   "Die Datei %1 wurde seit dem Laden von einem anderen Programm geändert.")
            .arg(fileName);
    case Change::Replaced:
        if (status.now.isSymlink)
            return QStringLiteral("Unter dem Namen %1 steht seit dem Laden eine andere Datei: ein "
                                  "Verweis auf %2.")
                .arg(fileName, QFile::decodeName(status.now.linkTarget));
        return QStringLiteral("Unter dem Namen %1 steht seit dem Laden eine andere Datei.")
            .arg(fileName);
    case Change::Removed:
        return QStringLiteral("Die Datei %1 wurde seit dem Laden gelöscht.").arg(fileName);
    case Change::Appeared:
    case Change::Unknown:
        return QStringLiteral("Die Datei %1 wurde nicht in die Liste geladen.").arg(fileName);
    case Change::None:
    case Change::NotLoaded:
        break;
    }
    return {};
}

} // namespace

bool Tmain_form::droppedBytesAgreed(const QString& fileName)
{
    if (!m_passwordFile.cutAtNul(fileName))
        return true;
    return platform::askConfirmation(
               QStringLiteral("Die Datei %1 enthält ein NUL-Byte. Was dahinter steht, wurde nicht "
                              "angezeigt und fehlt nach dem Speichern. Trotzdem speichern?")
                   .arg(fileName),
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

std::optional<int> Tmain_form::writePasswordEdit(const passwords::PasswordEdit& edit, int hint)
{
    const QString fileName = open_passwd->FileName();
    passwords::PasswordFile::Status status = m_passwordFile.status(fileName);
    if (status.change != Change::None && status.change != Change::NotLoaded) {
        const bool removed = status.change == Change::Removed;
        QString question;
        if (removed)
            question = QStringLiteral("Soll sie mit der angezeigten Liste und dieser Änderung neu "
                                      "angelegt werden?");
        else if (edit.replacedUser)
            question = QStringLiteral("Soll das Passwort von %1 in der Datei, wie sie jetzt ist, "
                                      "ersetzt werden?")
                           .arg(userName(*edit.replacedUser));
        else if (edit.removedLine)
            question = QStringLiteral("Soll der Eintrag %1 aus der Datei, wie sie jetzt ist, "
                                      "gelöscht werden?")
                           .arg(userName(*edit.removedLine));
        else
            question = QStringLiteral("Soll der neue Eintrag %1 in die Datei, wie sie jetzt ist, "
                                      "übernommen werden?")
                           .arg(userName(edit.addedLine.value_or(QByteArray())));
        if (platform::askConfirmation(outsideChange(fileName, status) + QLatin1Char(' ') +
                                      question) != platform::ModalResult::Yes)
            return std::nullopt;
        if (!removed) {
            // The file as it is now, with the other side's work, takes the list's place.
            m_passwordFile.load(fileName, *m_passwordList);
            status = m_passwordFile.status(fileName);
            hint = -1;
        }
    }
    if (!droppedBytesAgreed(fileName))
        return std::nullopt;
    const int removedAt = edit.applyTo(*m_passwordList, hint);
    platform::BusyState busy;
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
            const QString question =
                status.change == Change::Removed
                    ? QStringLiteral("Soll sie mit der angezeigten Liste neu angelegt werden?")
                    : QStringLiteral("Soll sie mit der angezeigten Liste überschrieben werden? Was "
                                     "dort seit dem Laden steht, geht dabei verloren.");
            if (platform::askConfirmation(outsideChange(fileName, status) + QLatin1Char(' ') +
                                              question,
                                          platform::ModalResult::No) != platform::ModalResult::Yes)
                return;
        }
        if (!droppedBytesAgreed(fileName))
            return;
        platform::BusyState busy;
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
