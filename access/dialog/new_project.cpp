#include "new_project.h"

#include "AccessibleRole.h"
#include "AccessSession.h"
#include "AccessText.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FileIO.h"
#include "Guard.h"
#include "LinkedFileQuestion.h"
#include "NewProjectTexts.h"
#include "PasswordSide.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QWindow>

#include <initializer_list>
#include <optional>

Tnew_project_form* new_project_form = nullptr;

namespace {

// The session's questions about one of the project's files, in the dialog's words.
class ProjectQuestions final : public platform::FileAsker
{
public:
    // madeHere: the file there is one the dialog wrote in this run, as it wrote it.
    ProjectQuestions(QLatin1StringView fileName, bool madeHere)
        : m_fileName(fileName), m_madeHere(madeHere)
    {}

    bool ask(const platform::FileQuestion& question) override
    {
        const platform::FileStamp& now = question.status.now;
        const QString folder = QFileInfo(platform::absoluteName(m_fileName)).absolutePath();
        const QString text =
            now.isSymlink ? new_project_texts::overwriteLinkQuestion(m_fileName, now.linkTarget)
                          : new_project_texts::overwriteQuestion(m_fileName, folder);
        // Return must not empty a file of users or replace an access file someone else wrote.
        const bool defaultYes = question.defaultYes && m_madeHere;
        return platform::askConfirmation(text, defaultYes ? platform::ModalResult::Yes
                                                          : platform::ModalResult::No) ==
               platform::ModalResult::Yes;
    }

private:
    QLatin1StringView m_fileName;
    bool m_madeHere;
};

} // namespace

Tnew_project_form::Tnew_project_form(htaccess::PasswordSide& passwordSide, QWidget* mainWindow)
    : m_passwordSide(passwordSide), m_mainWindow(mainWindow)
{
    platform::setAccessibleRole(*this, QAccessible::Dialog);
    setupUi(this);
    m_defaultPath = pfad->text();
    // A tool window with a caption and nothing else in it: its two buttons close it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Bevel1->size());
    // The labels size themselves to their text, whatever the font in use.
    for (QLabel* label : {Label1, Label2, Label3})
        label->adjustSize();
    // Not a child widget of the main window: Qt lets the accelerators of a tool window's parent
    // act while the tool window is active, and "Öffn&en" would take Alt+E from "&Erstellen". As
    // the main window's transient it still stays above it and never keeps the program running.
    connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });

    platform::validateField(name);
    platform::validateField(pfad);

    using platform::guarded;
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
}

void Tnew_project_form::showEvent(QShowEvent* event)
{
    windowHandle()->setTransientParent(m_mainWindow->window()->windowHandle());
    QWidget::showEvent(event);
}

void Tnew_project_form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The keyboard goes back to the main window, not to whatever window the manager picks.
    QWidget* main = m_mainWindow->window();
    if (main->isVisible() && !event->spontaneous())
        main->activateWindow();
}

QByteArray Tnew_project_form::accessFile() const
{
    return htaccess::projectAccessFile(name->text(), pfad->text());
}

void Tnew_project_form::SpeedButton1Click()
{
    // Apache refuses an empty AuthName and answers every request to the folder with an error.
    if (name->text().isEmpty()) {
        platform::showMessage(new_project_texts::nameMissing());
        return;
    }
    if (const std::optional<QString> problem =
            htaccess::projectAccessProblem(name->text(), pfad->text())) {
        platform::showMessage(*problem);
        return;
    }

    for (const QLatin1StringView fileName : {AccessFileName, PasswordFileName})
        platform::askAboutLinkedFile(fileName);
    if (platform::fileExists(AccessFileName))
        NotExistFileHtaccess();
    else
        create(AccessFileName, accessFile());

    if (platform::fileExists(PasswordFileName))
        NotExistFileHtpasswd();
    else
        create(PasswordFileName, {});

    handOver();
    hide();
}

void Tnew_project_form::handOver()
{
    // The project's own file, pinned now: a later pick in an open dialog moves the working
    // folder, and the users must not follow it into another folder's password file.
    const QString passwordFile = platform::absoluteName(PasswordFileName);
    try {
        m_passwordSide.loadPasswordList(passwordFile);
        m_passwordSide.setCurrentPasswordFile(passwordFile);
    } catch (...) {
        platform::showFailure(new_project_texts::passwordFileNotLoaded());
        m_passwordSide.clearPasswordList();
    }
    m_passwordSide.updateCountLabel();
}

void Tnew_project_form::create(QLatin1StringView fileName, const QByteArray& bytes)
{
    // Not caught here: a failure ends the sequence. A file that another program puts there
    // meanwhile is not replaced: the name must still mean what it meant when it was found free.
    ProjectQuestions questions(fileName, false);
    const platform::WriteOutcome outcome = htaccess::writeProjectFile(fileName, bytes, questions);
    if (outcome == platform::WriteOutcome::ChangedMeanwhile)
        throw platform::EFileChanged(fileName);
    if (outcome == platform::WriteOutcome::Written)
        remember(fileName);
}

bool Tnew_project_form::madeHere(QLatin1StringView fileName) const
{
    const auto made = m_made.find(platform::absoluteName(fileName));
    return made != m_made.end() && platform::sameAsRecorded(made->first, made->second);
}

void Tnew_project_form::remember(QLatin1StringView fileName)
{
    const QString name = platform::absoluteName(fileName);
    m_made[name] = platform::stampOf(name);
}

void Tnew_project_form::overwriteAfterYes(QLatin1StringView fileName, const QByteArray& bytes)
{
    if (!platform::fileExists(fileName))
        return;
    ProjectQuestions questions(fileName, madeHere(fileName));
    try {
        const platform::WriteOutcome outcome =
            htaccess::writeProjectFile(fileName, bytes, questions);
        if (outcome == platform::WriteOutcome::ChangedMeanwhile)
            platform::showMessage(new_project_texts::changedMeanwhile(fileName));
        else if (outcome == platform::WriteOutcome::Written)
            remember(fileName);
    } catch (...) {
        platform::showFailure(new_project_texts::overwriteFailed());
    }
}

void Tnew_project_form::NotExistFileHtaccess()
{
    overwriteAfterYes(AccessFileName, accessFile());
}

void Tnew_project_form::NotExistFileHtpasswd()
{
    overwriteAfterYes(PasswordFileName, {});
}

void Tnew_project_form::SpeedButton2Click()
{
    name->clear();
    pfad->setText(m_defaultPath);
    hide();
}
