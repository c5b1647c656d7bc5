#pragma once

#include "TestSupport.h"

#include "AskedWrite.h"
#include "PasswordSession.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A question as a session put it: its kind, the change it names and the button Return presses.
struct Asked
{
    std::string kind; // "changed outside", "exists", "dropped after NUL", "name held", "name held
                      // in Windows-1252"
    platform::FileRecord::Change change = platform::FileRecord::Change::None;
    bool defaultYes = true;

    bool operator==(const Asked&) const = default;
};

inline void PrintTo(const Asked& asked, std::ostream* os)
{
    *os << asked.kind << " (change " << int(asked.change) << ", default "
        << (asked.defaultYes ? "yes" : "no") << ")";
}

// Answers every question of a session alike and records each; `whileAsked` runs once, while the
// first question is open.
class ScriptedAsker final : public passwords::PasswordAsker
{
public:
    explicit ScriptedAsker(bool answer) : m_answer(answer) {}

    bool ask(const platform::FileQuestion& question) override
    {
        using Kind = platform::FileQuestion::Kind;
        const char* kind = question.kind == Kind::ChangedOutside ? "changed outside"
                           : question.kind == Kind::Exists       ? "exists"
                                                                 : "dropped after NUL";
        const bool names = question.kind != Kind::DroppedAfterNul;
        asked.push_back({kind, names ? question.status.change : platform::FileRecord::Change::None,
                         question.defaultYes});
        if (question.status.now.isSymlink)
            linkTarget = question.status.now.linkTarget;
        return answered();
    }
    bool replacePassword(QByteArrayView) override
    {
        asked.push_back({"name held", platform::FileRecord::Change::None, true});
        return answered();
    }
    bool replaceWindows1252Entry(QByteArrayView) override
    {
        asked.push_back({"name held in Windows-1252", platform::FileRecord::Change::None, true});
        return answered();
    }
    void writing() override { ++writings; }
    void written() override { ++writtens; }

    std::vector<Asked> asked;
    QByteArray linkTarget; // the link a question named
    int writings = 0;
    int writtens = 0;
    std::function<void()> whileAsked;

private:
    bool answered()
    {
        if (whileAsked)
            std::exchange(whileAsked, {})();
        return m_answer;
    }

    bool m_answer;
};

} // namespace testing_support
