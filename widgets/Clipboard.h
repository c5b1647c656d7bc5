#pragma once

#include <QString>

#include <optional>

// The system clipboard's text format.
namespace platform::clipboard {

// Removes every format, whoever put it there.
void clear();
// The clipboard's text, or nothing when it offers no text (a picture, files, nothing at all).
std::optional<QString> text();
void setText(const QString& text);

// Goes up whenever the clipboard's content changes, by this program or another one, so that a
// watcher reads the text only after a change: reading a large text that another program holds
// costs a copy through the window system every time.
quint64 generation();

} // namespace platform::clipboard
