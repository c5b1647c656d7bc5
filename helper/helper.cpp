// Reads or writes one file for the program, run as root through pkexec for the user in
// PKEXEC_UID. It trusts nothing the caller passes: the name must be absolute, links are judged
// for the calling user, the file must be a regular one that user may not read (or write)
// already, and a write happens only while the file still has the digest the caller saw. The
// contract is in README.md ("The administrator's helper").

#include "Exceptions.h"
#include "FileIO.h"
#include "FileStamp.h"
#include "FileUser.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <new>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The exit codes of the contract; pkexec itself uses 126 and 127.
enum Exit {
    Done = 0,
    Usage = 1,   // wrong arguments, or not run as root for a caller
    Refused = 2, // the file is not one the helper reads or writes
    Changed = 3, // the file is not as the caller saw it: nothing was written
    Failed = 4,  // reading or writing failed; the message says why
};

[[noreturn]] void finish(Exit code, const QString& message)
{
    std::fprintf(stderr, "pfortwerk-file-helper: %s\n", message.toUtf8().constData());
    std::exit(code);
}

[[noreturn]] void refuse(const QString& fileName, const QString& why)
{
    finish(Refused, QStringLiteral("Datei %1 wird nicht bearbeitet: %2").arg(fileName, why));
}

// The user pkexec ran us for, with that user's groups from the user database.
FileUser caller()
{
    if (::geteuid() != 0)
        finish(Usage, QStringLiteral("Der Helfer arbeitet nur als root, über pkexec"));
    const char* text = std::getenv("PKEXEC_UID");
    char* end = nullptr;
    errno = 0;
    const unsigned long uid = text ? std::strtoul(text, &end, 10) : 0;
    if (!text || !*text || *end || errno != 0 || uid == 0 || uid > 0xFFFFFFFEUL)
        finish(Usage, QStringLiteral("Der Helfer arbeitet nur über pkexec für einen Benutzer "
                                     "außer root (PKEXEC_UID fehlt)"));
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        finish(Usage, QStringLiteral("Benutzer %1 ist unbekannt").arg(uid));
    FileUser user{found->pw_uid, found->pw_gid, {}};
    int count = 64;
    for (int attempt = 0; attempt < 4; ++attempt) {
        user.groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, user.groups.data(), &count) >= 0) {
            user.groups.resize(size_t(count));
            return user;
        }
    }
    finish(Usage, QStringLiteral("Die Gruppen von Benutzer %1 sind nicht zu ermitteln").arg(uid));
}

// Whether the user could open the file that way with their own rights: asked of the kernel by a
// child that has become that user, so that mode bits, ACLs and groups count as they would.
bool userMay(const QByteArray& path, const FileUser& user, int how)
{
    const pid_t child = ::fork();
    if (child < 0)
        finish(
            Failed,
            QStringLiteral("Kein Prozess für die Prüfung der Rechte: %1").arg(systemReason(errno)));
    if (child == 0) {
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
            ::setuid(user.uid) != 0)
            ::_exit(2);
        ::_exit(::faccessat(AT_FDCWD, path.constData(), how, AT_EACCESS) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            finish(Failed, systemReason(errno));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        finish(Failed, QStringLiteral("Die Rechte des Benutzers sind nicht zu prüfen"));
    return WEXITSTATUS(status) == 0;
}

// The stamp line the caller records: size, device, inode, both times, the folder's device and
// the SHA-256, separated by blanks.
QByteArray stampLine(const FileStamp& stamp)
{
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(quint64(stamp.device)) + ' ' +
           QByteArray::number(quint64(stamp.inode)) + ' ' + QByteArray::number(stamp.mtimeNs) +
           ' ' + QByteArray::number(stamp.ctimeNs) + ' ' +
           QByteArray::number(quint64(stamp.folderDevice)) + ' ' + digestText(stamp.digest) + '\n';
}

bool writeOut(QByteArrayView bytes)
{
    return bytes.isEmpty() ||
           std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

// The file the name means for the user, examined once: it must exist, be a regular file and be
// one the user may not use that way already. Returns its stamp; for a write, with the digest of
// its bytes (a read takes its digest from the bytes it reads, and is not read twice).
FileStamp examined(const QString& fileName, const FileUser& user, int how)
{
    if (!fileName.startsWith(QLatin1Char('/')))
        refuse(fileName, QStringLiteral("Der Name ist kein absoluter Pfad"));
    const bool writing = how == W_OK;
    const FileStamp stamp = detail::examine(fileName, writing, user);
    if (!stamp.refusedLink.isEmpty())
        finish(Refused, stamp.refusedLink);
    if (stamp.error != 0)
        refuse(fileName, systemReason(stamp.error));
    if (!stamp.exists)
        refuse(fileName, QStringLiteral("Es gibt sie nicht"));
    if (stamp.type != S_IFREG)
        refuse(fileName, QStringLiteral("Sie ist keine gewöhnliche Datei"));
    if (stamp.remote)
        refuse(fileName, QStringLiteral("Sie liegt in einem eingehängten Netzordner"));
    // By the name as given, the way the user's own open would go.
    if (userMay(QFile::encodeName(fileName), user, how))
        refuse(fileName, writing ? QStringLiteral("Der Benutzer darf sie ohne Administratorrechte "
                                                  "schreiben")
                                 : QStringLiteral("Der Benutzer darf sie ohne Administratorrechte "
                                                  "lesen"));
    if (writing && stamp.digest.isEmpty())
        refuse(fileName, QStringLiteral("Sie ist nicht zu lesen"));
    return stamp;
}

int readCommand(const QString& fileName, qint64 maxSize, const FileUser& user)
{
    const FileStamp seen = examined(fileName, user, R_OK);
    // Larger than the caller takes: refused at the open, before a byte is read.
    const LoadedFile file = readFile(fileName, maxSize, user);
    // The name is walked again for the read: only the file that passed the checks is sent.
    const FileStamp& read = file.stamp;
    if (read.device != seen.device || read.inode != seen.inode || read.size != seen.size ||
        read.mtimeNs != seen.mtimeNs || read.ctimeNs != seen.ctimeNs)
        finish(Changed, EFileChanged(fileName).message());
    if (!writeOut(stampLine(file.stamp)) || !writeOut(file.bytes) || std::fflush(stdout) != 0)
        finish(Failed, QStringLiteral("Die Ausgabe bricht ab: %1").arg(systemReason(errno)));
    return Done;
}

int writeCommand(const QString& fileName, const QByteArray& digestArgument, const FileUser& user)
{
    const QByteArray expectedDigest = digestFromText(digestArgument);
    if (expectedDigest.isEmpty())
        finish(Usage, QStringLiteral("%1 ist keine SHA-256-Prüfsumme in Kleinbuchstaben")
                          .arg(QString::fromUtf8(digestArgument)));
    QByteArray bytes;
    char piece[65536];
    for (;;) {
        const size_t count = std::fread(piece, 1, sizeof piece, stdin);
        bytes.append(piece, qsizetype(count));
        if (count < sizeof piece)
            break;
    }
    if (std::ferror(stdin))
        finish(Failed, QStringLiteral("Die Eingabe bricht ab: %1").arg(systemReason(errno)));
    const FileStamp now = examined(fileName, user, W_OK);
    if (now.digest != expectedDigest)
        finish(Changed, EFileChanged(fileName).message());
    // The writer compares the file with this stamp again just before it replaces a byte.
    const FileStamp written = writeFileSafely(fileName, bytes, now, user);
    if (!writeOut(stampLine(written)) || std::fflush(stdout) != 0)
        finish(Failed, QStringLiteral("Die Ausgabe bricht ab: %1").arg(systemReason(errno)));
    return Done;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing of the caller's folder or mask: the file's own mode is what the writer keeps.
    if (::chdir("/") != 0)
        finish(Failed, systemReason(errno));
    ::umask(077);
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool reading = command == "read" && (argc == 3 || argc == 4);
    const bool writing = command == "write" && argc == 4;
    if (!reading && !writing)
        finish(Usage, QStringLiteral("Aufruf: pfortwerk-file-helper read PFAD [HÖCHSTGRÖSSE] | "
                                     "pfortwerk-file-helper write PFAD SHA256 < INHALT"));
    const FileUser user = caller();
    const QString fileName = QFile::decodeName(argv[2]);
    qint64 maxSize = -1;
    if (reading && argc == 4) {
        bool ok = false;
        maxSize = QByteArray(argv[3]).toLongLong(&ok);
        if (!ok || maxSize < 0)
            finish(
                Usage,
                QStringLiteral("%1 ist keine Größe in Bytes").arg(QString::fromLocal8Bit(argv[3])));
    }
    try {
        return reading ? readCommand(fileName, maxSize, user)
                       : writeCommand(fileName, argv[3], user);
    } catch (const EFileChanged& changed) {
        finish(Changed, changed.message());
    } catch (const ELinkRefused& link) {
        finish(Refused, link.message());
    } catch (const Exception& failure) {
        // A message that names the file already is not prefixed with it once more.
        finish(Failed, failure.message().contains(fileName)
                           ? failure.message()
                           : QStringLiteral("Datei %1: %2").arg(fileName, failure.message()));
    } catch (const std::bad_alloc&) {
        finish(Failed, QStringLiteral("Datei %1: %2").arg(fileName, EOutOfMemory().message()));
    }
}
