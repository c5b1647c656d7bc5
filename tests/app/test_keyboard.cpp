// The window by keyboard alone and as a screen reader sees it: where the focus goes in each state,
// what the keys do there, and that what the accessibility tree reports as showing is in sight.

#include "TestSupport.h"

#include "MainWindowFixture.h"
#include "new_project.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <functional>

using namespace testing_support;

namespace {

// Sends keys to whatever Qt says has the focus rather than to a named control, so a focus in the
// wrong place makes the keys go astray as they would for a user. The static helpers need no
// fixture; the rows of a table get the fixture as an argument for the rest.
class Keyboard : public MainWindowFixture
{
public:
    // For the rows of a table, which see the fixture from outside.
    using MainWindowFixture::dialogs;
    using MainWindowFixture::folder;
    using MainWindowFixture::selectedIndex;
    using MainWindowFixture::window;

protected:
    // The base class has to be set up first, since it provides the folder. The three names differ
    // in their first letter, so typing one letter picks exactly one line, at index 0, 1 or 2. The
    // file is only written here; each test opens it itself.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        writeBytes(folder->file(".htpasswd"),
                   "anna:abgOeLfPimXQo\r\nbert:abgOeLfPimXQo\r\ncarl:abgOeLfPimXQo\r\n");
    }

public:
    // A key as the keyboard sends it: to the control with the focus, or to the window when
    // none has it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // An open menu comes first: it takes the keys while the focus widget behind it stays the
        // same, so Return sent to that widget would miss the menu.
        QWidget* to = QApplication::activePopupWidget();
        if (!to)
            to = QApplication::focusWidget();
        if (!to)
            to = QApplication::activeWindow();
        // In a helper, ASSERT leaves only the helper. The test goes on and reports the focus it
        // finds afterwards.
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key, modifiers);
    }
    static void type(const QString& text)
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        typeKeys(to, text);
    }
    void alt(Qt::Key key) { pressAlt(key); }

    static QString focusName()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    static QString accessibleNameOfFocus()
    {
        QWidget* focus = QApplication::focusWidget();
        QAccessibleInterface* face = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
};

// Each row starts from a freshly opened file with nothing selected, plays its keys, and is then
// checked for the focus, for the name a screen reader gets for it, and for the effect. Keys and
// effect are functions because many rows need checks or waits between two keys.
TEST_F(Keyboard, EveryCommandIsReachedAndTheFocusStaysInSight)
{
    const QByteArray bert = "bert:abgOeLfPimXQo";
    const struct
    {
        const char* row;
        std::function<void(Keyboard&)> keys;
        const char* focus;                  // the control with the focus afterwards
        const char* name;                   // what a screen reader says of it
        std::function<void(Keyboard&)> did; // what the keys changed
    } rows[] = {
        {"after an open the list has the focus; Tab finds nothing else and keeps it",
         [](Keyboard&) { press(Qt::Key_Tab); }, "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) { EXPECT_EQ(k.selectedIndex(), -1); }},
        {"arrows, End, Home and Page Down move the selection",
         [](Keyboard& k) {
             press(Qt::Key_Down);
             EXPECT_EQ(k.selectedIndex(), 0);
             press(Qt::Key_Down);
             EXPECT_EQ(k.selectedIndex(), 1);
             press(Qt::Key_End);
             EXPECT_EQ(k.selectedIndex(), 2);
             press(Qt::Key_Home);
             EXPECT_EQ(k.selectedIndex(), 0);
             press(Qt::Key_PageDown);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) { EXPECT_EQ(k.selectedIndex(), 2); }},
        {"typing a name selects the line it starts", [](Keyboard&) { type(QStringLiteral("b")); },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) { EXPECT_EQ(k.selectedIndex(), 1); }},
        {"the Menu key opens the list's menu, Return copies the line",
         [](Keyboard&) {
             type(QStringLiteral("b"));
             press(Qt::Key_Menu);
             // The target of a key is looked up at the moment it is pressed, so the menu has to be
             // up before Return is sent; otherwise the key would go to the list.
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
             press(Qt::Key_Return);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [bert](Keyboard& k) {
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
             EXPECT_EQ(k.clipboard(), bert);
         }},
        {"Shift+F10 opens it too, Escape closes it and nothing is copied",
         [](Keyboard& k) {
             type(QStringLiteral("b"));
             press(Qt::Key_F10, Qt::ShiftModifier);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
             EXPECT_EQ(QApplication::activePopupWidget(), k.window().list_menu);
             press(Qt::Key_Escape);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) {
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
             EXPECT_EQ(k.clipboard(), QString());
         }},
        {"Ctrl+C on the list copies the selected line",
         [](Keyboard&) {
             type(QStringLiteral("b"));
             press(Qt::Key_C, Qt::ControlModifier);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [bert](Keyboard& k) { EXPECT_EQ(k.clipboard(), bert); }},
        {"Alt+N takes the keyboard into the panel, Tab walks its fields",
         [](Keyboard& k) {
             k.alt(Qt::Key_N);
             EXPECT_EQ(focusName(), "benutzer");
             press(Qt::Key_Tab);
         },
         "passwort", "Passwort:",
         [](Keyboard& k) { EXPECT_EQ(k.window().new_user->pos(), Tmain_form::AddUserPanelShown); }},
        {"the panel's Abbrechen by keyboard gives the focus back to the list",
         [](Keyboard& k) {
             k.alt(Qt::Key_N);
             type(QStringLiteral("neu"));
             // From the user name, the four Tabs pass the password, the method and the OK button
             // and end on Abbrechen. A control added to the panel's tab order changes this number.
             for (int i = 0; i < 4; ++i)
                 press(Qt::Key_Tab);
             EXPECT_EQ(focusName(), "can_button");
             press(Qt::Key_Space);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) {
             EXPECT_EQ(k.window().new_user->pos(), Tmain_form::AddUserPanelHidden);
             EXPECT_EQ(k.window().benutzer->text(), "neu");
         }},
        {"keys typed after the editor collapsed do not reach its text",
         [](Keyboard& k) {
             k.alt(Qt::Key_C);
             press(Qt::Key_Tab);
             EXPECT_EQ(focusName(), "flatmemo");
             type(QStringLiteral("x"));
             // Collapsing the editor with changed text asks a question, so the answer is prepared
             // just before the second Alt+C. The "ZZZ" is typed while the editor is away, and the
             // third Alt+C brings it back with only the "x" in it.
             k.dialogs.answer(ModalResult::No);
             k.alt(Qt::Key_C);
             type(QStringLiteral("ZZZ"));
             k.alt(Qt::Key_C);
         },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard& k) {
             EXPECT_EQ(k.window().flatmemo->toPlainText(), "x");
             EXPECT_EQ(k.dialogs.texts(Kind::Confirmation).size(), 1);
         }},
        {"the editor's open leaves the keyboard in its text",
         [](Keyboard& k) {
             writeBytes(k.folder->file(".htaccess"), "AuthType Basic\r\n");
             k.alt(Qt::Key_C);
             // The file is chosen in advance because the file dialog comes up while Alt+E is being
             // handled.
             k.dialogs.pickFile(k.folder->file(".htaccess"));
             k.alt(Qt::Key_E);
         },
         "flatmemo", "Text der Datei .htaccess",
         [](Keyboard& k) { EXPECT_EQ(k.window().flatmemo->toPlainText(), "AuthType Basic\n"); }},
        {"the new-project dialog takes the keyboard and gives it back when it closes",
         [](Keyboard& k) {
             k.alt(Qt::Key_P);
             // The dialog becomes the active window only once events are processed, and its focus
             // can be checked only after that.
             ASSERT_TRUE(
                 QTest::qWaitFor([] { return QApplication::activeWindow() == new_project_form; }));
             EXPECT_EQ(focusName(), "name");
             pressAltOn(new_project_form, Qt::Key_A);
             ASSERT_TRUE(
                 QTest::qWaitFor([&k] { return QApplication::activeWindow() == &k.window(); }));
         },
         "ListBox1", "Einträge der Passwortdatei",
         [](Keyboard&) { EXPECT_FALSE(new_project_form->isVisible()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        // The clipboard is shared by the rows, so a line copied by one would spoil the row that
        // expects nothing copied.
        QGuiApplication::clipboard()->clear();
        dialogs.clear();
        // Offscreen, a closed menu may take the activation with it; the keyboard's search starts
        // anew as after a pause.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }));
        // An empty string resets the search text the list collects. Without this, the "b" of one
        // row could be joined to the "b" of the row before it.
        window().ListBox1->keyboardSearch(QString());
        // Opening the file anew also clears the selection and puts the focus on the list, which
        // the first row relies on.
        openPasswordFile(folder->file(".htpasswd"));
        row.keys(*this);
        EXPECT_EQ(focusName(), row.focus);
        EXPECT_EQ(accessibleNameOfFocus(), QString::fromUtf8(row.name));
        row.did(*this);
        // Back to the start: collapsed, the panel away.
        if (window().new_user->isVisible())
            window().can_buttonClick();
        if (window().flatmemo->isVisible()) {
            // Marked as unchanged first, because collapsing changed text would ask again and no
            // answer is prepared for that here.
            window().flatmemo->setModified(false);
            window().accessbuttonClick();
        }
    }
}

// Every node of the accessibility tree below `face`.
void eachNode(QAccessibleInterface* face, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(face);
    // Visits a node before its children. An interface may return null for a child, and such a
    // child is skipped together with whatever is below it.
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* child = face->child(i))
            eachNode(child, visit);
}

// Walks the accessibility tree in each state and collects the names of offending controls instead
// of stopping at the first, so one failure lists them together.
TEST_F(Keyboard, AScreenReaderIsToldOnlyWhatIsInSightByNamesWithoutAmpersands)
{
    openPasswordFile(folder->file(".htpasswd"));
    QWidget* const project = new_project_form;
    const struct
    {
        const char* state;
        std::function<void(Keyboard&)> enter;
        QWidget* window;
        std::vector<const char*> showing; // among others
    } states[] = {
        {"start", [](Keyboard&) {}, &window(), {"ListBox1", "offnen", "speichern", "accessbutton"}},
        {"add-user panel",
         [](Keyboard& k) { k.window().neuClick(); },
         &window(),
         {"new_user", "benutzer", "passwort", "verfahren", "ok_button"}},
        {"editor",
         [](Keyboard& k) { k.window().accessbuttonClick(); },
         &window(),
         {"flatmemo", "SpeedButton2", "SpeedButton3", "ListBox1"}},
        {"editor collapsed again",
         [](Keyboard& k) {
             k.window().accessbuttonClick();
             k.window().accessbuttonClick();
         },
         &window(),
         {"ListBox1"}},
        {"new-project dialog",
         [](Keyboard& k) { k.window().SpeedButton1Click(); },
         project,
         {"name", "pfad", "SpeedButton1"}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        state.enter(*this);
        // Accessible rectangles are in screen coordinates, so the window's area is converted to
        // them as well.
        const QRect client(state.window->mapToGlobal(QPoint()), state.window->size());
        QStringList outOfSight;
        QStringList ampersands;
        QStringList shown;
        eachNode(QAccessible::queryAccessibleInterface(state.window), [&](QAccessibleInterface* n) {
            auto* widget = qobject_cast<QWidget*>(n->object());
            // Nodes that are not widgets, such as the lines of the list, are left out, and so is
            // what already reports itself as invisible. A panel merely moved outside the window
            // without being hidden would get past this check and be caught by the next one.
            if (!widget || n->state().invisible)
                return;
            shown << widget->objectName();
            // Any overlap with the window counts as in sight; a control that is partly cut off
            // passes.
            if (!n->rect().intersects(client))
                outOfSight << widget->objectName();
            const QString name = n->text(QAccessible::Name);
            if (name.contains(u'&'))
                ampersands << widget->objectName() + ": " + name;
        });
        EXPECT_EQ(outOfSight, QStringList());
        EXPECT_EQ(ampersands, QStringList());
        // The list names only some of the controls that must be showing. It also guards against an
        // empty walk, for which the two checks above would pass without having looked at anything.
        for (const char* control : state.showing)
            EXPECT_TRUE(shown.contains(QLatin1String(control))) << control;
        new_project_form->hide();
        if (window().new_user->isVisible())
            window().can_buttonClick();
    }

    // What each window and panel is, and which file each Öffnen and Speichern button means.
    const auto role = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->role();
    };
    EXPECT_EQ(role(&window()), QAccessible::Window);
    EXPECT_EQ(role(project), QAccessible::Dialog);
    EXPECT_EQ(role(window().new_user), QAccessible::Pane);
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(window().offnen), "Passwortdatei öffnen");
    EXPECT_EQ(name(window().speichern), "Passwortdatei speichern");
    EXPECT_EQ(name(window().SpeedButton2), ".htaccess öffnen");
    EXPECT_EQ(name(window().SpeedButton3), ".htaccess speichern");
    // The visible texts differ only in their mnemonic, Alt+Ö here and Alt+E for the other button.
    // A name taken from the text would be "Öffnen" for both, so the accessible name is set apart
    // from it.
    EXPECT_EQ(window().offnen->text(), "&Öffnen");
    EXPECT_EQ(window().SpeedButton2->text(), "Öffn&en");
}

} // namespace
