#include "new_project.h"

#include "AccessText.h"
#include "Dialogs.h"
#include "FieldValidator.h"
#include "FileIO.h"
#include "Guard.h"
#include "PasswordSide.h"

#include <QWindow>

Tnew_project_form* new_project_form = nullptr;

namespace {

QString overwriteQuestion(QLatin1StringView fileName)
{
    return QStringLiteral("Datei \"%1\" existiert bereits ! Möchten Sie diese überschreiben ?")
        .arg(fileName);
}

} // namespace

Tnew_project_form::Tnew_project_form(pfw::access::PasswordSide& passwordSide, QWidget* mainWindow)
    : m_passwordSide(passwordSide), m_mainWindow(mainWindow)
{
    setupUi(this);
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

    name->setValidator(new platform::FieldValidator(name));
    pfad->setValidator(new platform::FieldValidator(pfad));

    using platform::guarded;
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
}

void Tnew_project_form::showEvent(QShowEvent* event)
{
    windowHandle()->setTransientParent(m_mainWindow->window()->windowHandle());
    QWidget::showEvent(event);
}

QByteArray Tnew_project_form::accessFile() const
{
    return pfw::access::projectAccessFile(name->text(), pfad->text());
}

void Tnew_project_form::SpeedButton1Click()
{
    // Apache refuses an empty AuthName and answers every request to the folder with an error.
    if (name->text().isEmpty()) {
        platform::showMessage(
            QStringLiteral("Bitte geben Sie einen Namen für den geschützten Bereich ein."));
        return;
    }
    if (const std::optional<QString> problem =
            pfw::access::projectAccessProblem(name->text(), pfad->text())) {
        platform::showMessage(*problem);
        return;
    }

    // Creating a file that did not exist is not caught here: its failure ends the sequence.
    if (platform::fileExists(AccessFileName))
        NotExistFileHtaccess();
    else
        platform::writeFileSafely(AccessFileName, accessFile());

    if (platform::fileExists(PasswordFileName))
        NotExistFileHtpasswd();
    else
        platform::writeFileSafely(PasswordFileName, {});

    handOver();
    hide();
}

void Tnew_project_form::handOver()
{
    try {
        m_passwordSide.loadPasswordList(PasswordFileName);
        // The relative name: later accesses resolve it against the current directory of then.
        m_passwordSide.setCurrentPasswordFile(PasswordFileName);
    } catch (...) {
        platform::showMessage(QStringLiteral(".htpasswd konnte nicht erstellt werden"));
        m_passwordSide.clearPasswordList();
    }
    m_passwordSide.updateCountLabel();
}

void Tnew_project_form::NotExistFileHtaccess()
{
    if (!platform::fileExists(AccessFileName))
        return;
    if (platform::askConfirmation(overwriteQuestion(AccessFileName)) != platform::ModalResult::Yes)
        return;
    try {
        platform::writeFileSafely(AccessFileName, accessFile());
    } catch (...) {
        platform::showMessage(QStringLiteral("Datei konnte nicht erstellt werden !"));
    }
}

void Tnew_project_form::NotExistFileHtpasswd()
{
    if (!platform::fileExists(PasswordFileName))
        return;
    if (platform::askConfirmation(overwriteQuestion(PasswordFileName)) !=
        platform::ModalResult::Yes)
        return;
    try {
        platform::writeFileSafely(PasswordFileName, {});
    } catch (...) {
        platform::showMessage(QStringLiteral("Datei konnte nicht erstellt werden !"));
    }
}

void Tnew_project_form::SpeedButton2Click()
{
    name->clear();
    pfad->setText(DefaultPath);
    hide();
}
