// The user commands of the password side: add a user through the add-user panel, delete and copy
// the selected line, and the clipboard label.

#include "AnsiCodec.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "main.h"
#include "MainTexts.h"
#include "PasswordList.h"
#include "Salt.h"
#include "TDESCrypt.h"
#include "TOpenDialog.h"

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
        platform::showMessage(main_texts::noPasswordFile());
        return;
    }
    new_user->move(AddUserPanelShown);
}

void Tmain_form::ok_buttonClick()
{
    // The fields hold only what Windows-1252 can encode, so these bytes are what was typed.
    DESCrypt->setInput(platform::ansi::fromUnicode(passwort->text()));
    DESCrypt->setSalt(passwords::randomSalt());
    if (DESCrypt->Execute()) {
        m_passwordList->add(platform::ansi::fromUnicode(benutzer->text()) + ':' +
                            DESCrypt->Output());
        // Not caught: a failed write ends the command here, with the panel still shown.
        m_passwordFile.save(open_passwd->FileName(), *m_passwordList);
    }
    new_user->move(AddUserPanelHidden);
    UpdateData();
}

void Tmain_form::can_buttonClick()
{
    new_user->move(AddUserPanelHidden);
}

void Tmain_form::loschenClick()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(main_texts::selectBeforeDelete());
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
        platform::showMessage(main_texts::selectBeforeCopy());
        return;
    }
    platform::clipboard::setText(platform::ansi::toUnicode(m_passwordList->line(index)));
}

void Tmain_form::Timer2Timer()
{
    const std::optional<QString> text = platform::clipboard::text();
    const QString shown = text ? *text : main_texts::clipboardEmpty();
    if (zwischen->text() == shown)
        return;
    zwischen->setText(shown);
    zwischen->adjustSize();
}
