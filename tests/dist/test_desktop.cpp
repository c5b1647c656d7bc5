// Qt's own texts as the program loads them: German in the standard dialogs and the edit fields'
// context menus, and Qt's English when the catalogue is missing. The icon from the resources.

#include "TestSupport.h"

#include "Desktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <ostream>

namespace {

// Installed for one test only, so the other tests see Qt untranslated.
class InstalledTranslator
{
public:
    // Keeps only a reference, so the translator must outlive this object. The tests declare the
    // translator first: destruction runs in reverse order and takes it out of the application
    // before it goes itself.
    explicit InstalledTranslator(QTranslator& translator) : m_translator(translator)
    {
        QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&m_translator); }

private:
    QTranslator& m_translator;
};

// The menu belongs to the edit, so it is read while the edit lives.
template <typename Edit> QStringList contextMenuTexts()
{
    Edit edit;
    QStringList texts;
    // An action's text may carry its shortcut after a tab, so only the part before the first tab
    // is kept: "&Copy", a tab and "Ctrl+C" give "&Copy". Separators have no label and would add
    // empty strings.
    for (const QAction* action : edit.createStandardContextMenu()->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

struct MenuCase
{
    const char* name;
    QStringList (*texts)();
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// MenuCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const MenuCase& menuCase, std::ostream* out)
{
    *out << menuCase.name;
}

class QtGermanMenu : public testing::TestWithParam<MenuCase>
{
};

TEST_P(QtGermanMenu, SpeaksGerman)
{
    // Taken before the translator is installed. The check for "&Copy" shows that the menu starts
    // out in English, so the German below can only come from the catalogue. Each call builds a new
    // edit and menu, which is why the second call sees the new language.
    const QStringList english = GetParam().texts();
    ASSERT_TRUE(english.contains(QStringLiteral("&Copy"))) << english.join(u' ').toStdString();

    QTranslator translator;
    ASSERT_TRUE(desktop::loadQtGerman(translator));
    const InstalledTranslator installed(translator);
    const QStringList german = GetParam().texts();
    EXPECT_EQ(german,
              (QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                           QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
                           QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
                           QStringLiteral("Alles auswählen")}))
        << german.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Edits, QtGermanMenu,
    testing::Values(MenuCase{"LineEdit", contextMenuTexts<QLineEdit>},
                    MenuCase{"PlainTextEdit", contextMenuTexts<QPlainTextEdit>}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST(QtGerman, FileDialogSpeaksGerman)
{
    QTranslator translator;
    ASSERT_TRUE(desktop::loadQtGerman(translator));
    const InstalledTranslator installed(translator);
    // Asks for the text by its context and source string, without opening a dialog. Without a
    // matching entry translate() returns "Look in:" itself, and the comparison fails.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
}

// The program's set-up, not only the loader: in German, Qt's own dialogs and menus speak German
// too; in English, Qt stays English beside the program's English.
TEST(QtGerman, TheProgramsSetUpInstallsItForGermanOnly)
{
    const struct
    {
        desktop::Language language;
        const char* qtText;      // Qt's file dialog's "Look in:"
        const char* programText; // the program's "Abbrechen" of its boxes
    } cases[] = {
        {desktop::Language::German, "Suchen in:", "Abbrechen"},
        {desktop::Language::English, "Look in:", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtText);
        const desktop::ProgramSetup setup(c.language);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
                  QString::fromUtf8(c.qtText));
        EXPECT_EQ(QCoreApplication::translate("platform", "Abbrechen"),
                  QString::fromUtf8(c.programText));
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"))
        << "a translator outlived its set-up";
}

TEST(QtGerman, MissingCatalogueLeavesQtEnglish)
{
    const QTemporaryDir empty;
    QTranslator translator;
    EXPECT_FALSE(desktop::loadQtGerman(translator, empty.path()));
    EXPECT_TRUE(translator.isEmpty());
}

TEST(ApplicationIcon, HoldsEveryListedSizeFromTheResources)
{
    QList<QSize> listed;
    // The macro stands for a comma-separated list, which the braces turn into something to loop
    // over. Only the found sizes are sorted below, so the macro has to list its sizes in ascending
    // order.
    for (const int size : {PFORTWERK_ICON_SIZES})
        listed << QSize(size, size);
    QList<QSize> found = desktop::applicationIcon().availableSizes();
    std::sort(found.begin(), found.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(found, listed);
}

TEST(ApplicationIdentity, NamesTheProgramWithItsProductVersion)
{
    desktop::setApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "Pfortwerk");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "3.0");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "de.pfortwerk.Pfortwerk");
}

TEST(ApplicationIcon, ComesOnceTheWindowIsOnTheScreen)
{
    // A widget without an icon of its own reports the application's icon. That one is cleared
    // first, or the isNull() check below could fail because of an icon set elsewhere.
    QGuiApplication::setWindowIcon(QIcon());
    QWidget window;
    // The native window handle exists only once the widget has been shown, so show() has to come
    // before windowHandle() is dereferenced.
    window.show();
    desktop::setApplicationIconOnceExposed(*window.windowHandle());
    EXPECT_TRUE(window.windowIcon().isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The icon may arrive later than the expose event, so events are processed until it is there
    // or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.windowIcon().isNull(); }));
    EXPECT_EQ(window.windowIcon().availableSizes(), desktop::applicationIcon().availableSizes());
}

} // namespace
