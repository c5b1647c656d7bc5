#pragma once

#include "TestSupport.h"

#include "Dialogs.h"

#include <optional>

// The seam while no test has scripted it, installed before the first test runs: a box fails the
// running test with what it said and is answered at once, a question as cancelled, so that a box
// nobody expected can neither hang the run on a real modal box nor go unnoticed.
namespace testing_support {

class StrictDialogs final : public platform::DialogSeam
{
public:
    void messageBox(const QString& title, const QString& text) override;
    platform::ModalResult confirmationBox(const QString& title, const QString& text,
                                          platform::ModalResult defaultAnswer) override;
    void errorBox(const QString& title, const QString& text) override;
    std::optional<QString> openFile(const platform::OpenFileRequest& request) override;
    std::optional<QString> passwordQuestion(const QString& title, const QString& prompt) override;
    void refusalHint(QWidget* field, const QString& text) override;
};

// The real Qt boxes while the object lives, for the tests of those boxes themselves.
class QtDialogsInstalled
{
public:
    QtDialogsInstalled() : m_previous(platform::installDialogs(nullptr)) {}
    ~QtDialogsInstalled() { platform::installDialogs(m_previous); }
    QtDialogsInstalled(const QtDialogsInstalled&) = delete;
    QtDialogsInstalled& operator=(const QtDialogsInstalled&) = delete;

private:
    platform::DialogSeam* m_previous;
};

} // namespace testing_support
