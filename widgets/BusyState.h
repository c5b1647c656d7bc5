#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <memory>

class QProgressDialog;

namespace platform {

// For the length of a load or a save: the wait cursor, and for work that runs past about a second
// a progress dialog. The dialog has no cancel button, since stopping half-way would leave half a
// list or half a text. The boxes of the dialog seam come after the work and are not affected.
class BusyState
{
public:
    static constexpr int ShowAfterMs = 1000;

    BusyState();
    ~BusyState();
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

    // Work whose steps are known: the dialog shows once the work has taken ShowAfterMs.
    void progress(qint64 done, qint64 total);
    // Work that reports no steps but is known to be long: a busy indicator at once, since nothing
    // can show one later while the work holds the thread.
    void showBusyIndicator();

private:
    void show(int maximum);
    void repaint();

    QElapsedTimer m_started;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace platform
