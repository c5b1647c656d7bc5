#include "TestSupport.h"

#include "AccessSession.h"
#include "AccessText.h"
#include "AnsiCodec.h"
#include "MainWindowFixture.h"
#include "MemoTextCases.h"
#include "TestFiles.h"
#include "TFlatMemo.h"
#include "TOpenDialog.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>

#include <initializer_list>
#include <vector>

using namespace testing_support;

namespace {

const QString SaveFailed = QStringLiteral("Eingabe konnte nicht gespeichert werden!");

class AccessEditor : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The click expands the window, so each test starts with the editor shown.
        window().accessbuttonClick();
    }

    platform::TFlatMemo& memo() { return *window().flatmemo; }

    void open(const QString& fileName)
    {
        dialogs.pickFile(fileName);
        window().SpeedButton2Click();
    }
    // As the user types: the memo's own change, which sets the modified mark.
    void type(const QString& text)
    {
        memo().setFocus();
        // Text goes in behind what is there, wherever the cursor stood. With an empty text this
        // helper only gives the memo the focus and moves the cursor.
        memo().moveCursor(QTextCursor::End);
        QTest::keyClicks(&memo(), text);
    }
    bool saveEnabledAfterTick()
    {
        // The button follows the modified mark at a tick of Timer1, not at the change itself. The
        // wait ends once the timer's slots have run, so the state read below is the new one.
        QSignalSpy tick(window().Timer1, &QTimer::timeout);
        EXPECT_TRUE(tick.wait(1000));
        return window().SpeedButton3->isEnabled();
    }
    QString prompt(const QString& fileName)
    {
        // The break is LF before CR, not CR LF, and the comparison is exact.
        return "Die Datei " + fileName +
               " wurde bearbeitet!\n\rMöchten Sie die Änderung speichern?";
    }
};

// The editor's way with a file, without the window: the session's load made into paragraphs and
// laid into a memo, and the memo read out in the writer's pieces.
struct LoadedAndSaved
{
    QString text;
    QByteArray saved;
};

LoadedAndSaved loadedAndSaved(const QString& fileName)
{
    htaccess::AccessSession session;
    platform::TFlatMemo memo;
    platform::TFlatMemo::Builder builder;
    platform::TFlatMemo::Paragraphs paragraphs(
        [&builder](QString&& piece) { builder.insert(piece); });
    session.load(fileName, [&paragraphs](QByteArrayView shown, qint64, qint64) {
        paragraphs.appendAnsi(shown);
    });
    paragraphs.finish();
    memo.takeText(builder.finish(memo.thread()));
    memo.setEncoding(platform::text::Encoding::Windows1252);

    LoadedAndSaved result{memo.Text(), {}};
    platform::TFlatMemo::ByteReader reader(memo);
    QByteArray piece(qsizetype(64) * 1024, Qt::Uninitialized);
    for (qsizetype count = piece.size(); count == piece.size();) {
        count = reader.read(piece.data(), piece.size());
        result.saved += QByteArrayView(piece).first(count);
    }
    return result;
}

TEST(MemoText, EveryBreakBecomesCrLfTheTextEndsAtANulAndASaveWritesWhatTheMemoHolds)
{
    // Breaks at every place around the pieces of a read and of the memo's paragraphs: a CR LF
    // split by a piece's end must stay one.
    QByteArray manyBreaks;
    QByteArray manyBreaksSaved;
    for (int i = 0; i < 70'000; ++i) {
        const QByteArray line = QByteArray::number(i % 7);
        const char* breaks[] = {"\r\n", "\r", "\n", "\n\r"};
        const char* saved[] = {"\r\n", "\r\n", "\r\n", "\r\n\r\n"};
        manyBreaks += line + breaks[i % 4];
        manyBreaksSaved += line + saved[i % 4];
    }
    const QByteArray megabyte = eightBitLine(1024 * 1024);
    std::vector<MemoTextCase> cases = memoTextCases();
    cases.push_back({"8-bit bytes and a no-break space", "B\xfcro \x80\xa0\x81\x9d\xff",
                     platform::ansi::toUnicode("B\xfcro \x80\xa0\x81\x9d\xff"),
                     "B\xfcro \x80\xa0\x81\x9d\xff"});
    cases.push_back({"a line of a megabyte", megabyte + "\nEnde",
                     platform::ansi::toUnicode(megabyte + "\r\nEnde"), megabyte + "\r\nEnde"});
    cases.push_back({"seventy thousand mixed breaks", manyBreaks,
                     QString::fromLatin1(manyBreaksSaved), manyBreaksSaved});
    ScratchFolder folder;
    for (const MemoTextCase& c : cases) {
        SCOPED_TRACE(c.row);
        writeBytes(folder.file(".htaccess"), c.file);
        const LoadedAndSaved result = loadedAndSaved(folder.file(".htaccess"));
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.saved, c.saved);
    }
}

} // namespace

TEST_F(AccessEditor, TogglesBetweenTheTwoWidthsWhateverItsCaption)
{
    EXPECT_EQ(window().width(), 641);
    EXPECT_EQ(window().accessbutton->text(), "hta&ccess <<");
    // The united rectangle spans the memo and the group box, so one check of its right edge covers
    // both.
    const QRect editor = memo().geometry().united(window().GroupBox4->geometry());
    EXPECT_LE(editor.right(), window().width());

    pressAlt(Qt::Key_C);
    EXPECT_EQ(window().width(), 304);
    // Equal limits pin the size: the user cannot drag the collapsed window wider.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_EQ(window().accessbutton->text(), "hta&ccess >>");

    pressAlt(Qt::Key_C);
    EXPECT_EQ(window().width(), 641);

    // The state is the button's own, not read back from its caption: a caption in another
    // language, or any other, toggles all the same.
    window().accessbutton->setText("htaccess");
    window().accessbuttonClick();
    EXPECT_EQ(window().width(), 304);
    EXPECT_EQ(window().accessbutton->text(), "hta&ccess >>");
    // None of the toggles asked anything, because the memo was never changed.
    EXPECT_EQ(dialogs.records().size(), 0u);
}

TEST_F(AccessEditor, LoadsEveryLineBreakAsCrLfAndSavesTheTextByteForByte)
{
    for (const MemoTextCase& c : memoTextCases()) {
        SCOPED_TRACE(c.row);
        // Unsaved changes are replaced without a question.
        type("unsaved");
        writeBytes(folder->file(".htaccess"), c.file);
        open(folder->file(".htaccess"));
        EXPECT_FALSE(memo().Modified());
        EXPECT_EQ(memo().Text(), c.text);

        // What stood after a NUL was never shown: the save asks before it drops it.
        const bool cut = c.file.contains('\0');
        // The open has left its own record; only the dialogs of the save are to be counted.
        dialogs.clear();
        if (cut)
            dialogs.answer(ModalResult::Yes);
        window().SpeedButton3Click();
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.saved);
        EXPECT_EQ(dialogs.texts(Kind::Confirmation).size(), cut ? 1 : 0);
        EXPECT_EQ(dialogs.texts(Kind::Message), QStringList());
    }
}

// A file that is UTF-8 (ASCII too) is UTF-8 text and saved so; any other is Windows-1252. A typed
// character the file's encoding cannot hold is refused with the reason; where nothing was typed,
// the save gives back the bytes as loaded, whichever way they were read.
TEST_F(AccessEditor, ShowsAndSavesAFileInItsOwnEncoding)
{
    const QString noWindows1252 =
        QStringLiteral("Die Datei ist in Windows-1252 gespeichert, und dieses Zeichen gibt es "
                       "dort nicht. Es kann hier nicht eingegeben werden.");
    const struct
    {
        const char* row;
        QByteArray file;
        QString text;
        QString typed;     // at the end, a key per character
        QByteArray saved;  // what a save writes then
        QStringList hints; // for the typed characters refused
    } cases[] = {
        {"UTF-8",
         "AuthName \"Gr\xc3\xbc\xc3\x9f"
         "e\"\r\n",
         QStringLiteral("AuthName \"Grüße\"\r\n"),
         QStringLiteral("# łódź €"),
         "AuthName \"Gr\xc3\xbc\xc3\x9f"
         "e\"\r\n# \xc5\x82\xc3\xb3"
         "d\xc5\xba \xe2\x82\xac",
         {}},
        {"ASCII",
         "AuthType Basic\r\n",
         "AuthType Basic\r\n",
         QStringLiteral("# ł"),
         "AuthType Basic\r\n# \xc5\x82",
         {}},
        {"Windows-1252",
         "AuthName \"Gr\xfc\xdf"
         "e\"\r\n",
         QStringLiteral("AuthName \"Grüße\"\r\n"),
         QStringLiteral("# ł€"),
         "AuthName \"Gr\xfc\xdf"
         "e\"\r\n# \x80",
         {noWindows1252}},
        {"UTF-8 lines and one in Windows-1252",
         "a \xc3\xa4\r\nb \xe4\r\n",
         QStringLiteral("a Ã¤\r\nb ä\r\n"),
         QStringLiteral("ö"),
         "a \xc3\xa4\r\nb \xe4\r\n\xf6",
         {}},
        // The memo would save a line separator as a line break: the file is read as
        // Windows-1252, and its bytes stay.
        {"UTF-8 with a line separator",
         "a\xe2\x80\xa8"
         "b",
         QStringLiteral("aâ€¨b"),
         QStringLiteral("c"),
         "a\xe2\x80\xa8"
         "bc",
         {}},
        {"UTF-8 cut at the end",
         "a\xc3",
         QStringLiteral("aÃ"),
         QStringLiteral("c"),
         "a\xc3"
         "c",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(folder->file(".htaccess"), c.file);
        open(folder->file(".htaccess"));
        EXPECT_EQ(memo().Text(), c.text);

        memo().setFocus();
        memo().moveCursor(QTextCursor::End);
        typeKeys(&memo(), c.typed);
        QStringList hints;
        for (const auto& r : dialogs.records()) {
            if (r.kind == Kind::Hint)
                hints << r.text;
        }
        EXPECT_EQ(hints, c.hints);
        window().SpeedButton3Click();
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.saved);
        EXPECT_EQ(dialogs.texts(Kind::Message), QStringList());
    }
}

TEST_F(AccessEditor, TypedLineBreaksAreSavedAsCrLf)
{
    writeBytes(".htaccess", "AuthType Basic\n");
    open(folder->file(".htaccess"));
    type("x");
    QTest::keyClick(&memo(), Qt::Key_Return);
    type("y");
    // Shift+Return puts a line separator into the memo where Return starts a new paragraph. Both
    // have to reach the file as CR LF.
    QTest::keyClick(&memo(), Qt::Key_Return, Qt::ShiftModifier);
    type("z");
    window().SpeedButton3Click();
    // The LF that was loaded is saved as CR LF too, and nothing follows the z: four lines, three
    // breaks.
    EXPECT_EQ(readBytes(".htaccess"), "AuthType Basic\r\nx\r\ny\r\nz");
}

TEST_F(AccessEditor, SaveIsEnabledExactlyWhileThereAreUnsavedChanges)
{
    EXPECT_FALSE(saveEnabledAfterTick());
    type("abc");
    EXPECT_TRUE(saveEnabledAfterTick());

    // No file was ever picked: the save fails, the text stays, the mark goes.
    pressAlt(Qt::Key_H);
    EXPECT_EQ(messages(), QStringList{SaveFailed});
    EXPECT_EQ(memo().Text(), "abc");
    EXPECT_FALSE(memo().Modified());
    EXPECT_FALSE(saveEnabledAfterTick());

    // Collapsed, the timer goes on all the same.
    window().accessbuttonClick();
    // The failed save took the mark away, so it needs a new change to enable the button again.
    type("d");
    EXPECT_TRUE(saveEnabledAfterTick());
}

TEST_F(AccessEditor, CollapsingWithUnsavedChangesAsksWhetherToSave)
{
    const struct
    {
        const char* row;
        // Whether the file is opened through the dialog, which adds a record of its own; otherwise
        // the text is put straight into the memo.
        bool picked;
        ModalResult answer;
        QStringList messages;
        QString text;
        bool modified;
        QByteArray onDisk;
    } cases[] = {
        {"yes", true, ModalResult::Yes, {}, "alt neu", false, "alt neu"},
        // The text is kept, still unsaved: nothing the user typed is lost to a failed write.
        {"yes, save fails", false, ModalResult::Yes, {SaveFailed}, "alt neu", true, "alt"},
        {"no", true, ModalResult::No, {}, "alt neu", true, "alt"},
        {"title bar", true, ModalResult::Cancel, {}, "alt neu", true, "alt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        writeBytes(folder->file(".htaccess"), "alt");
        // An empty name leaves the save without a target: that row's Yes ends in a message, and
        // the file keeps "alt".
        const QString current = c.picked ? folder->file(".htaccess") : QString();
        if (c.picked)
            open(current);
        else
            memo().setText("alt");
        window().open_access->setFileName(current);
        type(" neu");
        dialogs.answer(c.answer);

        window().accessbuttonClick();

        // A picked row records the open dialog and then the question, 2 in all. The row whose save
        // fails has no open dialog, but a question and a message: 1 + 1 = 2.
        ASSERT_EQ(dialogs.records().size(), (c.picked ? 2u : 1u) + c.messages.size());
        const auto& asked = dialogs.records()[c.picked ? 1 : 0];
        EXPECT_EQ(asked.title, "Bestätigung");
        EXPECT_EQ(asked.text, prompt(current));
        EXPECT_EQ(messages(), c.messages);
        // The window collapses whatever the answer was, even after Cancel or a failed save.
        EXPECT_EQ(window().width(), 304);
        EXPECT_EQ(window().accessbutton->text(), "hta&ccess >>");
        EXPECT_EQ(memo().Text(), c.text);
        EXPECT_EQ(memo().Modified(), c.modified);
        EXPECT_EQ(readBytes(folder->file(".htaccess")), c.onDisk);

        // Expanding shows the memo as it was; only a changed one asks again.
        window().accessbuttonClick();
        EXPECT_EQ(memo().Text(), c.text);
        dialogs.clear();
        if (c.modified)
            dialogs.answer(ModalResult::No);
        window().accessbuttonClick();
        EXPECT_EQ(dialogs.records().size(), c.modified ? 1u : 0u);
        dialogs.clear();
        // The click above collapsed the window again. This one expands it, and the emptied memo
        // loses its mark, so the next row starts like the first.
        window().accessbuttonClick();
        memo().setText(QString());
    }
}

TEST_F(AccessEditor, ALoadThatFailsNamesThePickAndEmptiesTheMemo)
{
    QDir().mkdir("folder.htaccess");
    QFile large("large.htaccess");
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write("abc");
    ASSERT_TRUE(large.resize(htaccess::MemoCapacity + 1));
    large.close();

    const struct
    {
        const char* row;
        QString typed;
        QString picked;
        const char* why = " nicht gefunden";
    } cases[] = {
        {"missing, typed", "neu", folder->file("neu.htaccess")},
        {"a folder", "folder", folder->file("folder.htaccess"), " ist keine gewöhnliche Datei"},
        {"larger than the memo", "large.htaccess", folder->file("large.htaccess")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        dialogs.clear();
        QDir::setCurrent(folder->path());
        memo().setText("vorher");
        type("!");

        open(c.typed);

        EXPECT_EQ(messages(), QStringList{c.picked + QString::fromUtf8(c.why)});
        EXPECT_EQ(memo().Text(), "");
        EXPECT_FALSE(memo().Modified());
        EXPECT_EQ(window().open_access->FileName(), c.picked);
    }

    // A file of exactly the memo's capacity still loads.
    ASSERT_TRUE(QFile::resize(folder->file("large.htaccess"), htaccess::MemoCapacity));
    dialogs.clear();
    open(folder->file("large.htaccess"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(memo().Text(), "abc");

    // Cancelled: nothing changes, not even the current access file.
    type("x");
    dialogs.cancelFile();
    window().SpeedButton2Click();
    const platform::OpenFileRequest& asked = dialogs.records().back().request;
    EXPECT_EQ(asked.title, "htaccess öffnen");
    EXPECT_EQ(asked.filterDescription, "htaccess Dateien");
    EXPECT_EQ(asked.filterPattern, ".htaccess");
    EXPECT_EQ(asked.defaultExt, "htaccess");
    EXPECT_EQ(memo().Text(), "abcx");
    EXPECT_TRUE(memo().Modified());
    EXPECT_EQ(window().open_access->FileName(), folder->file("large.htaccess"));
}

TEST_F(AccessEditor, TheMemoDrawsAThinBlackFrameOnButtonFaceAndKeepsAltLettersOut)
{
    const QColor face = window().palette().color(QPalette::Button);
    EXPECT_EQ(memo().ColorBorder(), QColor(Qt::black));
    EXPECT_EQ(memo().ColorFlat(), face);
    EXPECT_EQ(memo().ColorFocused(), face);
    EXPECT_EQ(memo().lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    type("text");
    // The typing left the focus in the memo, so the focused round comes first. Both background
    // colours are the button face, so both rounds expect the same pixels.
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "at rest");
        if (!focused)
            memo().clearFocus();
        const QImage image = memo().grab().toImage();
        const int w = image.width();
        const int h = image.height();
        // The line is one pixel thick, so the points lie on the outermost rows and columns: 0, w -
        // 1 and h - 1.
        for (QPoint border : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(0, h / 2),
                              QPoint(w - 1, h - 1), QPoint(w / 2, h - 1)})
            EXPECT_EQ(image.pixelColor(border), QColor(Qt::black))
                << border.x() << "," << border.y();
        // The first four points lie in the three-pixel strip that the memo paints itself, just
        // inside the black line. The last, 20 up from the bottom, lies in the viewport, which has
        // to show the same colour.
        for (QPoint inside : {QPoint(1, 1), QPoint(2, h / 2), QPoint(w / 2, 2),
                              QPoint(w / 2, h - 3), QPoint(w / 2, h - 20)})
            EXPECT_EQ(image.pixelColor(inside), face) << inside.x() << "," << inside.y();
    }

    // Alt with a letter no button has is not typed; Tab moves the focus on.
    type("");
    QTest::keyClick(&memo(), Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&memo(), Qt::Key_Tab);
    EXPECT_EQ(memo().Text(), "text");
    EXPECT_FALSE(memo().hasFocus());

    // An accelerator works while the memo has the focus; no letter reaches the text.
    dialogs.answer(ModalResult::No);
    type("");
    // The text typed at the start is still unsaved, so collapsing asks and takes the No queued
    // above.
    pressAlt(Qt::Key_C);
    EXPECT_EQ(window().width(), 304);
    EXPECT_EQ(memo().Text(), "text");
}
