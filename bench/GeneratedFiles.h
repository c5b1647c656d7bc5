#pragma once

// The generated files the benchmarks share, each made once per size in a scratch folder that
// lives as long as the process.

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace bench {

inline QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A password file of n lines "name:hash" in random order, about 24 bytes a line.
inline QString passwordFile(int n)
{
    static const char alphabet[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QString name = scratch().filePath(QStringLiteral("htpasswd-%1").arg(n));
    if (QFile::exists(name))
        return name;
    std::mt19937 random{unsigned(n)};
    std::uniform_int_distribution<int> nameLength(5, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> hashChar(0, 63);
    std::ofstream out(name.toStdString(), std::ios::binary);
    for (int i = 0; i < n; ++i) {
        std::string line;
        const int length = nameLength(random);
        for (int c = 0; c < length; ++c)
            line += char((c == 0 && i % 3 == 0 ? 'A' : 'a') + letter(random));
        line += ':';
        for (int c = 0; c < 13; ++c)
            line += alphabet[hashChar(random)];
        line += "\r\n";
        out << line;
    }
    return name;
}

// An access file of at least `size` bytes of "Require user uNNNNNNN" lines with CR LF, as a site
// that lists its users one by one has them.
inline QString requireUserFile(qint64 size)
{
    const QString name = scratch().filePath(QStringLiteral("htaccess-users-%1").arg(size));
    if (QFile::exists(name))
        return name;
    std::ofstream out(name.toStdString(), std::ios::binary);
    char line[32];
    for (qint64 written = 0, i = 0; written < size; ++i) {
        const int length = std::snprintf(line, sizeof line, "Require user u%07lld\r\n", i);
        out.write(line, length);
        written += length;
    }
    return name;
}

} // namespace bench
