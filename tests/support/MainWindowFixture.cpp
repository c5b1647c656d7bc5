/*
 * Drives the main window from a test as a user would, with key events, button clicks and control
 * edits. SetUp() makes the scratch folder current before it creates the windows; TearDown() ends
 * them in the reverse order and then checks that no question went unanswered. Whatever a dialog is
 * to return must be queued in the scripted dialogs before the action that opens it. shownLines()
 * and selectedIndex() read the result back from the list's view and model.
 */
#include "MainWindowFixture.h"

#include "AnsiCodec.h"
#include "PasswordList.h"
#include "Startup.h"

#include <QListView>
#include <QPointer>

#include <algorithm>

namespace testing_support {

void typeKeys(QWidget* widget, const QString& text)
{
    // A key per character; a surrogate pair is one character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.sliced(i, units),
                            Qt::NoModifier);
        // The loop's own step covers one unit, so a pair adds 1 here and a single unit adds 0.
        i += units - 1;
    }
}

void expectOneLineAdded(const QList<QByteArray>& now, const QList<QByteArray>& was)
{
    for (const QByteArray& line : was)
        EXPECT_TRUE(now.contains(line)) << line.toStdString();
    EXPECT_EQ(now.size(), was.size() + 1);
}

void pressAltOn(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window, key, Qt::AltModifier);
    // The button stays down until its click; the click may close the window.
    const QPointer<QWidget> watched(window);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Once the click has destroyed the window there is nothing left to search, and the wait
        // counts as met.
        if (!watched)
            return true;
        const auto buttons = watched->findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton* button) { return button->isDown(); });
    })) << "a button stays down";
}

void MainWindowFixture::SetUp()
{
    folder = std::make_unique<ScratchFolder>();
    m_window = createWindows();
    m_window->show();
    m_window->activateWindow();
    // A fatal failure here skips the test body, but TearDown() still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

void MainWindowFixture::TearDown()
{
    // The window goes while the scratch folder is still current. The dialogs outlive both, so a
    // question asked during closing is counted too.
    m_window.reset();
    folder.reset();
    EXPECT_EQ(dialogs.unanswered(), 0) << "a box asked a question the test did not answer";
}

void MainWindowFixture::openPasswordFile(const QString& fileName)
{
    dialogs.pickFile(fileName);
    m_window->offnenClick();
}

void MainWindowFixture::openAccessFile(const QString& fileName)
{
    dialogs.pickFile(fileName);
    m_window->SpeedButton2Click();
}

void MainWindowFixture::addUser(const QString& name, const QString& password)
{
    m_window->neu->click();
    m_window->benutzer->setText(name);
    m_window->passwort->setText(password);
    m_window->ok_button->click();
}

void MainWindowFixture::selectUser(const QByteArray& user)
{
    for (int row = 0; row < m_window->passwordList().count(); ++row) {
        // The colon ends the name: "ann" does not match the line "anna:x". Without a match the
        // selection stays as it was.
        if (m_window->passwordList().line(row).startsWith(user + ':'))
            m_window->ListBox1->setCurrentIndex(m_window->ListBox1->model()->index(row, 0));
    }
}

void MainWindowFixture::typeAtEndOfAccessText(const char* text)
{
    m_window->flatmemo->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_window->flatmemo, text);
}

QStringList MainWindowFixture::shownLines() const
{
    QStringList lines;
    const QAbstractItemModel* model = m_window->ListBox1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines;
}

int MainWindowFixture::selectedIndex() const
{
    const QModelIndexList rows = m_window->ListBox1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

} // namespace testing_support
