// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "Dialogs.h"
#include "FileIO.h"
#include "main.h"
#include "MainTexts.h"
#include "new_project.h"
#include "TOpenDialog.h"

#include <algorithm>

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
    platform::writeFileSafely(open_access->FileName(),
                              pfw::access::fileBytesFromMemo(flatmemo->Text()));
}

void Tmain_form::accessbuttonClick()
{
    const QString caption = accessbutton->text();
    if (caption == main_texts::ExpandCaption) {
        setFixedWidth(ExpandedWidth);
        accessbutton->setText(main_texts::CollapseCaption);
    } else if (caption == main_texts::CollapseCaption) {
        if (flatmemo->Modified()) {
            if (platform::askConfirmation(main_texts::unsavedChanges(open_access->FileName())) ==
                platform::ModalResult::Yes) {
                try {
                    saveAccessFile();
                } catch (...) {
                    platform::showMessage(main_texts::saveFailed());
                    flatmemo->setText(QString());
                }
                flatmemo->setModified(false);
            }
        }
        setFixedWidth(CollapsedWidth);
        accessbutton->setText(main_texts::ExpandCaption);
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
        platform::showMessage(main_texts::notFound(open_access->FileName()));
        flatmemo->setText(QString());
    }
}

void Tmain_form::SpeedButton3Click()
{
    try {
        saveAccessFile();
    } catch (...) {
        platform::showMessage(main_texts::saveFailed());
    }
    flatmemo->setModified(false);
}

void Tmain_form::Timer1Timer()
{
    SpeedButton3->setEnabled(flatmemo->Modified());
}
