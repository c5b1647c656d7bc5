#include "Guard.h"

#include "Dialogs.h"
#include "Exceptions.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <new>

namespace platform {

void showCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const Exception& e) {
            showErrorBox(e.message());
        } catch (const std::bad_alloc&) {
            // The standard library's failure, not ours: it gets our text for it.
            showErrorBox(EOutOfMemory().message());
        } catch (const std::exception& e) {
            showErrorBox(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            showErrorBox(QCoreApplication::translate("platform", "Unbekannter Fehler"));
        }
    } catch (...) {
        // Showing the box failed as well; there is nobody left to tell.
    }
}

void showFailure(const QString& ordinaryText) noexcept
{
    try {
        try {
            throw;
        } catch (const ELinkRefused&) {
            showCurrentException();
        } catch (const EFileUnreachable&) {
            showCurrentException();
        } catch (...) {
            showMessage(ordinaryText);
        }
    } catch (...) {
        // As in showCurrentException().
    }
}

void runGuarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

} // namespace platform
