// Every control a user can reach, in both windows and the boxes, as a screen reader and an English
// user meet it: each has a name, under English no caption is German, and no two buttons of a
// window share an accelerator. One table of states, walked in both languages.

#include "TestSupport.h"

#include "Desktop.h"
#include "Dialogs.h"
#include "MainTexts.h"
#include "MainWindowFixture.h"
#include "new_project.h"
#include "StrictDialogs.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>

using namespace testing_support;

namespace {

// The catalogue's German sources whose English differs: none of them may show under English.
std::set<QString> germanOnlyTexts()
{
    QFile file(QStringLiteral(PFORTWERK_TRANSLATIONS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::set<QString> german;
    QString source;
    // A source is kept until its translation arrives, so this relies on the catalogue giving the
    // source first within each message. Reading an element's text also moves the reader to that
    // element's end, and the loop goes on from there.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source")
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"translation") {
            const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Texts that are the same in both languages are left out, or they would be reported as
            // German under English.
            if (english != source)
                german.insert(source);
        }
    }
    return german;
}

// Labels count as controls here because their text is read and may carry a mnemonic. Plain
// containers do not, so they need no name.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLabel*>(widget);
}

// Shown, inside its window's client area and not covered by a sibling.
bool reachable(QWidget* widget)
{
    // Being visible is not enough in Qt: a panel parked outside the client area still counts as
    // visible. Its rectangle, mapped to window coordinates, then misses the window's own.
    QWidget* window = widget->window();
    return widget->isVisible() &&
           QRect(widget->mapTo(window, QPoint()), widget->size()).intersects(window->rect()) &&
           !widget->visibleRegion().isEmpty();
}

struct Seen
{
    QStringList nameless;     // controls a screen reader could not name
    QStringList texts;        // everything a user reads: captions, hints, names, titles
    QStringList accelerators; // "window: letter" for each clash
};

// Gives the lower-case letter after the first single ampersand, or a null character when there is
// none. A doubled ampersand stands for a literal one and is skipped as a pair: "A && &B" gives
// 'b'. An ampersand at the very end marks nothing, as the loop stops one character before it.
QChar accelerator(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1].toLower();
            ++i;
        }
    }
    return {};
}

// Adds what one window shows to the record. Letters are collected per call, so the same letter in
// two windows is no clash.
void walk(QWidget& window, Seen& seen)
{
    seen.texts << window.windowTitle();
    std::map<QChar, QString> letters;
    // The search goes down through all levels and also finds dialogs owned by the window. These
    // are skipped as windows, though controls inside them would still be found.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isControl(widget) || widget->isWindow())
            continue;
        // A mnemonic acts while its button or label is shown, in sight or not.
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        const auto* label = qobject_cast<QLabel*>(widget);
        QString caption;
        if (button)
            caption = button->text();
        else if (label && label->buddy())
            caption = label->text();
        // This comes before the reachable check on purpose: a control parked out of sight still
        // takes part in the clash test but is not asked for a name.
        if (widget->isVisible() && !caption.isEmpty()) {
            const QChar letter = accelerator(caption);
            // When the letter is taken, emplace leaves the first owner in the map, so the message
            // can name both controls.
            if (!letter.isNull() && !letters.emplace(letter, widget->objectName()).second)
                seen.accelerators << window.objectName() + ": " + letter + " " + letters[letter] +
                                         " " + widget->objectName();
        }
        if (!reachable(widget))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        // A name made of blanks counts as no name, since nothing would be read out.
        if (name.trimmed().isEmpty())
            seen.nameless << widget->objectName() + " (" + widget->metaObject()->className() + ")";
        seen.texts << name << face->text(QAccessible::Description) << widget->toolTip();
        if (button)
            seen.texts << button->text();
        if (label)
            seen.texts << label->text();
    }
}

class DesktopWalk : public MainWindowFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        // The windows take their texts when they are made: the catalogue comes first.
        if (english()) {
            // A failed load ends SetUp at once, so no window is walked with the wrong language.
            ASSERT_TRUE(desktop::loadProgramEnglish(m_english));
            QCoreApplication::installTranslator(&m_english);
        }
        MainWindowFixture::SetUp();
    }
    // Undoes SetUp in reverse order, so the next test does not inherit the English texts. In the
    // German run nothing was installed, and removing the translator then has no effect.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QCoreApplication::removeTranslator(&m_english);
    }
    bool english() const { return GetParam(); }

    // Walks the real box that `show` raises while it is up, then closes it.
    void walkBox(const std::function<void()>& show, Seen& seen)
    {
        const QtDialogsInstalled qt;
        bool walked = false;
        // Queued before the box is raised, because show() does not return while the box is up. The
        // box's own event loop runs this, and reject() ends that loop; without it the test would
        // hang.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                walk(*box, seen);
                walked = true;
                box->reject();
            }
        });
        show();
        // Fails when no modal dialog was up as the timer fired, which would otherwise look like a
        // box without faults.
        EXPECT_TRUE(walked);
    }

private:
    QTranslator m_english;
};

TEST_P(DesktopWalk, EveryReachableControlHasANameInOneLanguageWithoutClashes)
{
    writeBytes(folder->file(".htpasswd"), "anna:abgOeLfPimXQo\r\n");
    openPasswordFile(folder->file(".htpasswd"));
    // Each visit opens its state, walks it and closes it again, so the next one starts from the
    // plain main window. The access editor is left by the same button that opened it.
    const struct
    {
        const char* state;
        std::function<void(Seen&)> visit;
    } states[] = {
        {"main window",
         [&](Seen& s) {
             walk(window(), s);
             // The open dialog of "&Öffnen", as the window asked for it.
             for (const ScriptedDialogs::Record& r : dialogs.records())
                 s.texts << r.request.title << r.request.filterDescription;
         }},
        {"add-user panel",
         [&](Seen& s) {
             window().neuClick();
             walk(window(), s);
             window().can_buttonClick();
         }},
        {"access editor",
         [&](Seen& s) {
             window().accessbuttonClick();
             walk(window(), s);
             window().accessbuttonClick();
         }},
        {"new-project dialog",
         [&](Seen& s) {
             window().SpeedButton1Click();
             walk(*new_project_form, s);
             new_project_form->hide();
         }},
        {"message box",
         [&](Seen& s) { walkBox([] { platform::showMessage(main_texts::noPasswordFile()); }, s); }},
        {"confirmation box",
         [&](Seen& s) {
             walkBox([] { platform::askConfirmation(main_texts::replacePassword("anna")); }, s);
         }},
        {"error box",
         [&](Seen& s) { walkBox([] { platform::showErrorBox(main_texts::saveFailed()); }, s); }},
        {"password question",
         [&](Seen& s) {
             walkBox([] { platform::askPassword(main_texts::passwordFor("anna")); }, s);
         }},
    };
    const std::set<QString> german = germanOnlyTexts();
    // An empty set would let the English run pass with nothing to compare against.
    ASSERT_GT(german.size(), 0u);
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        // A fresh record for each state ties every finding to the state named in the trace.
        Seen seen;
        state.visit(seen);
        EXPECT_EQ(seen.nameless, QStringList());
        EXPECT_EQ(seen.accelerators, QStringList());
        QStringList shownGerman;
        for (const QString& text : seen.texts)
            if (german.count(text))
                shownGerman << text;
        // The German run is the counter-check: each state must show at least one text of the set,
        // which proves that the walk reads the texts the English run has to find gone.
        if (english())
            EXPECT_EQ(shownGerman, QStringList());
        else
            EXPECT_FALSE(shownGerman.isEmpty());
    }
    // The context menu is a scope of its own.
    std::set<QChar> menuLetters;
    // An action without a mnemonic gives the null character, which the set also takes only once.
    // So at most one entry of the menu may lack a letter.
    for (const QAction* action : window().list_menu->actions())
        EXPECT_TRUE(menuLetters.insert(accelerator(action->text())).second)
            << action->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopWalk, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The suffix becomes part of the test's name, so a failure tells the
                             // language.
                             return info.param ? "English" : "German";
                         });

TEST(ProgramLanguage, IsEnglishOnlyWhereTheUserPrefersEnglishToGerman)
{
    using desktop::Language;
    // The first English or German entry in the user's list decides, whatever its region: French
    // before English gives English, German before English gives German. With neither in the list,
    // or with no list, it is German.
    const struct
    {
        QStringList uiLanguages;
        Language expected;
    } cases[] = {
        {{"en-US"}, Language::English},
        {{"en-GB", "de-DE"}, Language::English},
        {{"de-AT"}, Language::German},
        {{"de-DE", "en-US"}, Language::German},
        {{"fr-FR", "en-US"}, Language::English},
        {{"fr-FR"}, Language::German},
        {{"C"}, Language::German},
        {{}, Language::German},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop::programLanguage(c.uiLanguages), c.expected)
            << c.uiLanguages.join(u',').toStdString();
}

// After merging texts from other work the catalogue may hold new texts: each needs its English,
// with the same placeholders and an accelerator where the German has one, and none ends a line
// the German way, with a blank before "!" or "?", or with "!" at all.
TEST(EnglishCatalogue, TranslatesEveryTextKeepingPlaceholdersAndAccelerators)
{
    QFile file(QStringLiteral(PFORTWERK_TRANSLATIONS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    int messages = 0;
    const auto marks = [](const QString& text) {
        QStringList found;
        for (const char* mark : {"%1", "%2", "%n"})
            if (text.contains(mark))
                found << mark;
        if (!accelerator(text).isNull())
            found << "&";
        return found;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == u"translation") {
            ++messages;
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            EXPECT_TRUE(type.isEmpty()) << type.toStdString() << ": " << source.toStdString();
            EXPECT_FALSE(english.isEmpty()) << source.toStdString();
            EXPECT_EQ(marks(english), marks(source)) << source.toStdString();
            for (const QString& line : english.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
                EXPECT_FALSE(line.endsWith(u'!') || line.endsWith(QLatin1String(" ?")))
                    << english.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 0);
}

} // namespace
