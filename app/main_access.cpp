// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "BusyState.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FileIO.h"
#include "main.h"
#include "MainTexts.h"
#include "new_project.h"
#include "TOpenDialog.h"
#include "WindowPlacement.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Why an existing file was not loaded, as the refusal to overwrite it says.
QString unloadedReason(const QString& fileName, const QString& loadFailure)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return main_texts::notARegularFile();
    if (info.size() > pfw::access::MemoCapacity)
        return main_texts::largerThanMiB(pfw::access::MemoCapacity / (qint64(1024) * 1024));
    return loadFailure;
}

} // namespace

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
    const platform::FileRecord::Status status = m_accessFile.status(fileName);
    using Change = platform::FileRecord::Change;
    switch (status.change) {
    case Change::None:
        break;
    case Change::NotLoaded:
        platform::showMessage(main_texts::notOverwrittenUnloaded(
            fileName, unloadedReason(fileName, m_accessFile.loadFailure(fileName))));
        return false;
    default:
        if (platform::askConfirmation(
                main_texts::changedSinceLoad(fileName, status) + QLatin1Char('\n') +
                    (status.change == Change::Removed ? main_texts::recreateWithText()
                                                      : main_texts::overwriteWithText()),
                platform::ModalResult::No) != platform::ModalResult::Yes)
            return false;
    }
    if (m_accessFile.cutAtNul(fileName) &&
        platform::askConfirmation(main_texts::droppedAfterNul(fileName),
                                  platform::ModalResult::No) != platform::ModalResult::Yes)
        return false;
    const platform::BusyState busy(platform::BusyState::Work::Saving);
    QByteArray bytes;
    flatmemo->readText(
        [&bytes](QStringView piece) { pfw::access::appendFileBytesFromMemo(bytes, piece); });
    m_accessFile.write(fileName, bytes, status);
    return true;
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
                    platform::showMessage(main_texts::saveFailed());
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
        const QByteArray bytes =
            m_accessFile.load(open_access->FileName(), pfw::access::MemoCapacity);
        read = true;
        platform::TFlatMemo::Loader loader(*flatmemo);
        qint64 done = 0;
        pfw::access::memoTextFromFile(bytes, [&](QStringView piece) {
            loader.append(piece);
            busy.progress(done += piece.size(), bytes.size());
        });
    } catch (...) {
        // Read but not taken in: the emptied memo must not stand in for the file in a save.
        if (read)
            m_accessFile.loadFailed(open_access->FileName(), platform::EOutOfMemory().message());
        platform::showMessage(main_texts::notFound(open_access->FileName()));
        flatmemo->setText(QString());
    }
}

void Tmain_form::SpeedButton3Click()
{
    try {
        if (!saveAccessFile())
            return;
    } catch (...) {
        platform::showMessage(main_texts::saveFailed());
    }
    flatmemo->setModified(false);
}

void Tmain_form::Timer1Timer()
{
    SpeedButton3->setEnabled(flatmemo->Modified());
}
