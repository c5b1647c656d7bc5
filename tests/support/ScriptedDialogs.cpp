/*
 * Stands in for the program's dialogs and answers from queues that the test fills beforehand. Each
 * call first passes through record(), which stores the box and runs onShow, and only then looks
 * for an answer, so onShow can still queue one for the box that is open. An empty queue yields a
 * cancel and raises m_unanswered. The constructor and destructor swap the installed seam, so
 * nested objects must end in reverse order.
 */
#include "ScriptedDialogs.h"

#include "FileIO.h"

#include <QDir>
#include <QWidget>

namespace testing_support {

using platform::ModalResult;
using platform::OpenFileRequest;

ScriptedDialogs::ScriptedDialogs() : m_previous(platform::installDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::installDialogs(m_previous);
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Record& r : m_records) {
        if (r.kind == kind)
            result << r.text;
    }
    return result;
}

// Leaves onShow and the installed seam as they are, so the object goes on recording.
void ScriptedDialogs::clear()
{
    m_records.clear();
    m_answers.clear();
    m_keyedAnswers.clear();
    m_files.clear();
    m_passwords.clear();
    m_unanswered = 0;
}

void ScriptedDialogs::record(Record r)
{
    m_records.push_back(std::move(r));
    // The reference points into the vector: it holds only until another box is recorded or clear()
    // runs.
    if (onShow)
        onShow(m_records.back());
}

void ScriptedDialogs::messageBox(const QString& title, const QString& text)
{
    record({Kind::Message, title, text, {}});
}

ModalResult ScriptedDialogs::confirmationBox(const QString& title, const QString& text,
                                             ModalResult defaultAnswer)
{
    record({Kind::Confirmation, title, text, {}, defaultAnswer});
    // Keyed answers are tried in the order they were queued, and the first match is used up. The
    // result is copied out first because erase() destroys the pair.
    for (auto keyed = m_keyedAnswers.begin(); keyed != m_keyedAnswers.end(); ++keyed) {
        if (text.contains(keyed->first)) {
            const ModalResult result = keyed->second;
            m_keyedAnswers.erase(keyed);
            return result;
        }
    }
    if (m_answers.empty()) {
        ++m_unanswered;
        return ModalResult::Cancel;
    }
    const ModalResult result = m_answers.front();
    m_answers.pop_front();
    return result;
}

void ScriptedDialogs::errorBox(const QString& title, const QString& text)
{
    record({Kind::Error, title, text, {}});
}

std::optional<QString> ScriptedDialogs::openFile(const OpenFileRequest& request)
{
    record({Kind::OpenFile, request.title, request.fileName, request});
    if (m_files.empty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    // A queued nullopt is a cancel the test asked for, so it is not counted as unanswered.
    std::optional<QString> picked = m_files.front();
    m_files.pop_front();
    // The real dialog returns a full path, with the default extension added to a bare name; a
    // typed name is its shown folder's: the pre-filled name's, or else the working folder, or
    // where there is none, the home folder.
    if (picked) {
        const QString working = platform::workingFolder();
        const bool prefilled = !request.fileName.isEmpty() &&
                               (!working.isEmpty() || QDir::isAbsolutePath(request.fileName));
        const QDir shown(!prefilled
                             ? (working.isEmpty() ? QDir::homePath() : working)
                             : QFileInfo(platform::absoluteName(request.fileName)).absolutePath());
        QString name = *picked;
        // Only the last part of the path is checked for a dot: with the extension "txt", "list"
        // becomes "list.txt" and "a.b/list" becomes "a.b/list.txt", while "list.old" stays.
        if (!request.defaultExt.isEmpty() && !QFileInfo(name).fileName().contains(u'.'))
            name += QLatin1Char('.') + request.defaultExt;
        picked = shown.absoluteFilePath(name);
    }
    return picked;
}

std::optional<QString> ScriptedDialogs::passwordQuestion(const QString& title,
                                                         const QString& prompt)
{
    record({Kind::Password, title, prompt, {}});
    if (m_passwords.empty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    // Kept apart from the text so that an empty password that was entered does not turn into a
    // cancel.
    const bool entered = m_passwords.front().has_value();
    const QString password = m_passwords.front().value_or(QString());
    m_passwords.pop_front();
    return entered ? std::optional<QString>(password) : std::nullopt;
}

void ScriptedDialogs::refusalHint(QWidget* field, const QString& text)
{
    record({Kind::Hint, field->objectName(), text, {}});
}

} // namespace testing_support
