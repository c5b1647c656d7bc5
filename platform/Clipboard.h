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

} // namespace platform::clipboard
