// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "BusyState.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Guard.h"
#include "main.h"
#include "MainTexts.h"
#include "new_project.h"
#include "Questions.h"
#include "TOpenDialog.h"
#include "WindowPlacement.h"

#include <algorithm>

void Tmain_form::SpeedButton1Click()
{
    if (!m_projectFormPlaced) {
        // Centred over the main window by both outer frames, moved in to the screen's available
        // area where that would leave part of it off the screen.
        const QRect owner = frameGeometry();
        const QRect screenArea = screen()->availableGeometry();
        platform::placeByFrame(
            *new_project_form, platform::frameMargins(*this), [owner, screenArea](QSize frame) {
                return platform::keptWithin(screenArea, platform::centredFrameOrigin(owner, frame),
                                            frame);
            });
        m_projectFormPlaced = true;
    }
    new_project_form->show();
    new_project_form->raise();
    new_project_form->activateWindow();
}

bool Tmain_form::saveAccessFile()
{
    const QString fileName = open_access->FileName();
    WindowQuestions questions(WindowQuestions::Command::SaveText);
    const platform::WriteOutcome outcome =
        m_access.save(fileName, questions, [this] { return flatmemo->ansiText(); });
    return reportOutcome(outcome, fileName, m_access.record());
}

void Tmain_form::accessbuttonClick()
{
    if (!m_accessShown) {
        setFixedWidth(ExpandedWidth);
        accessbutton->setText(main_texts::CollapseCaption);
        m_accessShown = true;
    } else {
        if (flatmemo->Modified()) {
            if (platform::askConfirmation(main_texts::unsavedChanges(open_access->FileName())) ==
                platform::ModalResult::Yes) {
                bool saved = false;
                try {
                    saved = saveAccessFile();
                } catch (...) {
                    platform::showFailure(main_texts::saveFailed());
                }
                // Not saved (failed, declined or refused): the text stays as typed and unsaved,
                // and the next collapse asks again; emptying it would lose the user's work.
                if (saved)
                    flatmemo->setModified(false);
            }
        }
        setFixedWidth(CollapsedWidth);
        accessbutton->setText(main_texts::ExpandCaption);
        m_accessShown = false;
    }
}

void Tmain_form::SpeedButton2Click()
{
    if (!open_access->Execute())
        return;
    bool read = false;
    try {
        platform::BusyState busy(platform::BusyState::Work::Loading);
        const QByteArray bytes = m_access.load(open_access->FileName());
        read = true;
        tellIfMayBeStale(open_access->FileName(),
                         m_access.record().mayBeStale(open_access->FileName()));
        platform::TFlatMemo::Loader loader(*flatmemo);
        const QByteArrayView shown = pfw::access::memoPartOfFile(bytes);
        constexpr qsizetype Piece = qsizetype(1) << 20;
        for (qsizetype done = 0; done < shown.size(); done += Piece) {
            loader.appendAnsi(shown.sliced(done, std::min(Piece, shown.size() - done)));
            busy.progress(std::min(done + Piece, shown.size()), shown.size());
        }
    } catch (...) {
        // Read but not taken in: the emptied memo must not stand in for the file in a save.
        if (read)
            m_access.loadFailed(open_access->FileName(), platform::EOutOfMemory().message());
        platform::showFailure(main_texts::notFound(open_access->FileName()));
        flatmemo->setText(QString());
    }
}

void Tmain_form::SpeedButton3Click()
{
    try {
        if (!saveAccessFile())
            return;
    } catch (...) {
        platform::showFailure(main_texts::saveFailed());
    }
    flatmemo->setModified(false);
}

void Tmain_form::Timer1Timer()
{
    SpeedButton3->setEnabled(flatmemo->Modified());
}
