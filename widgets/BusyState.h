#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QProgressDialog;

namespace platform {

// For the length of a load or a save: the wait cursor, and once the work has run for ShowAfterMs
// a progress dialog that says what it waits for. Whether the work lasts is told by the clock
// (busyClock()), never guessed from a file's size: the dialog appears at the first sign of life
// (progress() or stillWorking()) after that time. It has no
// cancel button, since stopping half-way would leave half a list or half a text. The boxes of the
// dialog seam come after the work.
// The time the busy state goes by, in milliseconds from a start of the clock's own choosing:
// the steady clock, unless a test sets a clock that it moves itself (null gives the steady one
// back). Set it on the GUI thread, with no busy state alive.
using BusyClock = qint64 (*)();
void setBusyClock(BusyClock clock);
qint64 busyClock();

class BusyState
{
public:
    enum class Work { Loading, Saving, Hashing };
    static constexpr int ShowAfterMs = 1000;

    explicit BusyState(Work work);
    ~BusyState();
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

    // Work whose steps are known: a bar that fills.
    void progress(qint64 done, qint64 total);

    // "Datei wird geladen …", "Datei wird gespeichert …", "Passwort wird verarbeitet …".
    static QString label(Work work);
    // The dialog while it is shown, else null.
    const QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    void stillWorking();
    bool due() const { return m_dialog || busyClock() - m_started >= ShowAfterMs; }
    void show(int maximum);
    void repaint();

    Work m_work;
    qint64 m_started;
    qint64 m_painted = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::function<void()> m_outerListener;
};

} // namespace platform
