// A FUSE file system for the tests: it shows a backing folder and behaves, on demand, like the
// mounts a web root is reached through. Usage: fake_mount BACKING CONTROL MOUNTPOINT [fuse options]
// CONTROL is a file of lines read before every call:
//   stale        attributes as last seen through the mount (a server's cache, sshfs's 20 s)
//   no-attr      no extended attributes, one link for every file (SFTP carries neither)
//   no-direct    direct I/O refused, as some file systems do
//   fail-all     every call fails with EIO
//   fail-unlink  removing a file fails with EIO
//   no-create    a new file is refused with EACCES, as in a server folder the user may not write
//   fail-write N writing, cutting and syncing a file named N, or starting with N when N ends in
//                ".", fail with EIO
//   drop-write N the same with ENOTCONN: the connection drops while the file is written
//   count-reads  the bytes read through the mount since the line appeared go into CONTROL.reads
// The kernel keeps attributes 20 s and pages across opens, so only a read past the cache sees a
// change made in the backing folder.

#define FUSE_USE_VERSION 31
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fake {

std::string backing;
std::string control;
std::mutex lock;
std::map<std::string, struct stat> seen;

struct Mode
{
    bool stale = false;
    bool noAttr = false;
    bool noDirect = false;
    bool failAll = false;
    bool failUnlink = false;
    bool countReads = false;
    bool noCreate = false;
    std::string failWrite;
    int failWriteWith = EIO;
};

Mode mode()
{
    Mode m;
    FILE* file = std::fopen(control.c_str(), "r");
    if (!file)
        return m;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text == "stale")
            m.stale = true;
        else if (text == "no-attr")
            m.noAttr = true;
        else if (text == "no-direct")
            m.noDirect = true;
        else if (text == "fail-all")
            m.failAll = true;
        else if (text == "fail-unlink")
            m.failUnlink = true;
        else if (text == "count-reads")
            m.countReads = true;
        else if (text == "no-create")
            m.noCreate = true;
        else if (text.rfind("fail-write ", 0) == 0)
            m.failWrite = text.substr(11);
        else if (text.rfind("drop-write ", 0) == 0) {
            m.failWrite = text.substr(11);
            m.failWriteWith = ENOTCONN;
        }
    }
    std::fclose(file);
    return m;
}

std::string real(const char* path)
{
    return backing + path;
}

// The error a write to the path fails with, 0 where it goes through.
int writeFails(const Mode& m, const char* path)
{
    if (m.failAll)
        return EIO;
    if (m.failWrite.empty())
        return 0;
    const char* slash = std::strrchr(path, '/');
    const std::string name = slash ? slash + 1 : path;
    const bool matches =
        m.failWrite.back() == '.' ? name.rfind(m.failWrite, 0) == 0 : name == m.failWrite;
    return matches ? m.failWriteWith : 0;
}

// What the mount saw last of a path; our own changes through the mount refresh it, as a client's
// cache does.
void refresh(const char* path)
{
    struct stat st{};
    const std::lock_guard guard(lock);
    if (::lstat(real(path).c_str(), &st) == 0)
        seen[path] = st;
    else
        seen.erase(path);
}

int result(int value)
{
    return value < 0 ? -errno : value;
}

int getattr(const char* path, struct stat* st, fuse_file_info*)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.stale) {
        const std::lock_guard guard(lock);
        if (const auto found = seen.find(path); found != seen.end()) {
            *st = found->second;
            return 0;
        }
    }
    if (::lstat(real(path).c_str(), st) != 0)
        return -errno;
    if (m.noAttr)
        st->st_nlink = S_ISDIR(st->st_mode) ? 2 : 1;
    const std::lock_guard guard(lock);
    seen[path] = *st;
    return 0;
}

int readlink(const char* path, char* buffer, size_t size)
{
    if (mode().failAll)
        return -EIO;
    const ssize_t length = ::readlink(real(path).c_str(), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

int openFile(const char* path, fuse_file_info* fi, int flags, mode_t fileMode)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.noDirect && (fi->flags & O_DIRECT))
        return -EINVAL;
    const int fd = ::open(real(path).c_str(), flags & ~O_DIRECT, fileMode);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    fi->keep_cache = 1;
    return 0;
}

int open(const char* path, fuse_file_info* fi)
{
    return openFile(path, fi, fi->flags, 0);
}

int create(const char* path, mode_t fileMode, fuse_file_info* fi)
{
    if (mode().noCreate)
        return -EACCES;
    // A new file is made even where its writes then fail, as over SMB.
    const int done = openFile(path, fi, fi->flags | O_CREAT, fileMode);
    refresh(path);
    return done;
}

long long bytesRead = 0;

int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    const int done = result(int(::pread(int(fi->fh), buffer, size, offset)));
    if (!m.countReads) {
        bytesRead = 0;
    } else if (done > 0) {
        bytesRead += done;
        if (FILE* file = std::fopen((control + ".reads").c_str(), "w")) {
            std::fprintf(file, "%lld\n", bytesRead);
            std::fclose(file);
        }
    }
    return done;
}

int write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    if (const int error = writeFails(mode(), path))
        return -error;
    const int done = result(int(::pwrite(int(fi->fh), buffer, size, offset)));
    refresh(path);
    return done;
}

int truncate(const char* path, off_t size, fuse_file_info* fi)
{
    if (const int error = writeFails(mode(), path))
        return -error;
    const int done =
        result(fi ? ::ftruncate(int(fi->fh), size) : ::truncate(real(path).c_str(), size));
    refresh(path);
    return done;
}

int fsync(const char* path, int, fuse_file_info* fi)
{
    if (const int error = writeFails(mode(), path))
        return -error;
    return result(::fsync(int(fi->fh)));
}

int release(const char*, fuse_file_info* fi)
{
    ::close(int(fi->fh));
    return 0;
}

int unlink(const char* path)
{
    const Mode m = mode();
    if (m.failAll || m.failUnlink)
        return -EIO;
    const int done = result(::unlink(real(path).c_str()));
    refresh(path);
    return done;
}

int rename(const char* from, const char* to, unsigned int flags)
{
    if (mode().failAll)
        return -EIO;
    const int done =
        result(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
    refresh(from);
    refresh(to);
    return done;
}

int link(const char* from, const char* to)
{
    if (mode().failAll)
        return -EIO;
    const int done = result(::link(real(from).c_str(), real(to).c_str()));
    refresh(from);
    refresh(to);
    return done;
}

int chmod(const char* path, mode_t fileMode, fuse_file_info*)
{
    if (mode().failAll)
        return -EIO;
    const int done = result(::chmod(real(path).c_str(), fileMode));
    refresh(path);
    return done;
}

int chown(const char* path, uid_t user, gid_t group, fuse_file_info*)
{
    if (mode().failAll)
        return -EIO;
    const int done = result(::lchown(real(path).c_str(), user, group));
    refresh(path);
    return done;
}

int utimens(const char* path, const timespec times[2], fuse_file_info*)
{
    if (mode().failAll)
        return -EIO;
    const int done = result(::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
    refresh(path);
    return done;
}

int mkdir(const char* path, mode_t fileMode)
{
    if (mode().failAll)
        return -EIO;
    return result(::mkdir(real(path).c_str(), fileMode));
}

int rmdir(const char* path)
{
    if (mode().failAll)
        return -EIO;
    return result(::rmdir(real(path).c_str()));
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags)
{
    if (mode().failAll)
        return -EIO;
    DIR* folder = ::opendir(real(path).c_str());
    if (!folder)
        return -errno;
    while (const dirent* entry = ::readdir(folder))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(folder);
    return 0;
}

int statfs(const char*, struct statvfs* st)
{
    return result(::statvfs(backing.c_str(), st));
}

int setxattr(const char* path, const char* name, const char* value, size_t size, int flags)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.noAttr)
        return -ENOTSUP;
    return result(::lsetxattr(real(path).c_str(), name, value, size, flags));
}

int getxattr(const char* path, const char* name, char* value, size_t size)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.noAttr)
        return -ENOTSUP;
    return result(int(::lgetxattr(real(path).c_str(), name, value, size)));
}

int listxattr(const char* path, char* list, size_t size)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.noAttr)
        return -ENOTSUP;
    return result(int(::llistxattr(real(path).c_str(), list, size)));
}

int removexattr(const char* path, const char* name)
{
    const Mode m = mode();
    if (m.failAll)
        return -EIO;
    if (m.noAttr)
        return -ENOTSUP;
    return result(::lremovexattr(real(path).c_str(), name));
}

void* init(fuse_conn_info*, fuse_config* config)
{
    config->attr_timeout = 20;
    config->entry_timeout = 20;
    config->negative_timeout = 0;
    config->kernel_cache = 1;
    return nullptr;
}

} // namespace fake

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BACKING CONTROL MOUNTPOINT [fuse options]\n", argv[0]);
        return 2;
    }
    fake::backing = argv[1];
    fake::control = argv[2];
    fuse_operations operations{};
    operations.getattr = fake::getattr;
    operations.readlink = fake::readlink;
    operations.mkdir = fake::mkdir;
    operations.unlink = fake::unlink;
    operations.rmdir = fake::rmdir;
    operations.rename = fake::rename;
    operations.link = fake::link;
    operations.chmod = fake::chmod;
    operations.chown = fake::chown;
    operations.truncate = fake::truncate;
    operations.open = fake::open;
    operations.read = fake::read;
    operations.write = fake::write;
    operations.statfs = fake::statfs;
    operations.release = fake::release;
    operations.fsync = fake::fsync;
    operations.setxattr = fake::setxattr;
    operations.getxattr = fake::getxattr;
    operations.listxattr = fake::listxattr;
    operations.removexattr = fake::removexattr;
    operations.readdir = fake::readdir;
    operations.init = fake::init;
    operations.create = fake::create;
    operations.utimens = fake::utimens;
    // fuse_main takes the mount point and the options after the program's name.
    argv[2] = argv[0];
    return fuse_main(argc - 2, argv + 2, &operations, nullptr);
}
