// The access side of the main window: the new-project dialog and the access file editor.

#include "AccessText.h"
#include "BusyState.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Guard.h"
#include "LinkedFileQuestion.h"
#include "main.h"
#include "MainTexts.h"
#include "new_project.h"
#include "Pipeline.h"
#include "Questions.h"
#include "TextCodec.h"
#include "TOpenDialog.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The memo's bytes for the writer, made as it takes them.
class MemoBytes final : public platform::ByteSource
{
public:
    explicit MemoBytes(const platform::TFlatMemo& memo) : m_reader(memo) {}
    qsizetype read(char* into, qsizetype room) override { return m_reader.read(into, room); }
    void rewind() override { m_reader.rewind(); }

private:
    platform::TFlatMemo::ByteReader m_reader;
};

// The access file as the memo's next text, in three stages that overlap: a thread reads the file
// and makes it into paragraphs, a second lays them into a document, and this one tells the
// progress, the bytes read against the file's size. Read as UTF-8, kept says whether the file was
// UTF-8 the memo shows as it is.
std::unique_ptr<QTextDocument> loadedText(htaccess::AccessSession& session, const QString& fileName,
                                          QThread* memoThread,
                                          const std::function<void(qint64, qint64)>& progress,
                                          platform::text::Encoding encoding, bool& kept)
{
    struct Piece
    {
        QString text;
        qint64 done = 0;
        qint64 size = 0;
    };
    struct Progress
    {
        qint64 done = 0;
        qint64 size = 0;
    };
    std::unique_ptr<QTextDocument> text;
    platform::pipeline<Progress>(
        [&](const auto& tell) {
            platform::TFlatMemo::Builder builder;
            platform::pipeline<Piece>(
                [&](const auto& give) {
                    // The paragraphs made from a piece of the file carry its count.
                    qint64 done = 0;
                    qint64 size = 0;
                    platform::TFlatMemo::Paragraphs paragraphs(
                        [&](QString&& piece) { give({std::move(piece), done, size}); });
                    session.load(fileName, [&](QByteArrayView shown, qint64 read, qint64 total) {
                        done = read;
                        size = total;
                        if (encoding == platform::text::Encoding::Utf8)
                            paragraphs.appendUtf8(shown);
                        else
                            paragraphs.appendAnsi(shown);
                    });
                    paragraphs.finish();
                    kept = encoding != platform::text::Encoding::Utf8 || paragraphs.utf8Whole();
                },
                [&](Piece&& piece) {
                    builder.insert(piece.text);
                    tell({piece.done, piece.size});
                });
            text = builder.finish(memoThread);
        },
        [&](Progress told) { progress(told.done, told.size); });
    return text;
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
    platform::askAboutLinkedFile(fileName);
    WindowQuestions questions(m_fileAccess, WindowQuestions::Command::SaveText);
    const platform::WriteOutcome outcome = m_access.save(
        fileName, questions, [this] { return std::make_unique<MemoBytes>(*flatmemo); });
    return reportOutcome(outcome, fileName, m_access.record());
}

void Tmain_form::accessbuttonClick()
{
    if (!m_accessShown) {
        // Narrower than designed where the screen is narrower, so that all of it can be seen.
        const int width =
            expandedWidthWithin(screen()->availableGeometry(), platform::frameMargins(*this));
        layOutEditor(width);
        setFixedWidth(width);
        accessbutton->setText(main_texts::CollapseCaption);
        m_accessShown = true;
        followEditor();
    } else {
        if (flatmemo->Modified() && platform::askConfirmation(main_texts::unsavedChanges(
                                        open_access->FileName())) == platform::ModalResult::Yes)
            saveModifiedText();
        setFixedWidth(CollapsedWidth);
        accessbutton->setText(main_texts::ExpandCaption);
        m_accessShown = false;
        followEditor();
    }
}

bool Tmain_form::saveModifiedText()
{
    bool saved = false;
    try {
        saved = saveAccessFile();
    } catch (...) {
        platform::showFailure(main_texts::saveFailed());
    }
    // Not saved (failed, declined or refused): the text stays as typed and unsaved, and the next
    // collapse or close asks again; emptying it would lose the user's work.
    if (saved)
        flatmemo->setModified(false);
    return saved;
}

bool Tmain_form::unsavedTextSettled()
{
    if (!flatmemo->Modified())
        return true;
    switch (platform::askConfirmation(main_texts::unsavedChanges(open_access->FileName()))) {
    case platform::ModalResult::Yes:
        return saveModifiedText();
    case platform::ModalResult::No:
        return true;
    case platform::ModalResult::Cancel:
        break;
    }
    return false;
}

void Tmain_form::closeEvent(QCloseEvent* event)
{
    bool settled = false;
    platform::runGuarded([&] { settled = unsavedTextSettled(); });
    if (settled)
        event->accept();
    else
        event->ignore();
}

void Tmain_form::SpeedButton2Click()
{
    if (!open_access->Execute())
        return;
    const QString fileName = open_access->FileName();
    platform::askAboutLinkedFile(fileName);
    std::unique_ptr<QTextDocument> text;
    platform::text::Encoding encoding = platform::text::Encoding::Utf8;
    // UTF-8 where the whole file is; any other file is Windows-1252, read once more. The file's
    // bytes are never whole in memory, so the first pass cannot be gone over again.
    const auto load = [&] {
        platform::BusyState busy(platform::BusyState::Work::Loading);
        const auto read = [&](platform::text::Encoding tried) {
            // The old text goes first: the new one is built beside the memo, not beside both.
            flatmemo->setText(QString());
            text.reset();
            bool kept = true;
            text = loadedText(
                m_access, fileName, flatmemo->thread(),
                [&busy](qint64 done, qint64 size) { busy.progress(done, size); }, tried, kept);
            return kept;
        };
        encoding = platform::text::Encoding::Utf8;
        if (!read(encoding)) {
            encoding = platform::text::Encoding::Windows1252;
            read(encoding);
        }
    };
    try {
        loadWithAdministratorRights(m_fileAccess, fileName, load);
    } catch (const platform::Exception&) {
        // The load's own failure, recorded by the session.
        platform::showFailure(loadFailureText(m_access.record(), fileName));
        return;
    } catch (...) {
        // Not taken in: the emptied memo must not stand in for the file in a save.
        m_access.loadFailed(fileName, platform::EOutOfMemory().message());
        platform::showFailure(loadFailureText(m_access.record(), fileName));
        return;
    }
    flatmemo->takeText(std::move(text));
    flatmemo->setEncoding(encoding);
    flatmemo->setFocus(Qt::OtherFocusReason);
    tellIfMayBeStale(fileName, m_access.record().mayBeStale(fileName));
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
