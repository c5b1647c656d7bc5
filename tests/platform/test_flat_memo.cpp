/*
 * Feeds a memo by key, by paste and by input method, and checks that a character outside
 * Windows-1252 leaves its text unchanged and brings up one hint each time. The steps share one
 * memo, so each expectation builds on the text that the earlier input left.
 */
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "TFlatMemo.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

namespace {

// Makes insertFromMimeData() public, so that the test can paste without the clipboard.
class PastingMemo : public platform::TFlatMemo
{
public:
    using platform::TFlatMemo::insertFromMimeData;
};

} // namespace

TEST(TFlatMemo, HoldsOnlyWhatWindows1252CanHoldAndSaysSo)
{
    testing_support::ScriptedDialogs dialogs;
    PastingMemo memo;
    memo.setObjectName("flatmemo");
    memo.show();
    for (const QString& typed : {QStringLiteral("ü"), QStringLiteral("Ω"), QStringLiteral("€")})
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, typed, Qt::NoModifier);
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€"));

    QMimeData refused;
    refused.setText(QStringLiteral("Zeile\nmit Ω"));
    memo.insertFromMimeData(&refused);
    QMimeData taken;
    taken.setText(QStringLiteral("\nZeile"));
    memo.insertFromMimeData(&taken);
    // One character outside the code page refuses a whole paste, "Zeile" included; the \n of the
    // second paste reads back as CR LF.
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€\r\nZeile"));

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("Ω"));
    QCoreApplication::sendEvent(&memo, &composed);
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€\r\nZeile"));

    // Once for the key, once for the paste, once for the input method; nothing for what it took.
    const QString hint =
        "Dieses Zeichen gibt es in Windows-1252 nicht; es kann hier nicht eingegeben werden.";
    EXPECT_EQ(dialogs.texts(testing_support::ScriptedDialogs::Kind::Hint), QStringList(3, hint));
    for (const auto& r : dialogs.records())
        EXPECT_EQ(r.title, "flatmemo");
}
