#pragma once

class QString;

namespace platform {

// Before a command reads or writes the file of that name: where the name means a file of several
// hard links that the file layer refuses (another user's folder, a file not of that user's), asks
// whether to use it all the same, "&Nein" the default, and on yes agrees to that file. On no the
// command goes on and meets the refusal, which says what was not done.
void askAboutLinkedFile(const QString& fileName);

} // namespace platform
