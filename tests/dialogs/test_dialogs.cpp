#include "TestSupport.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "FileIO.h"
#include "Guard.h"
#include "ScriptedDialogs.h"
#include "StrictDialogs.h"
#include "TestFiles.h"
#include "TOpenDialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <stdexcept>

using namespace platform;
using testing_support::QtDialogsInstalled;
using testing_support::ScriptedDialogs;

namespace {

// Runs `act` on the real box once it is up, then returns what the box answered.
template <typename Show, typename Act> auto withRealBox(Show show, Act act)
{
    QDialog* seen = nullptr;
    // Must be queued before show(), which blocks in the box's own event loop; the timer fires
    // inside that loop. The action has to close the box, or show() would not return.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (seen)
            act(*seen);
    });
    auto result = show();
    // Still null if show() returned without a modal dialog, in which case the action never ran and
    // the caller's checks in it were skipped.
    EXPECT_NE(seen, nullptr);
    return result;
}

// Lists the captions in the order in which findChildren finds the buttons and marks the default
// one with a star, so that one comparison covers number, order, wording and default: "&Ja*",
// "&Nein".
QStringList buttonCaptions(const QDialog& box)
{
    QStringList captions;
    for (const QPushButton* b : box.findChildren<QPushButton*>())
        captions << b->text() + (b->isDefault() ? "*" : "");
    return captions;
}

} // namespace

TEST(QtBoxes, ConfirmationAnswersByButtonEscapeAndTitleBar)
{
    const QtDialogsInstalled qt;
    const struct
    {
        const char* how;
        std::function<void(QDialog&)> act;
        // Closing by the title bar is told apart from a refusal: Escape counts as No, close as
        // Cancel.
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
                            c.act(box);
                        });
        EXPECT_EQ(answer, c.expected) << c.how;
    }
}

TEST(QtBoxes, MessageAndErrorBoxesHaveOneOkAndTheApplicationTitle)
{
    const QtDialogsInstalled qt;
    for (bool error : {false, true}) {
        QString text;
        withRealBox(
            [&] {
                error ? showErrorBox("Stream-Write-Fehler") : showMessage("Hallo");
                // withRealBox keeps the result of show() in a variable, which a void call could
                // not fill.
                return 0;
            },
            [&](QDialog& box) {
                EXPECT_EQ(box.windowTitle(), "Pfortwerk");
                EXPECT_EQ(buttonCaptions(box), QStringList{"OK*"});
                // Joins the texts of all labels, so the test need not know which label holds the
                // message, and a stray second text would fail it.
                for (const QLabel* l : box.findChildren<QLabel*>())
                    text += l->text();
                QTest::keyClick(&box, Qt::Key_Escape);
            });
        // The error box adds the full stop itself; the plain message stays as it was passed.
        EXPECT_EQ(text, error ? "Stream-Write-Fehler." : "Hallo");
    }
}

TEST(QtBoxes, LongTextsWrapAtHalfTheScreenWidth)
{
    const QtDialogsInstalled qt;
    withRealBox(
        [] {
            // 400 words of five characters each, spaces included, give 2000 characters, far too
            // long for one line. The spaces matter, because word wrap breaks the text there.
            showMessage(QString(400, 'x').replace(QLatin1Char('x'), "wort "));
            return 0;
        },
        [](QDialog& box) {
            const int half = box.screen()->availableGeometry().width() / 2;
            for (const QLabel* l : box.findChildren<QLabel*>()) {
                // Labels without text, such as one that shows only an icon, are not bound to the
                // width.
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
    const QtDialogsInstalled qt;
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
                            // Half of a surrogate pair has no bytes: refused alone.
                            for (QChar c : QStringLiteral("geh") + QChar(char16_t(0xD800)) +
                                               QStringLiteral("eim"))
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

TEST(QtBoxes, ARefusalHintShowsAtTheFieldUntilTheNextKey)
{
    const QtDialogsInstalled qt;
    QWidget window;
    window.resize(300, 100);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    dialogs().refusalHint(field, "Nicht hier.");
    auto* hint = window.findChild<QLabel*>("refusalHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Nicht hier.");
    // The field begins at 10 and is 20 high, so the hint's top lies at 30 in the window, directly
    // under the field. The hint's geometry is in screen coordinates, hence the mapping.
    EXPECT_EQ(hint->geometry().top(), window.mapToGlobal(QPoint(0, 30)).y());
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_FALSE(hint->isVisible());
}

TEST(Guard, AFailingHandlerShowsTheDefaultErrorBoxAndReturns)
{
    ScriptedDialogs dialogs;
    runGuarded([] { throw EWriteError(); });
    // An exception without a message of its own making shows its what() text with a full stop
    // added: "kaputt" becomes "kaputt.". The bad_alloc below gets a fixed German text instead.
    runGuarded([] { throw std::runtime_error("kaputt"); });
    runGuarded([] { throw std::bad_alloc(); });
    // Shows that the failures before it left runGuarded working and that a handler which does not
    // throw runs to its end.
    bool ranOn = false;
    runGuarded([&] { ranOn = true; });
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              (QStringList{"Stream-Write-Fehler.", "kaputt.", "Zu wenig Arbeitsspeicher."}));
    EXPECT_EQ(dialogs.records().front().title, "Pfortwerk");
}

TEST(Guard, TheApplicationCatchesWhatAHandlerLetsThrough)
{
    ScriptedDialogs dialogs;
    QTimer timer;
    timer.setSingleShot(true);
    // Thrown straight from the slot without runGuarded, so the exception passes through Qt's event
    // delivery and has to be caught by the application object.
    QObject::connect(&timer, &QTimer::timeout, [] { throw EClipboardError(); });
    timer.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.records().empty(); }));
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              QStringList{"Zwischenablage kann nicht geöffnet werden."});
}

TEST(TOpenDialog, APickChoosesTheWorkingFolderWithoutEnteringItACancelChangesNothing)
{
    testing_support::ScratchFolder folder;
    QDir(folder.path()).mkdir("site");
    ScriptedDialogs dialogs;
    // Held in an optional so that the test can destroy the dialog before its own end and look at
    // the working folder afterwards.
    std::optional<TOpenDialog> owned(std::in_place);
    TOpenDialog& dialog = *owned;
    dialog.setTitle("htpasswd öffnen");
    dialog.setFilter("htpasswd Dateien|.htpasswd*");
    dialog.setDefaultExt("htpasswd");

    // Picked without an extension: the default one is added, which makes "site/neu" into
    // "site/neu.htpasswd".
    dialogs.pickFile(folder.file("site/neu"));
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), folder.file("site/neu.htpasswd"));
    EXPECT_EQ(workingFolder(), folder.file("site"));
    EXPECT_EQ(absoluteName(".htpasswd"), folder.file("site/.htpasswd"));
    // The process stays where it was, so that the folder's mount can go while the program runs.
    EXPECT_EQ(QDir::currentPath(), folder.path());

    dialogs.cancelFile();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), folder.file("site/neu.htpasswd"));
    EXPECT_EQ(workingFolder(), folder.file("site"));

    // The request of the second, cancelled Execute. It starts from the name picked before, and the
    // filter string has been split at the bar into description and pattern.
    const OpenFileRequest& asked = dialogs.records().back().request;
    EXPECT_EQ(asked.title, "htpasswd öffnen");
    EXPECT_EQ(asked.filterDescription, "htpasswd Dateien");
    EXPECT_EQ(asked.filterPattern, ".htpasswd*");
    EXPECT_EQ(asked.fileName, folder.file("site/neu.htpasswd"));

    // The working folder chosen by the pick lasts as long as the dialog object; destroying it
    // brings back the folder from before.
    owned.reset();
    EXPECT_EQ(workingFolder(), folder.path());
}

TEST(QtFileDialog, ShowsHiddenFilesAndAcceptsATypedNameOfAMissingFile)
{
    const QtDialogsInstalled qt;
    testing_support::ScratchFolder folder;
    // The last field, the file name to start from, is empty, so the name typed below is the only
    // one in play.
    const OpenFileRequest request{"htpasswd öffnen", "htpasswd Dateien", ".htpasswd*", "htpasswd",
                                  QString()};
    const std::optional<QString> picked = withRealBox(
        [&] { return dialogs().openFile(request); },
        [](QDialog& box) {
            auto& fileDialog = static_cast<QFileDialog&>(box);
            EXPECT_EQ(fileDialog.windowTitle(), "htpasswd öffnen");
            EXPECT_TRUE(fileDialog.filter() & QDir::Hidden);
            EXPECT_EQ(fileDialog.nameFilters(), QStringList{"htpasswd Dateien (.htpasswd*)"});
            auto* name = box.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // The file does not exist and the name has no extension; the dialog must accept it all
            // the same and add "htpasswd" from the request.
            name->setText("neu");
            QTest::keyClick(name, Qt::Key_Return);
        });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, folder.file("neu.htpasswd"));
}

// Qt finds the folder for the user's settings once per process, at their first use, so only a
// process that starts with the home set shows where the file dialog would leave them. The test
// runs itself again as that process, which opens and closes the dialog.
TEST(QtFileDialog, LeavesNoSettingsInTheUsersHome)
{
    const char* const inFreshProcess = "PFW_TEST_FRESH_HOME";
    if (qEnvironmentVariableIsSet(inFreshProcess)) {
        const QtDialogsInstalled qt;
        withRealBox([] { return dialogs().openFile({"t", "d", "*", "", QString()}); },
                    [](QDialog& box) { box.reject(); });
        return;
    }
    testing_support::ScratchFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.file(".config"));
    environment.insert(inFreshProcess, "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    EXPECT_EQ(testing_support::entries(home.path()), QStringList());
}

TEST(StrictDialogs, AnUnscriptedBoxFailsTheTestWithItsTextAndAnswersAtOnce)
{
    // The spi macros take no local variables: the answers go to statics.
    static platform::ModalResult answer = ModalResult::Yes;
    // Both statics begin with values the strict dialogs must not give, so the checks for Cancel
    // and nullopt further down prove that the answers were really assigned.
    static std::optional<QString> picked = QString("x");
    EXPECT_NONFATAL_FAILURE(showMessage("Hallo"), "unscripted message box \"Pfortwerk\": Hallo");
    EXPECT_NONFATAL_FAILURE(answer = askConfirmation("Wirklich?"),
                            "unscripted confirmation box \"Bestätigung\": Wirklich?");
    EXPECT_NONFATAL_FAILURE(showErrorBox("Stream-Write-Fehler"),
                            "unscripted error box \"Pfortwerk\": Stream-Write-Fehler.");
    // The failure text names the box's title and, for a file dialog, the suggested file name, here
    // "alt".
    EXPECT_NONFATAL_FAILURE(picked = dialogs().openFile({"htpasswd öffnen", "d", "*", "", "alt"}),
                            "unscripted file dialog \"htpasswd öffnen\": alt");
    EXPECT_EQ(answer, ModalResult::Cancel);
    EXPECT_EQ(picked, std::nullopt);

    // A scripted seam takes over for its lifetime and gives the strict one back.
    {
        ScriptedDialogs scripted;
        showMessage("Hallo");
        EXPECT_EQ(scripted.texts(ScriptedDialogs::Kind::Message), QStringList{"Hallo"});
    }
    // The scripted dialogs went out of scope above, so the same call must fail the test again.
    EXPECT_NONFATAL_FAILURE(showMessage("danach"), "danach");
}
