/*
 * Reads, writes and clears the clipboard's text and counts its changes. Each function goes through
 * board(), which throws without a clipboard and hooks the counter to its change signal on first
 * use.
 */
#include "Clipboard.h"

#include "Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

namespace {

quint64 changes = 1;

QClipboard& board()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw EClipboardError();
    // The application's clipboard is made once; a new application makes a new one.
    static QClipboard* watched = nullptr;
    if (watched != clipboard) {
        watched = clipboard;
        ++changes;
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { ++changes; });
    }
    return *clipboard;
}

} // namespace

void clear()
{
    board().clear(QClipboard::Clipboard);
}

std::optional<QString> text()
{
    QClipboard& clipboard = board();
    const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void setText(const QString& text)
{
    board().setText(text, QClipboard::Clipboard);
}

quint64 generation()
{
    // Called for its effect: the counter must be connected before it is read. The first call ever
    // raises it from 1 to 2.
    board();
    return changes;
}

} // namespace platform::clipboard
