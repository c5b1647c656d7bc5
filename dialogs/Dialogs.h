#pragma once

#include "FieldValidator.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

// Every box and file dialog the program shows goes through one seam, so that tests can answer
// them from a script. The Qt implementation is installed unless a test installs its own.
namespace platform {

enum class ModalResult { Yes, No, Cancel };

struct OpenFileRequest
{
    QString title;
    QString filterDescription;
    QString filterPattern;
    QString defaultExt;
    QString fileName; // pre-filled in the name field
};

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    virtual void messageBox(const QString& title, const QString& text) = 0;
    // defaultAnswer is Yes or No: the button that Return presses.
    virtual ModalResult confirmationBox(const QString& title, const QString& text,
                                        ModalResult defaultAnswer) = 0;
    virtual void errorBox(const QString& title, const QString& text) = 0;
    // The picked or typed name, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const OpenFileRequest& request) = 0;
    // A password typed into a masked field, or nothing when the user cancels.
    virtual std::optional<QString> passwordQuestion(const QString& title,
                                                    const QString& prompt) = 0;
    // Why a field refused a keystroke or paste, shown at the field; no box, nothing to answer.
    virtual void refusalHint(QWidget* field, const QString& text) = 0;
};

DialogSeam& dialogs();
// Tests install a scripted seam; nullptr restores the Qt one. The seam is not owned. Returns
// the seam installed before (nullptr for the Qt one), for the caller to put back.
DialogSeam* installDialogs(DialogSeam* seam);

QString applicationTitle();

// Message box: the application title, no icon, one "OK".
void showMessage(const QString& text);
// Confirmation box: "Bestätigung", "&Ja" and "&Nein"; Escape answers no, the title bar's close
// button cancel. "&Ja" is the default button, unless a question that could lose work makes it
// "&Nein".
ModalResult askConfirmation(const QString& text, ModalResult defaultAnswer = ModalResult::Yes);
// Default error box: the application title, the error icon, the message after errorBoxText().
void showErrorBox(const QString& message);
// The application title, the prompt over a masked field, "OK" (default) and "Abbrechen".
std::optional<QString> askPassword(const QString& prompt);

// Why a field refused a keystroke or paste, at the field.
void showRefusalHint(QWidget* field, const QString& reason);
// Gives the field a FieldValidator with the rule whose refusals are shown at the field.
void validateField(QLineEdit* field, FieldValidator::Rule rule = {});

} // namespace platform
