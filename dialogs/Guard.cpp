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
        // NOLINTNEXTLINE(bugprone-empty-catch): showing the box failed too; nobody is left to tell.
    } catch (...) {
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
        } catch (const EHelperFailed&) {
            // A cancelled prompt or rights not granted must not read as a missing file.
            showCurrentException();
        } catch (...) {
            showMessage(ordinaryText);
        }
        // NOLINTNEXTLINE(bugprone-empty-catch): as in showCurrentException().
    } catch (...) {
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
