/*
 * Turns the boxes a test did not script into failures: one helper prints the kind of box, its
 * title and its text, and the override then returns an answer as if the user had backed out.
 */
#include "StrictDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

void unscripted(const char* kind, const QString& title, const QString& text)
{
    // ADD_FAILURE() does not leave the function or throw, so the caller still gets to return its
    // answer.
    ADD_FAILURE() << "unscripted " << kind << " \"" << title.toStdString()
                  << "\": " << text.toStdString();
}

} // namespace

void StrictDialogs::messageBox(const QString& title, const QString& text)
{
    unscripted("message box", title, text);
}

platform::ModalResult StrictDialogs::confirmationBox(const QString& title, const QString& text,
                                                     platform::ModalResult)
{
    unscripted("confirmation box", title, text);
    return platform::ModalResult::Cancel;
}

void StrictDialogs::errorBox(const QString& title, const QString& text)
{
    unscripted("error box", title, text);
}

std::optional<QString> StrictDialogs::openFile(const platform::OpenFileRequest& request)
{
    // The pre-filled name stands in for a text, so the failure shows which file was asked for.
    unscripted("file dialog", request.title, request.fileName);
    return std::nullopt;
}

std::optional<QString> StrictDialogs::passwordQuestion(const QString& title, const QString& prompt)
{
    unscripted("password question", title, prompt);
    return std::nullopt;
}

// A hint opens nothing and waits for nobody; a test that cares looks for it in its script.
void StrictDialogs::refusalHint(QWidget*, const QString&) {}

} // namespace testing_support
