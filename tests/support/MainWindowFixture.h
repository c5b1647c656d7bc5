#pragma once

#include "main.h"
#include "MainControls.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <memory>

namespace testing_support {

using Kind = ScriptedDialogs::Kind;
using platform::ModalResult;

// One key event per character, as the keyboard sends them; QTest::keyClicks() takes ASCII only.
void typeKeys(QWidget* widget, const QString& text);

// Alt+key on the window, as the user presses it. A mnemonic's button clicks a moment later
// (animateClick()); this returns once it has.
void pressAltOn(QWidget* window, Qt::Key key);

// Every line that was there is there still, and one more: an add into the file as it is now.
void expectOneLineAdded(const QList<QByteArray>& now, const QList<QByteArray>& was);

// The program's windows as the entry point creates them, shown offscreen, in a scratch folder
// that is the current directory, with every box answered from a script.
class MainWindowFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tmain_form& window() { return *m_window; }
    // Its controls, by their object names.
    const MainControls& controls() const { return *m_controls; }
    QStringList messages() const { return dialogs.texts(Kind::Message); }
    QStringList errors() const { return dialogs.texts(Kind::Error); }

    // "&Öffnen" with the given name typed into the dialog.
    void openPasswordFile(const QString& fileName);
    // The access text's open button, with the given name typed into the dialog.
    void openAccessFile(const QString& fileName);
    // "Neu", the name and password typed, "OK".
    void addUser(const QString& name, const QString& password);
    // The row of the user's line, the last one should the user stand twice.
    void selectUser(const QByteArray& user);
    // Typed at the end of the access text, as the user would add a line.
    void typeAtEndOfAccessText(const char* text);
    QStringList shownLines() const;
    QString countLabel() const { return m_controls->Label1->text(); }
    int selectedIndex() const;

    // Alt+key on the main window, as pressAltOn().
    void pressAlt(Qt::Key key) { pressAltOn(m_window.get(), key); }

    ScriptedDialogs dialogs;
    std::unique_ptr<ScratchFolder> folder;

private:
    std::unique_ptr<Tmain_form> m_window;
    std::unique_ptr<MainControls> m_controls;
};

} // namespace testing_support
