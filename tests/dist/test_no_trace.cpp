// The program leaves nothing of its own on disk, however it ends: the file dialog's settings never
// reach the disk, and the real program ended by a signal has left nothing in the user's folders.

#include "TestSupport.h"

#include "Dialogs.h"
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

#include <csignal>
#include <optional>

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
    UserFolders()
    {
        if (!m_scratch.isValid() || !m_runtime.isValid())
            throw std::runtime_error("no scratch folder");
    }

    QString scratch() const { return m_scratch.path(); }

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

QString kernelWaitChannel(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : QString();
}

// The program has reached its event loop once it sleeps in poll, waiting for the next event.
bool waitForTheEventLoop(qint64 pid)
{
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

TEST_P(EndedBySignal, TheProgramLeavesNothingInTheUsersFolders)
{
    const UserFolders folders;
    QProcess program;
    program.setProcessEnvironment(folders.environment());
    program.setWorkingDirectory(folders.scratch());
    program.start(QStringLiteral(PFORTWERK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
    ASSERT_TRUE(waitForTheEventLoop(program.processId()))
        << "still at " << kernelWaitChannel(program.processId()).toStdString();

    ::kill(static_cast<pid_t>(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(everythingBelow(folders.scratch()), QStringList());
    EXPECT_EQ(program.readAllStandardError(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                         Ending{"SIGHUP", SIGHUP}),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return info.param.name;
                         });

} // namespace
