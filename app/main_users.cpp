// The user commands of the password side: add a user, or change a user's password, through the
// add-user panel; delete, copy and check the selected line; and the clipboard label.

#include "AnsiCodec.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "main.h"
#include "MainTexts.h"
#include "PasswordCheck.h"
#include "PasswordList.h"
#include "Questions.h"
#include "Salt.h"
#include "TDESCrypt.h"
#include "TOpenDialog.h"
#include "UserName.h"

#include <QScopeGuard>

#include <algorithm>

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
        // Not caught: a failed write ends the command here, with the panel still shown. A no to
        // a question (a name the file holds, another program's change) ends it too, and writes
        // nothing. The count follows the list however it ends: a yes may have reloaded it.
        const auto recount = qScopeGuard([this] { updateCountLabel(); });
        const QString fileName = open_passwd->FileName();
        WindowQuestions questions(WindowQuestions::Command::AddUser,
                                  platform::ansi::toUnicode(name));
        if (!reportOutcome(m_passwords->add(fileName, name + ':' + hash, questions).outcome,
                           fileName, m_passwords->record()))
            return;
    }
    new_user->move(AddUserPanelHidden);
    UpdateData();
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
        platform::showMessage(main_texts::selectBeforeDelete());
    } else {
        const QString fileName = open_passwd->FileName();
        try {
            WindowQuestions questions(
                WindowQuestions::Command::DeleteUser,
                platform::ansi::toUnicode(passwords::entryName(m_passwordList->line(index))));
            const passwords::PasswordResult result =
                m_passwords->remove(fileName, index, questions);
            if (reportOutcome(result.outcome, fileName, m_passwords->record()) ||
                result.outcome == platform::WriteOutcome::NothingToWrite)
                // The line that followed takes the place; after the last line nothing is
                // selected.
                selectLine(result.removedAt);
        } catch (...) {
            platform::showMessage(main_texts::saveFailed());
        }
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

namespace {

// What of a text a label can show inside its parent: as many lines as its height holds, each cut
// to as many characters as its width has pixels. Laying out a megabyte of text on every change
// would cost more than the label ever shows.
QString visiblePart(const QString& text, const QLabel& label)
{
    const QWidget* parent = label.parentWidget();
    const qsizetype maxChars = std::max(1, parent->width());
    const qsizetype maxLines =
        parent->height() / std::max(1, label.fontMetrics().lineSpacing()) + 1;
    QString shown;
    qsizetype lines = 0;
    for (qsizetype from = 0; from <= text.size() && lines < maxLines; ++lines) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        if (lines > 0)
            shown += u'\n';
        shown += QStringView(text).sliced(from, std::min(end - from, maxChars));
        from = end + 1;
    }
    return shown;
}

} // namespace

void Tmain_form::Passwortprufen1Click()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(main_texts::selectBeforeCopy());
        return;
    }
    const QByteArray line = m_passwordList->line(index);
    const QString user = platform::ansi::toUnicode(passwords::entryName(line));
    const QByteArrayView hash = passwords::entryHash(line);
    switch (passwords::hashFormat(hash)) {
    case passwords::HashFormat::None:
        platform::showMessage(main_texts::noPasswordEntered(user));
        return;
    case passwords::HashFormat::Unknown:
        platform::showMessage(main_texts::formatNotSupported(user));
        return;
    default:
        break;
    }
    const std::optional<QString> password = platform::askPassword(main_texts::passwordFor(user));
    if (!password)
        return;
    const bool match = passwords::checkPassword(platform::ansi::fromUnicode(*password), hash) ==
                       passwords::CheckResult::Match;
    platform::showMessage(main_texts::passwordMatches(user, match));
}

void Tmain_form::Timer2Timer()
{
    const quint64 generation = platform::clipboard::generation();
    if (generation == m_clipboardShown)
        return;
    const std::optional<QString> text = platform::clipboard::text();
    m_clipboardShown = generation;
    const QString shown = text ? visiblePart(*text, *zwischen) : main_texts::clipboardEmpty();
    if (zwischen->text() == shown)
        return;
    zwischen->setText(shown);
    zwischen->adjustSize();
}
