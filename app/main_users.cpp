// The user commands of the password side: add a user, or change a user's password, through the
// add-user panel; delete, copy and check the selected line; and the clipboard label.

#include "AnsiCodec.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "main.h"
#include "PasswordCheck.h"
#include "PasswordList.h"
#include "Salt.h"
#include "TDESCrypt.h"
#include "TOpenDialog.h"
#include "UserEdit.h"
#include "UserName.h"

int Tmain_form::selectedLine() const
{
    const QModelIndexList rows = ListBox1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void Tmain_form::selectLine(int index)
{
    QItemSelectionModel* selection = ListBox1->selectionModel();
    if (index >= 0 && index < m_passwordList->count())
        selection->setCurrentIndex(m_passwordList->index(index),
                                   QItemSelectionModel::ClearAndSelect);
    else
        selection->clear();
}

void Tmain_form::neuClick()
{
    if (open_passwd->FileName().isEmpty()) {
        platform::showMessage(
            QStringLiteral("Es muss erst eine Passwortdatei geöffnet / angelegt werden."));
        return;
    }
    new_user->move(AddUserPanelShown);
}

void Tmain_form::ok_buttonClick()
{
    // The fields hold only what Windows-1252 can encode, so these bytes are what was typed.
    const QByteArray name = platform::ansi::fromUnicode(benutzer->text());
    if (const std::optional<QString> problem = passwords::userNameProblem(name)) {
        platform::showMessage(*problem);
        return;
    }
    DESCrypt->setInput(platform::ansi::fromUnicode(passwort->text()));
    DESCrypt->setSalt(passwords::randomSalt());
    if (DESCrypt->Execute()) {
        const QByteArray hash = DESCrypt->Output();
        if (const std::optional<QString> problem = passwords::entryProblem(name, hash)) {
            platform::showMessage(*problem);
            return;
        }
        // The servers use the first line of a name: a second one would change nothing, so a
        // name the file holds means a new password for that user.
        const QList<QByteArray> existing = passwords::linesOfUser(*m_passwordList, name);
        if (!existing.isEmpty() &&
            platform::askConfirmation(
                QStringLiteral("Den Benutzer \"%1\" gibt es schon. Möchten Sie sein Passwort "
                               "ersetzen?")
                    .arg(benutzer->text())) != platform::ModalResult::Yes)
            return;
        applyUserChange({existing, name + ':' + hash});
    }
    new_user->move(AddUserPanelHidden);
    UpdateData();
}

void Tmain_form::applyUserChange(const passwords::UserEdit& edit)
{
    passwords::applyEdit(*m_passwordList, edit);
    // Not caught: a failed write ends the command here, with the panel still shown.
    m_passwordFile.save(open_passwd->FileName(), *m_passwordList);
}

void Tmain_form::passwortChange()
{
    // The hash covers the first 8 characters only.
    Label5->setVisible(passwort->text().size() > 8);
}

void Tmain_form::can_buttonClick()
{
    new_user->move(AddUserPanelHidden);
}

void Tmain_form::loschenClick()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(QStringLiteral("Bitte Markieren Sie einen Eintrag."));
    } else {
        m_passwordList->removeAt(index);
        // The line that followed takes the place; after the last line nothing is selected.
        selectLine(index);
        speichernClick();
    }
    updateCountLabel();
}

void Tmain_form::Kopieren1Click()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(QStringLiteral("Bitte markieren Sie einen Eintrag!"));
        return;
    }
    platform::clipboard::setText(platform::ansi::toUnicode(m_passwordList->line(index)));
}

void Tmain_form::Passwortprufen1Click()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(QStringLiteral("Bitte markieren Sie einen Eintrag!"));
        return;
    }
    const QByteArray line = m_passwordList->line(index);
    const QString user = platform::ansi::toUnicode(passwords::entryName(line));
    const QByteArrayView hash = passwords::entryHash(line);
    switch (passwords::hashFormat(hash)) {
    case passwords::HashFormat::None:
        platform::showMessage(
            QStringLiteral("Für \"%1\" ist kein Passwort eingetragen: kein Server lässt diesen "
                           "Benutzer ein.")
                .arg(user));
        return;
    case passwords::HashFormat::Unknown:
        platform::showMessage(QStringLiteral("Das Format des Eintrags für \"%1\" wird nicht "
                                             "unterstützt: das Passwort kann nicht geprüft werden.")
                                  .arg(user));
        return;
    default:
        break;
    }
    const std::optional<QString> password =
        platform::askPassword(QStringLiteral("Passwort für \"%1\":").arg(user));
    if (!password)
        return;
    const bool match = passwords::checkPassword(platform::ansi::fromUnicode(*password), hash) ==
                       passwords::CheckResult::Match;
    platform::showMessage((match ? QStringLiteral("Das Passwort passt zu \"%1\".")
                                 : QStringLiteral("Das Passwort passt nicht zu \"%1\"."))
                              .arg(user));
}

void Tmain_form::Timer2Timer()
{
    const std::optional<QString> text = platform::clipboard::text();
    const QString shown = text ? *text : QStringLiteral("Zwischenablage leer");
    if (zwischen->text() == shown)
        return;
    zwischen->setText(shown);
    zwischen->adjustSize();
}
