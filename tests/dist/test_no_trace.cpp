// The program leaves nothing of its own on disk, however it ends: the file dialog's settings never
// reach the disk, and the real program ended by a signal has left nothing in the user's folders.

#include "TestSupport.h"

#include "Dialogs.h"
#include "Startup.h"
#include "StrictDialogs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QStringList everythingBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Home, configuration and temporary folder in one scratch folder, where nothing may appear. The
// runtime folder that a desktop session provides lies elsewhere: without one Qt makes its own in
// the temporary folder.
class UserFolders
{
public:
    // QTemporaryDir reports a failure only through isValid(). Throwing here stops the test before
    // it points HOME and the other variables at an unusable path.
    UserFolders()
    {
        if (!m_scratch.isValid() || !m_runtime.isValid())
            throw std::runtime_error("no scratch folder");
    }

    QString scratch() const { return m_scratch.path(); }

    // For a child process: the system's variables stay, so that the program still finds its
    // display and libraries, and only those in variables() are replaced.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : variables())
            environment.insert(name, value);
        return environment;
    }

    // For this process, until the returned object goes.
    class Applied
    {
    public:
        explicit Applied(const UserFolders& folders)
        {
            for (const auto& [name, value] : folders.variables()) {
                // Read before qputenv overwrites it. A variable that was not set is kept as
                // nullopt, which differs from one set to an empty value: the destructor unsets the
                // first and puts the second back.
                m_previous.push_back({name, qEnvironmentVariableIsSet(name.toLatin1())
                                                ? std::optional(qgetenv(name.toLatin1()))
                                                : std::nullopt});
                qputenv(name.toLatin1(), QFile::encodeName(value));
            }
        }
        ~Applied()
        {
            for (const auto& [name, value] : m_previous) {
                if (value)
                    qputenv(name.toLatin1(), *value);
                else
                    qunsetenv(name.toLatin1());
            }
        }

    private:
        std::vector<std::pair<QString, std::optional<QByteArray>>> m_previous;
    };

private:
    // The one list behind both environment() and Applied, so a child and this process see the same
    // folders. The XDG folders are named although they lie below HOME, because values inherited
    // from the session would otherwise lead outside the scratch folder. They are not created here,
    // as even an empty folder would count as a trace.
    std::vector<std::pair<QString, QString>> variables() const
    {
        return {{"HOME", scratch()},
                {"XDG_CONFIG_HOME", scratch() + "/.config"},
                {"XDG_CACHE_HOME", scratch() + "/.cache"},
                {"XDG_DATA_HOME", scratch() + "/.local/share"},
                {"TMPDIR", scratch()},
                {"XDG_RUNTIME_DIR", m_runtime.path()}};
    }

    QTemporaryDir m_scratch;
    QTemporaryDir m_runtime;
};

// Opens Qt's file dialog through the dialogs the program uses and cancels it once it shows.
std::optional<QString> openAndCancelTheFileDialog()
{
    // openFile() blocks until the dialog closes, so the timer must run before the call and do its
    // work from within the dialog's event loop. It repeats every 10 ms because an early tick may
    // find no active dialog yet.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);
    return platform::dialogs().openFile(
        {"htpasswd öffnen", "htpasswd Dateien", ".htpasswd*", "htpasswd", QString()});
}

TEST(FileDialogSettings, NeverReachTheDisk)
{
    const testing_support::QtDialogsInstalled realBoxes;
    const UserFolders folders;
    const UserFolders::Applied applied(folders);
    // The second dialog reads what the first one stored, were there a place for it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(openAndCancelTheFileDialog().has_value());
        EXPECT_EQ(everythingBelow(folders.scratch()), QStringList()) << "round " << round;
    }
}

// Linux names here the kernel function in which the process sleeps. If the file cannot be opened,
// as when the process is gone, the result is an empty string.
QString kernelWaitChannel(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : QString();
}

// The program has reached its event loop once it sleeps in poll, waiting for the next event.
bool waitForTheEventLoop(qint64 pid)
{
    // Looks every 20 ms for up to 20 seconds. A name such as "poll_schedule_timeout" counts as a
    // match. A program that has already ended never shows one, so the wait then runs to its full
    // length and returns false.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (kernelWaitChannel(pid).contains(QLatin1String("poll")))
            return true;
        QThread::msleep(20);
    }
    return false;
}

struct Ending
{
    const char* name;
    int signal;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class EndedBySignal : public testing::TestWithParam<Ending>
{
};

// Starts the program in the scratch folder, lets it reach its event loop and ends it by the signal.
void startAndEnd(QProcess& program, const UserFolders& folders,
                 const QProcessEnvironment& environment, int signal)
{
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folders.scratch());
    program.start(QStringLiteral(PFORTWERK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
    ASSERT_TRUE(waitForTheEventLoop(program.processId()))
        << "still at " << kernelWaitChannel(program.processId()).toStdString();

    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end";
}

TEST_P(EndedBySignal, TheProgramLeavesNothingInTheUsersFolders)
{
    const UserFolders folders;
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(
        startAndEnd(program, folders, folders.environment(), GetParam().signal));
    EXPECT_EQ(everythingBelow(folders.scratch()), QStringList());
    EXPECT_EQ(program.readAllStandardError(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                         Ending{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return info.param.name;
                         });

// A minimal system or a container starts the program without a UTF-8 locale; Qt then switches
// its character type to one, and the program has nothing to say about it.
TEST(ProgramStart, SaysNothingOnStderrWhateverTheLocale)
{
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "de_DE.ISO-8859-1"}) {
        SCOPED_TRACE(locale);
        const UserFolders folders;
        QProcessEnvironment environment = folders.environment();
        for (const char* name : {"LANGUAGE", "LC_CTYPE", "LC_MESSAGES", "LANG"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(startAndEnd(program, folders, environment, SIGTERM));
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
    }
}

// The variable as it was, again when the object goes.
class KeptVariable
{
public:
    // Stores the pointer and not the text, so the name must outlive the object. The string
    // literals passed in this file do.
    explicit KeptVariable(const char* name) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_value = qgetenv(name);
    }
    ~KeptVariable()
    {
        if (m_value)
            qputenv(m_name, *m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_value;
};

// Gives nullopt for an unset variable, so that a row can expect "unset" as distinct from "set but
// empty".
std::optional<QByteArray> variable(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

TEST(SessionBus, QtIsGivenNoneToStartWhereTheSessionHasNone)
{
    // "address" is the bus variable before the call and "after" what it must be afterwards. An
    // address already given stays, and a bus in the runtime folder leaves the variable unset. Only
    // where there is neither does "disabled:" appear.
    const struct
    {
        const char* row;
        std::optional<QByteArray> address;
        bool runtimeFolder;
        bool busInIt;
        std::optional<QByteArray> after;
    } cases[] = {
        {"the session's address", "unix:path=/nowhere/bus", true, false, "unix:path=/nowhere/bus"},
        {"a bus in the runtime folder", std::nullopt, true, true, std::nullopt},
        {"a runtime folder without a bus", std::nullopt, true, false, "disabled:"},
        {"no runtime folder", std::nullopt, false, false, "disabled:"},
    };
    // Both variables belong to the whole process. These objects put them back on every way out of
    // the test, a failed assertion included.
    const KeptVariable address("DBUS_SESSION_BUS_ADDRESS");
    const KeptVariable runtime("XDG_RUNTIME_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        int bus = -1;
        if (c.busInIt) {
            // bind() creates the socket file named "bus" in the folder. Nothing listens on it, so
            // the row rests on the socket being there and not on an answer from it.
            bus = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un name{};
            name.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(folder.filePath("bus"));
            // Strictly less, so that at least one zero byte of the cleared structure remains
            // behind the path as its end.
            ASSERT_LT(size_t(path.size()), sizeof name.sun_path);
            std::copy(path.begin(), path.end(), name.sun_path);
            ASSERT_EQ(::bind(bus, reinterpret_cast<const sockaddr*>(&name), sizeof name), 0);
        }
        // Each row sets or unsets both variables, because the row before leaves its result behind:
        // the third ends with "disabled:", and the fourth has to start without an address.
        if (c.address)
            qputenv("DBUS_SESSION_BUS_ADDRESS", *c.address);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.runtimeFolder)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");

        disableSessionBusLaunch();

        EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), c.after);
        if (bus >= 0)
            ::close(bus);
    }
}

} // namespace
