// The user commands of the password side: add a user, or change a user's password, through the
// add-user panel; delete, copy and check the selected line; and the clipboard label.

#include "AnsiCodec.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Guard.h"
#include "LinkedFileQuestion.h"
#include "main.h"
#include "MainTexts.h"
#include "OffThread.h"
#include "PasswordCheck.h"
#include "PasswordHasher.h"
#include "PasswordList.h"
#include "Questions.h"
#include "TextCodec.h"
#include "TOpenDialog.h"
#include "UserName.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>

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
    const bool wasShown = new_user->isVisible();
    new_user->move(AddUserPanelShown);
    followAddUserPanel();
    // Beyond the design: the keyboard follows the panel, whose fields it could not reach else.
    if (!wasShown)
        benutzer->setFocus(Qt::OtherFocusReason);
}

void Tmain_form::ok_buttonClick()
{
    // The bytes a browser sends for the name.
    const QString typedName = benutzer->text();
    const QByteArray name = platform::text::toUtf8(typedName);
    if (const std::optional<QString> problem = passwords::userNameProblem(name)) {
        platform::showMessage(*problem);
        return;
    }
    const passwords::HashResult hashed = hashTypedPassword();
    if (hashed.refusal) {
        platform::showMessage(main_texts::hashRefused(*hashed.refusal));
        return;
    }
    const QByteArray& hash = hashed.hash;
    if (const std::optional<QString> problem = passwords::entryProblem(name, hash)) {
        platform::showMessage(*problem);
        return;
    }
    // A failed write ends the command here, with the panel still shown. A no to a question (a
    // name the file holds, another program's change) ends it too, and writes nothing. The count
    // follows the list however it ends: a yes may have reloaded it.
    const auto recount = qScopeGuard([this] { updateCountLabel(); });
    const QString fileName = open_passwd->FileName();
    platform::askAboutLinkedFile(fileName);
    WindowQuestions questions(m_fileAccess, WindowQuestions::Command::AddUser, typedName);
    // An older tool wrote such a name in Windows-1252: that entry is this user's too.
    std::optional<QByteArray> windows1252Name;
    if (platform::ansi::canEncode(typedName) && platform::ansi::fromUnicode(typedName) != name)
        windows1252Name = platform::ansi::fromUnicode(typedName);
    platform::WriteOutcome outcome;
    try {
        outcome = m_passwords->add(fileName, name + ':' + hash, questions, windows1252Name).outcome;
    } catch (const platform::Exception& failure) {
        // The session shows the file as it is again; the message says which file kept nothing.
        platform::showErrorBox(main_texts::nothingSaved(fileName, failure.message()));
        return;
    }
    if (!reportOutcome(outcome, fileName, m_passwords->record()))
        return;
    new_user->move(AddUserPanelHidden);
    followAddUserPanel();
    UpdateData();
}

passwords::HashResult Tmain_form::hashTypedPassword()
{
    // The bytes a browser sends for the password.
    QByteArray password = platform::text::toUtf8(passwort->text());
    const passwords::HashMethod method = chosenMethod();
    passwords::HashResult hashed;
    // bcrypt at a high cost takes a good part of a second: the window paints meanwhile, and no
    // other command runs while the entry is half done.
    platform::runOffThread([&] { hashed = m_hasher->hash(password, method); });
    passwords::wipeOwnedBytes(password);
    return hashed;
}

passwords::HashMethod Tmain_form::chosenMethod() const
{
    return static_cast<passwords::HashMethod>(std::max(0, verfahren->currentIndex()));
}

namespace {

// The panel is hidden by its place alone, so its label's Alt+V would still move the focus to the
// choice out of sight, where typed letters change it unseen. The label is its buddy only while
// the panel stands where it is shown.
class BuddyWhileShown : public QObject
{
public:
    BuddyWhileShown(QWidget* panel, QLabel* label, QWidget* buddy)
        : QObject(panel), m_panel(panel), m_label(label), m_buddy(buddy)
    {
        panel->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_panel && event->type() == QEvent::Move)
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        const bool shown = m_panel->pos() == Tmain_form::AddUserPanelShown;
        m_label->setBuddy(shown ? m_buddy : nullptr);
    }

    QWidget* m_panel;
    QLabel* m_label;
    QWidget* m_buddy;
};

} // namespace

void Tmain_form::bindMethodChoice()
{
    new BuddyWhileShown(new_user, verfahrenLabel, verfahren);
}

void Tmain_form::preselectMethod()
{
    verfahren->setCurrentIndex(int(passwords::methodOfEntries(*m_passwordList)));
}

void Tmain_form::showHints()
{
    const passwords::HashMethod method = chosenMethod();
    // What of the password a method covers, in the UTF-8 bytes it hashes.
    const qsizetype length = platform::text::toUtf8(passwort->text()).size();
    desLengthHint->setVisible(method == passwords::HashMethod::Des &&
                              length > passwords::DesKeyLength);
    bcryptLengthHint->setVisible(passwords::bcryptCost(method) > 0 &&
                                 length > passwords::BcryptKeyLength);
}

void Tmain_form::passwortChange()
{
    showHints();
}

void Tmain_form::benutzerChange()
{
    showHints();
}

void Tmain_form::verfahrenChange()
{
    showHints();
}

void Tmain_form::can_buttonClick()
{
    new_user->move(AddUserPanelHidden);
    followAddUserPanel();
}

void Tmain_form::loschenClick()
{
    const int index = selectedLine();
    if (index < 0) {
        platform::showMessage(main_texts::selectBeforeDelete());
    } else {
        const QString fileName = open_passwd->FileName();
        platform::askAboutLinkedFile(fileName);
        try {
            WindowQuestions questions(
                m_fileAccess, WindowQuestions::Command::DeleteUser,
                platform::text::toUnicode(passwords::entryName(m_passwordList->line(index))));
            const passwords::PasswordResult result =
                m_passwords->remove(fileName, index, questions);
            if (reportOutcome(result.outcome, fileName, m_passwords->record()) ||
                result.outcome == platform::WriteOutcome::NothingToWrite)
                // The line that followed takes the place; after the last line nothing is
                // selected.
                selectLine(result.removedAt);
        } catch (...) {
            platform::showFailure(main_texts::saveFailed());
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
    platform::clipboard::setText(platform::text::toUnicode(m_passwordList->line(index)));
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
    const QString user = platform::text::toUnicode(passwords::entryName(line));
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
    // A check hashes as an add does, as long for bcrypt at a high cost. The UTF-8 bytes are what
    // a browser sends; the Windows-1252 ones only older clients, so a match there says so.
    QByteArray typed = platform::text::toUtf8(*password);
    std::optional<QByteArray> typedWindows1252;
    if (platform::ansi::canEncode(*password) && platform::ansi::fromUnicode(*password) != typed)
        typedWindows1252 = platform::ansi::fromUnicode(*password);
    bool match = false;
    bool matchWindows1252 = false;
    platform::runOffThread([&] {
        const auto matches = [&](QByteArrayView bytes) {
            return passwords::checkPassword(bytes, hash) == passwords::CheckResult::Match;
        };
        match = matches(typed);
        matchWindows1252 = !match && typedWindows1252 && matches(*typedWindows1252);
    });
    passwords::wipeOwnedBytes(typed);
    if (typedWindows1252)
        passwords::wipeOwnedBytes(*typedWindows1252);
    platform::showMessage(matchWindows1252 ? main_texts::passwordMatchesWindows1252Only(user)
                                           : main_texts::passwordMatches(user, match));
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
