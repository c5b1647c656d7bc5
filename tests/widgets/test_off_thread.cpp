#include "TestSupport.h"

#include "OffThread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QWidget>

#include <initializer_list>
#include <stdexcept>

namespace {

TEST(OffThread, RunsTheWorkOnAnotherThreadAndThrowsWhatItThrewHere)
{
    QThread* ranOn = nullptr;
    platform::runOffThread([&] { ranOn = QThread::currentThread(); });
    EXPECT_NE(ranOn, nullptr);
    EXPECT_NE(ranOn, QThread::currentThread());

    QWidget window;
    window.show();
    for (const int ms : {0, 2 * platform::GraceMs}) {
        SCOPED_TRACE(ms);
        EXPECT_THROW(platform::runOffThread([ms] {
                         QThread::msleep(ms);
                         throw std::runtime_error("kaputt");
                     }),
                     std::runtime_error);
        EXPECT_TRUE(window.isEnabled());
    }
}

} // namespace
