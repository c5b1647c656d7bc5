// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "BusyState.h"
#include "Dialogs.h"
#include "FileIO.h"
#include "main.h"
#include "new_project.h"
#include "TOpenDialog.h"

#include <algorithm>

namespace {

const QString SaveFailed = QStringLiteral("Eingabe konnte nicht gespeichert werden!");

} // namespace

void Tmain_form::SpeedButton1Click()
{
    new_project_form->show();
    if (!m_projectFormPlaced) {
        // Outer sizes are known only once the window is shown with its frame.
        const QRect outer = frameGeometry();
        const QSize dialog = new_project_form->frameGeometry().size();
        new_project_form->move(std::max(0, outer.left() + (outer.width() - dialog.width()) / 2),
                               std::max(0, outer.top() + (outer.height() - dialog.height()) / 2));
        m_projectFormPlaced = true;
    }
    new_project_form->raise();
    new_project_form->activateWindow();
}

void Tmain_form::saveAccessFile()
{
    platform::BusyState busy;
    QByteArray bytes;
    flatmemo->readText(
        [&bytes](QStringView piece) { pfw::access::appendFileBytesFromMemo(bytes, piece); });
    platform::writeFileSafely(open_access->FileName(), bytes);
}

void Tmain_form::accessbuttonClick()
{
    const QString caption = accessbutton->text();
    if (caption == ExpandCaption) {
        setFixedWidth(ExpandedWidth);
        accessbutton->setText(CollapseCaption);
    } else if (caption == CollapseCaption) {
        if (flatmemo->Modified()) {
            const QString prompt = QStringLiteral("Die Datei ") + open_access->FileName() +
                                   QStringLiteral(" wurde bearbeitet!") + QStringLiteral("\n\r") +
                                   QStringLiteral("Möchten Sie die Änderung speichern?");
            if (platform::askConfirmation(prompt) == platform::ModalResult::Yes) {
                try {
                    saveAccessFile();
                } catch (...) {
                    platform::showMessage(SaveFailed);
                    flatmemo->setText(QString());
                }
                flatmemo->setModified(false);
            }
        }
        setFixedWidth(CollapsedWidth);
        accessbutton->setText(ExpandCaption);
    }
}

void Tmain_form::SpeedButton2Click()
{
    if (!open_access->Execute())
        return;
    try {
        platform::BusyState busy;
        const QByteArray bytes =
            platform::readWholeFile(open_access->FileName(), pfw::access::MemoCapacity);
        platform::TFlatMemo::Loader loader(*flatmemo);
        qint64 done = 0;
        pfw::access::memoTextFromFile(bytes, [&](QStringView piece) {
            loader.append(piece);
            busy.progress(done += piece.size(), bytes.size());
        });
    } catch (...) {
        platform::showMessage(open_access->FileName() + QStringLiteral(" nicht gefunden"));
        flatmemo->setText(QString());
    }
}

void Tmain_form::SpeedButton3Click()
{
    try {
        saveAccessFile();
    } catch (...) {
        platform::showMessage(SaveFailed);
    }
    flatmemo->setModified(false);
}

void Tmain_form::Timer1Timer()
{
    SpeedButton3->setEnabled(flatmemo->Modified());
}
