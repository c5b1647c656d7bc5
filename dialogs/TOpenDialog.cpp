#include "TOpenDialog.h"

#include "Dialogs.h"
#include "FileIO.h"

#include <QFileInfo>

#include <optional>

namespace platform {

namespace {

// The dialog whose pick chose the working folder last.
const TOpenDialog* lastPicker = nullptr;

} // namespace

TOpenDialog::TOpenDialog(QObject* owner) : QObject(owner) {}

TOpenDialog::~TOpenDialog()
{
    if (lastPicker == this) {
        lastPicker = nullptr;
        setWorkingFolder(QString());
    }
}

bool TOpenDialog::Execute()
{
    const qsizetype bar = m_filter.indexOf(QLatin1Char('|'));
    const OpenFileRequest request{m_title, m_filter.left(bar), m_filter.mid(bar + 1), m_defaultExt,
                                  m_fileName};
    const std::optional<QString> picked = dialogs().openFile(request);
    if (!picked)
        return false;
    // A typed relative name means the working folder's file, as every other name does.
    const QFileInfo file(absoluteName(*picked));
    m_fileName = file.absoluteFilePath();
    // Kept by path, not entered: a current directory inside the folder would keep its mount busy.
    setWorkingFolder(file.absolutePath());
    lastPicker = this;
    return true;
}

} // namespace platform
