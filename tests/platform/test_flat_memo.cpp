#include "TestSupport.h"

#include "TFlatMemo.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>

namespace {

class PastingMemo : public platform::TFlatMemo
{
public:
    using platform::TFlatMemo::insertFromMimeData;
};

} // namespace

TEST(TFlatMemo, HoldsOnlyWhatWindows1252CanHold)
{
    PastingMemo memo;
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
    EXPECT_EQ(memo.Text(), QStringLiteral("ü€\r\nZeile"));
}
