// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "Dialogs.h"
#include "FileIO.h"
#include "main.h"
#include "new_project.h"
#include "TOpenDialog.h"
#include "WindowPlacement.h"

#include <algorithm>

namespace {

const QString SaveFailed = QStringLiteral("Eingabe konnte nicht gespeichert werden!");

} // namespace

void Tmain_form::SpeedButton1Click()
{
    if (!m_projectFormPlaced) {
        // Centred over the main window by both outer frames, each corner at least at 0.
        const QRect owner = frameGeometry();
        platform::placeByFrame(
            *new_project_form, platform::frameMargins(*this), [owner](QSize frame) {
                const QPoint centred = platform::centredFrameOrigin(owner, frame);
                return QPoint(std::max(0, centred.x()), std::max(0, centred.y()));
            });
        m_projectFormPlaced = true;
    }
    new_project_form->show();
    new_project_form->raise();
    new_project_form->activateWindow();
}

void Tmain_form::saveAccessFile()
{
    platform::writeFileSafely(open_access->FileName(),
                              pfw::access::fileBytesFromMemo(flatmemo->Text()));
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
        const QByteArray bytes =
            platform::readWholeFile(open_access->FileName(), pfw::access::MemoCapacity);
        flatmemo->setText(pfw::access::memoTextFromFile(bytes));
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
