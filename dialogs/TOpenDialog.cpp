#include "TOpenDialog.h"

#include "Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

TOpenDialog::TOpenDialog(QObject* owner) : QObject(owner) {}

bool TOpenDialog::Execute()
{
    const qsizetype bar = m_filter.indexOf(QLatin1Char('|'));
    const OpenFileRequest request{m_title, m_filter.left(bar), m_filter.mid(bar + 1), m_defaultExt,
                                  m_fileName};
    const std::optional<QString> picked = dialogs().openFile(request);
    if (!picked)
        return false;
    const QFileInfo file(*picked);
    m_fileName = file.absoluteFilePath();
    QDir::setCurrent(file.absolutePath());
    return true;
}

} // namespace platform
