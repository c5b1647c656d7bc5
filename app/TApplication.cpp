#include "TApplication.h"

#include "Guard.h"

#include <malloc.h>

namespace platform {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A fixed threshold: glibc otherwise raises it to the size of each large block freed, the
    // next file's buffers of that size come from the heap, and its freed pages stay resident. A
    // session of adds on a large file then held up to twice the memory that one add needs.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

} // namespace platform
