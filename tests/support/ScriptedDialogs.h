#pragma once

#include "TestSupport.h"

#include "Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

// The seam as tests drive it: every box is recorded, every question takes the next queued answer.
// A question with nothing queued is answered Cancel (or as a cancelled file or password dialog)
// and counted in unanswered(), so a test can tell a box it did not expect from one it answered.
// A refusal hint is recorded with the field's object name as its title; it asks nothing.
class ScriptedDialogs final : public platform::DialogSeam
{
public:
    enum class Kind { Message, Confirmation, Error, OpenFile, Password, Hint };

    struct Record
    {
        Kind kind;
        QString title;
        QString text; // for OpenFile: the pre-filled name; for Password: the prompt
        platform::OpenFileRequest request;
        platform::ModalResult defaultAnswer = platform::ModalResult::Yes; // for Confirmation
    };

    // Installs itself; the seam it replaced (in tests, the strict one) comes back with its end.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answer(platform::ModalResult result) { m_answers.push_back(result); }
    // The next question whose text contains `part` takes this answer, ahead of the queue.
    void answerQuestion(const QString& part, platform::ModalResult result)
    {
        m_keyedAnswers.push_back({part, result});
    }
    void pickFile(const QString& fileName) { m_files.push_back(fileName); }
    void cancelFile() { m_files.push_back(std::nullopt); }
    void enterPassword(const QString& password) { m_passwords.push_back(password); }
    void cancelPassword() { m_passwords.push_back(std::nullopt); }

    const std::vector<Record>& records() const { return m_records; }
    QStringList texts(Kind kind) const;
    int unanswered() const { return m_unanswered; }
    void clear();

    // Runs while a box is "open", for tests that look at the window behind it.
    std::function<void(const Record&)> onShow;

    void messageBox(const QString& title, const QString& text) override;
    platform::ModalResult confirmationBox(const QString& title, const QString& text,
                                          platform::ModalResult defaultAnswer) override;
    void errorBox(const QString& title, const QString& text) override;
    std::optional<QString> openFile(const platform::OpenFileRequest& request) override;
    std::optional<QString> passwordQuestion(const QString& title, const QString& prompt) override;
    void refusalHint(QWidget* field, const QString& text) override;

private:
    void record(Record r);

    std::vector<Record> m_records;
    std::deque<platform::ModalResult> m_answers;
    std::vector<std::pair<QString, platform::ModalResult>> m_keyedAnswers;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<QString>> m_passwords;
    int m_unanswered = 0;
    platform::DialogSeam* m_previous;
};

} // namespace testing_support
