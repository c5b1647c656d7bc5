#include "TestSupport.h"

#include "Clipboard.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "PasswordList.h"
#include "Startup.h"
#include "TOpenDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

using namespace testing_support;

namespace {

class MainWindow : public MainWindowFixture
{
};

} // namespace

TEST_F(MainWindow, StartsCollapsedWithAnEmptyListAndTheAddUserPanelOutOfSight)
{
    EXPECT_EQ(window().windowTitle(), "Pfortwerk 3.0");
    EXPECT_EQ(window().size(), QSize(303, 337));
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_FALSE(window().windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window().pos(), QPoint(361, 184));
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(countLabel(), "0  Benutzer");
    EXPECT_EQ(window().new_user->pos(), QPoint(-500, -500));
    // Out of sight and hidden too, so that no key and no screen reader reaches it.
    EXPECT_FALSE(window().new_user->isVisible());
    EXPECT_TRUE(window().ListBox1->isVisible());
    EXPECT_EQ(window().accessbutton->text(), "hta&ccess >>");
    EXPECT_TRUE(window().Timer1->isActive());
    EXPECT_TRUE(window().Timer2->isActive());
    // The editor's half lies beyond the client width.
    EXPECT_GE(window().flatmemo->mapTo(&window(), QPoint(0, 0)).x(), window().width());

    ASSERT_NE(new_project_form, nullptr);
    EXPECT_FALSE(new_project_form->isVisible());
    EXPECT_EQ(new_project_form->windowTitle(), "Neues Projekt erstellen");
    EXPECT_EQ(dialogs.records().size(), 0u);
}

TEST(StartUp, EmptiesTheClipboardWhateverItHeld)
{
    auto* data = new QMimeData;
    data->setText("from another program");
    data->setData("image/png", "not really a picture");
    QGuiApplication::clipboard()->setMimeData(data);

    const auto window = createWindows();

    // Either no data object or one without formats counts as an empty clipboard.
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(left == nullptr || left->formats().isEmpty());
    EXPECT_FALSE(platform::clipboard::text().has_value());
}

TEST_F(MainWindow, AcceleratorsClickTheirButtons)
{
    writeBytes(folder->file(".htpasswd"), "b:2\r\na:1\r\n");

    dialogs.pickFile(".htpasswd");
    pressAlt(Qt::Key_Odiaeresis);
    EXPECT_EQ(shownLines(), (QStringList{"a:1", "b:2"}));

    writeBytes(folder->file(".htpasswd"), "c:3\r\n");
    pressAlt(Qt::Key_R);
    EXPECT_EQ(shownLines(), QStringList{"c:3"});

    // The entry goes straight into the list, so d:4 can reach the file only through the save that
    // follows.
    window().passwordList().add("d:4");
    pressAlt(Qt::Key_S);
    EXPECT_EQ(readBytes(folder->file(".htpasswd")), "c:3\r\nd:4\r\n");
    EXPECT_EQ(dialogs.records().size(), 1u); // the open dialog, nothing else
}

TEST_F(MainWindow, ClosingItEndsTheProgramWithoutAQuestionWhateverElseIsOpen)
{
    window().accessbuttonClick();
    window().SpeedButton1Click();
    ASSERT_TRUE(new_project_form->isVisible());

    // The program's own loop: it ends when the last window that counts has closed.
    QTimer::singleShot(0, &window(), [this] { window().close(); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(dialogs.records().size(), 0u);
}

// The question the collapse asks: "&Ja" saves, "&Nein" drops the text, the box's title bar keeps
// the window open; a save that fails keeps it open too, the text still unsaved.
TEST_F(MainWindow, ClosingWithUnsavedEditorTextAsksFirst)
{
    const QString file = folder->file(".htaccess");
    const struct
    {
        const char* row;
        bool picked; // a file was opened into the editor; otherwise its save fails
        ModalResult answer;
        bool closes;
        QByteArray onDisk;
        QStringList messages;
    } cases[] = {
        // First, while no file was ever opened: a save has no name to go to.
        {"a failed save keeps it open",
         false,
         ModalResult::Yes,
         false,
         "alt",
         {"Eingabe konnte nicht gespeichert werden!"}},
        {"yes saves", true, ModalResult::Yes, true, "alt!", {}},
        {"no drops the text", true, ModalResult::No, true, "alt", {}},
        {"the title bar keeps it open", true, ModalResult::Cancel, false, "alt", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(file, "alt");
        window().show();
        if (c.picked)
            openAccessFile(file);
        if (!window().flatmemo->isVisible())
            window().accessbuttonClick();
        typeAtEndOfAccessText("!");
        dialogs.answer(c.answer);

        EXPECT_EQ(window().close(), c.closes);

        const QString name = window().open_access->FileName();
        EXPECT_EQ(dialogs.texts(Kind::Confirmation),
                  QStringList{"Die Datei " + name +
                              " wurde bearbeitet!\n\rMöchten Sie die Änderung speichern?"});
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(readBytes(file), c.onDisk);
        EXPECT_EQ(window().isVisible(), !c.closes);
        EXPECT_EQ(window().flatmemo->Modified(), c.answer != ModalResult::Yes || !c.closes);
    }
}
