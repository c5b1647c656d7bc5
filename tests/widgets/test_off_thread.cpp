#include "TestSupport.h"

#include "OffThread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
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
    // Work that outlasts the grace whatever the machine's speed: it ends only once the busy
    // state's event loop runs, which lets it go.
    for (const bool outlasts : {false, true}) {
        SCOPED_TRACE(outlasts);
        std::atomic<bool> released = !outlasts;
        if (outlasts) {
            QTimer::singleShot(0, [&released] {
                released = true;
                released.notify_one();
            });
        }
        EXPECT_THROW(platform::runOffThread([&released] {
                         released.wait(false);
                         throw std::runtime_error("kaputt");
                     }),
                     std::runtime_error);
        EXPECT_TRUE(released);
        EXPECT_TRUE(window.isEnabled());
    }
}

} // namespace
