/*
 * Reaches the application's clipboard through board(), which is asked anew at each call and turns
 * a missing clipboard into an exception.
 */
#include "Clipboard.h"

#include "Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

namespace {

QClipboard& board()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw EClipboardError();
    return *clipboard;
}

} // namespace

void clear()
{
    board().clear(QClipboard::Clipboard);
}

std::optional<QString> text()
{
    // The clipboard keeps this object, so callers get the text and never the pointer.
    const QMimeData* data = board().mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void setText(const QString& text)
{
    board().setText(text, QClipboard::Clipboard);
}

} // namespace platform::clipboard
