/*
 * Tests the dialog layer in two ways. Real Qt boxes are opened and operated from a timer that
 * fires inside their modal loop, so captions, keys and answers are those a user meets. The guard
 * and TOpenDialog tests create a ScriptedDialogs object first and read from its records what was
 * shown or asked. Captions and messages are compared literally, so a change of wording has to be
 * made here too.
 */
#include "Dialogs.h"
#include "Exceptions.h"
#include "Guard.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TOpenDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <stdexcept>

using namespace platform;
using testing_support::ScriptedDialogs;

namespace {

// Runs `act` on the real box once it is up, then returns what the box answered.
template <typename Show, typename Act> auto withRealBox(Show show, Act act)
{
    QDialog* seen = nullptr;
    // Queued before show(), because show() blocks until the box is closed. The timer then fires in
    // the box's own event loop, when the box is the active modal widget. act has to close the box,
    // or show() does not return. If no modal dialog is up, act is skipped and seen stays null.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (seen)
            act(*seen);
    });
    auto result = show();
    EXPECT_NE(seen, nullptr);
    return result;
}

// Gives the button texts in child order, with a star after the default button. The tests that
// click the button at(1) rely on the same order.
QStringList buttonCaptions(const QDialog& box)
{
    QStringList captions;
    for (const QPushButton* b : box.findChildren<QPushButton*>())
        captions << b->text() + (b->isDefault() ? "*" : "");
    return captions;
}

} // namespace

// Escape and closing the window are different answers: Escape counts as No, close() gives Cancel.
TEST(QtBoxes, ConfirmationAnswersByButtonEscapeAndTitleBar)
{
    const struct
    {
        const char* how;
        std::function<void(QDialog&)> act;
        ModalResult expected;
    } cases[] = {
        {"Return", [](QDialog& b) { QTest::keyClick(&b, Qt::Key_Return); }, ModalResult::Yes},
        {"Nein", [](QDialog& b) { b.findChildren<QPushButton*>().at(1)->click(); },
         ModalResult::No},
        {"Escape", [](QDialog& b) { QTest::keyClick(&b, Qt::Key_Escape); }, ModalResult::No},
        {"close", [](QDialog& b) { b.close(); }, ModalResult::Cancel},
    };
    for (const auto& c : cases) {
        const ModalResult answer =
            withRealBox([] { return askConfirmation("Wirklich?"); },
                        [&](QDialog& box) {
                            EXPECT_EQ(box.windowTitle(), "Bestätigung");
                            EXPECT_EQ(buttonCaptions(box), (QStringList{"&Ja*", "&Nein"}));
                            // Comes last, because it closes the box that the checks above read.
                            c.act(box);
                        });
        EXPECT_EQ(answer, c.expected) << c.how;
    }
}

TEST(QtBoxes, MessageAndErrorBoxesHaveOneOkAndTheApplicationTitle)
{
    for (bool error : {false, true}) {
        QString text;
        withRealBox(
            [&] {
                error ? showErrorBox("Stream-Write-Fehler") : showMessage("Hallo");
                return 0;
            },
            [&](QDialog& box) {
                EXPECT_EQ(box.windowTitle(), "Pfortwerk");
                EXPECT_EQ(buttonCaptions(box), QStringList{"OK*"});
                for (const QLabel* l : box.findChildren<QLabel*>())
                    text += l->text();
                QTest::keyClick(&box, Qt::Key_Escape);
            });
        // The error box adds a full stop to its text, the message box shows the text as it is.
        EXPECT_EQ(text, error ? "Stream-Write-Fehler." : "Hallo");
    }
}

TEST(QtBoxes, LongTextsWrapAtHalfTheScreenWidth)
{
    withRealBox(
        [] {
            // Each x becomes "wort ", which makes 2000 characters with a space to break at after
            // each word.
            showMessage(QString(400, 'x').replace(QLatin1Char('x'), "wort "));
            return 0;
        },
        [](QDialog& box) {
            const int half = box.screen()->availableGeometry().width() / 2;
            for (const QLabel* l : box.findChildren<QLabel*>()) {
                if (!l->text().isEmpty()) {
                    EXPECT_TRUE(l->wordWrap());
                    EXPECT_EQ(l->width(), half);
                }
            }
            box.close();
        });
}

TEST(QtBoxes, ThePasswordQuestionMasksWhatIsTypedAndCanBeCancelled)
{
    for (bool ok : {true, false}) {
        const std::optional<QString> answer =
            withRealBox([] { return askPassword("Passwort für \"anna\":"); },
                        [&](QDialog& box) {
                            EXPECT_EQ(box.windowTitle(), "Pfortwerk");
                            EXPECT_EQ(buttonCaptions(box), (QStringList{"OK*", "Abbrechen"}));
                            QLineEdit* field = box.findChild<QLineEdit*>();
                            ASSERT_NE(field, nullptr);
                            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                            EXPECT_EQ(box.findChild<QLabel*>()->text(), "Passwort für \"anna\":");
                            field->setFocus();
                            // Sent as key events, as typing would be, so that whatever filters the
                            // input gets to see each character. The Ω does not get through:
                            // gehΩeim comes back as geheim.
                            for (QChar c : QStringLiteral("gehΩeim"))
                                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown,
                                                    QString(c), Qt::NoModifier);
                            if (ok)
                                QTest::keyClick(field, Qt::Key_Return);
                            else
                                box.findChildren<QPushButton*>().at(1)->click();
                        });
        EXPECT_EQ(answer, ok ? std::optional<QString>("geheim") : std::nullopt);
    }
}

TEST(QtBoxes, ARefusalHintShowsAtTheField)
{
    QLineEdit field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    dialogs().refusalHint(&field, "Nicht hier.");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Nicht hier.");
    QToolTip::hideText();
}

TEST(Guard, AFailingHandlerShowsTheDefaultErrorBoxAndReturns)
{
    ScriptedDialogs dialogs;
    // The platform's own exceptions and standard ones are both caught. Each ends in one error box,
    // and the call returns normally, so the next one still runs.
    runGuarded([] { throw EWriteError(); });
    runGuarded([] { throw std::runtime_error("kaputt"); });
    bool ranOn = false;
    runGuarded([&] { ranOn = true; });
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              (QStringList{"Stream-Write-Fehler.", "kaputt."}));
    EXPECT_EQ(dialogs.records().front().title, "Pfortwerk");
}

TEST(Guard, TheApplicationCatchesWhatAHandlerLetsThrough)
{
    ScriptedDialogs dialogs;
    QTimer timer;
    timer.setSingleShot(true);
    // No runGuarded() surrounds this slot, so the exception travels up into the event dispatch,
    // where the application object has to catch it. The wait below runs the event loop that fires
    // the timer.
    QObject::connect(&timer, &QTimer::timeout, [] { throw EClipboardError(); });
    timer.start(0);
    QTest::qWait(20);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              QStringList{"Zwischenablage kann nicht geöffnet werden."});
}

TEST(TOpenDialog, APickMovesTheCurrentDirectoryACancelChangesNothing)
{
    testing_support::ScratchFolder folder;
    QDir(folder.path()).mkdir("site");
    ScriptedDialogs dialogs;
    TOpenDialog dialog;
    dialog.setTitle("htpasswd öffnen");
    dialog.setFilter("htpasswd Dateien|.htpasswd*");
    dialog.setDefaultExt("htpasswd");

    dialogs.pickFile(folder.file("site/neu"));
    // The picked name has no extension, so the default one is added: site/neu becomes
    // site/neu.htpasswd. The folder of the pick becomes the current directory of the process.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), folder.file("site/neu.htpasswd"));
    EXPECT_EQ(QDir::currentPath(), folder.file("site"));

    dialogs.cancelFile();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), folder.file("site/neu.htpasswd"));
    EXPECT_EQ(QDir::currentPath(), folder.file("site"));

    // This is the second request, the cancelled one, and it starts from the name the first pick
    // left. The filter string has been split at the bar into description and pattern.
    const OpenFileRequest& asked = dialogs.records().back().request;
    EXPECT_EQ(asked.title, "htpasswd öffnen");
    EXPECT_EQ(asked.filterDescription, "htpasswd Dateien");
    EXPECT_EQ(asked.filterPattern, ".htpasswd*");
    EXPECT_EQ(asked.fileName, folder.file("site/neu.htpasswd"));
}

TEST(QtFileDialog, ShowsHiddenFilesAndAcceptsATypedNameOfAMissingFile)
{
    testing_support::ScratchFolder folder;
    const OpenFileRequest request{"htpasswd öffnen", "htpasswd Dateien", ".htpasswd*", "htpasswd",
                                  QString()};
    const std::optional<QString> picked = withRealBox(
        [&] { return dialogs().openFile(request); },
        [](QDialog& box) {
            // The cast is unchecked and holds only while openFile() shows Qt's own dialog rather
            // than the desktop's. The child named fileNameEdit is the name field of that Qt
            // dialog.
            auto& fileDialog = static_cast<QFileDialog&>(box);
            EXPECT_EQ(fileDialog.windowTitle(), "htpasswd öffnen");
            EXPECT_TRUE(fileDialog.filter() & QDir::Hidden);
            EXPECT_EQ(fileDialog.nameFilters(), QStringList{"htpasswd Dateien (.htpasswd*)"});
            auto* name = box.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("neu");
            QTest::keyClick(name, Qt::Key_Return);
        });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, folder.file("neu.htpasswd"));
}

TEST(QtFileDialog, LeavesNoSettingsInTheUsersHome)
{
    testing_support::ScratchFolder home;
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // Set along with HOME, because an XDG_CONFIG_HOME from the environment would take precedence
    // over .config in the home folder.
    qputenv("XDG_CONFIG_HOME", home.file(".config").toLocal8Bit());
    withRealBox(
        [] {
            return dialogs().openFile({"t", "d", "*", "", QString()});
        },
        [](QDialog& box) { box.reject(); });
    qputenv("HOME", previousHome);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    // QFileDialog can save its history and last folder even when it is cancelled, so the whole
    // home folder has to stay empty.
    EXPECT_EQ(testing_support::entries(home.path()), QStringList());
}
