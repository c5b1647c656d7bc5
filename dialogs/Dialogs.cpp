#include "Dialogs.h"

#include "Exceptions.h"
#include "FieldValidator.h"
#include "FileIO.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace platform {

namespace {

QScreen* currentScreen()
{
    if (QWidget* window = QApplication::activeWindow())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

// Centred on the screen by the outer frame, the title bar included, not by the client area.
void centreOnScreen(QDialog& dialog)
{
    dialog.adjustSize();
    const QRect screen = currentScreen()->availableGeometry();
    const QWidget* owner = dialog.parentWidget();
    placeByFrame(dialog, owner ? frameMargins(*owner) : QMargins(),
                 [screen](QSize frame) { return centredFrameOrigin(screen, frame); });
}

// A box of our own rather than QMessageBox: the boxes need Escape and the title bar's close
// button to answer differently, and a wrap width of exactly half the screen.
class BoxDialog : public QDialog
{
public:
    struct Button
    {
        QString caption;
        int result;
    };

    BoxDialog(const QString& title, const QString& text, std::optional<QStyle::StandardPixmap> icon,
              const std::vector<Button>& buttons, int escapeResult, int closeResult,
              std::size_t defaultButton = 0)
        : QDialog(QApplication::activeWindow()), m_escapeResult(escapeResult),
          m_closeResult(closeResult)
    {
        setWindowTitle(title);
        setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                       ~Qt::WindowContextHelpButtonHint);
        setModal(true);

        auto* body = new QHBoxLayout;
        body->setSpacing(12);
        if (icon) {
            auto* iconLabel = new QLabel(this);
            const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            iconLabel->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(extent));
            iconLabel->setAlignment(Qt::AlignTop);
            body->addWidget(iconLabel);
        }
        body->addWidget(makeTextLabel(text), 1);

        auto* row = new QHBoxLayout;
        row->addStretch();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto* button = new QPushButton(buttons[i].caption, this);
            button->setDefault(i == defaultButton);
            button->setAutoDefault(i == defaultButton);
            if (i == defaultButton)
                button->setFocus();
            const int result = buttons[i].result;
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            row->addWidget(button);
        }
        row->addStretch();

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(body);
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    int run()
    {
        centreOnScreen(*this);
        return exec();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            done(m_escapeResult);
            return;
        }
        QDialog::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        done(m_closeResult);
    }

private:
    QLabel* makeTextLabel(const QString& text)
    {
        // The message may separate its lines by any of CR LF, LF CR, CR or LF.
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1String("\n\r"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        auto* label = new QLabel(shown, this);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int limit = currentScreen()->availableGeometry().width() / 2;
        int widest = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest > limit) {
            label->setWordWrap(true);
            label->setFixedWidth(limit);
        }
        return label;
    }

    int m_escapeResult;
    int m_closeResult;
};

enum BoxResult { ResultOk = 1, ResultYes, ResultNo, ResultCancel };

// On the way through a typed path Qt's dialog selects in its list each existing entry the text
// names so far, and a folder on the path (seen with a one-letter folder such as "C") can stay
// selected beside the file. The dialog then judges by the folder: its "Öffnen" button greys out
// when that is the folder shown, and Return enters the folder instead of opening the file. While
// a path is being typed, only the entry it names stays selected.
void keepTypedPathSelected(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!name || !list)
        return;
    QItemSelectionModel* selection = list->selectionModel();
    const auto keep = [&dialog, name, selection] {
        const QString text = name->text();
        if (!name->hasFocus() || !text.contains(QLatin1Char('/')))
            return;
        const QString typed = QDir::cleanPath(dialog.directory().absoluteFilePath(text));
        for (const QModelIndex& row : selection->selectedRows()) {
            const QString path = row.data(QFileSystemModel::FilePathRole).toString();
            if (QDir::cleanPath(path) != typed)
                selection->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    };
    // Connected after the dialog's own handlers, so this runs once they have selected.
    QObject::connect(name, &QLineEdit::textChanged, &dialog, keep);
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &dialog, keep);
}

class QtDialogs final : public DialogSeam
{
public:
    // Qt's file dialog stores its history and last folder in the user's settings when it closes
    // (QSettings(UserScope, "QtProject") in the default format). The program persists nothing,
    // so the user's settings are looked for below /dev/null, where no one, root included, can
    // create a file: the dialog finds none and its writes fail before a file or a lock exists,
    // and nothing is left behind however the program ends.
    QtDialogs()
    {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }

    void messageBox(const QString& title, const QString& text) override
    {
        BoxDialog(title, text, std::nullopt, {{QStringLiteral("OK"), ResultOk}}, ResultOk, ResultOk)
            .run();
    }

    ModalResult confirmationBox(const QString& title, const QString& text,
                                ModalResult defaultAnswer) override
    {
        BoxDialog box(title, text, QStyle::SP_MessageBoxQuestion,
                      {{QStringLiteral("&Ja"), ResultYes}, {QStringLiteral("&Nein"), ResultNo}},
                      ResultNo, ResultCancel, defaultAnswer == ModalResult::No ? 1 : 0);
        switch (box.run()) {
        case ResultYes:
            return ModalResult::Yes;
        case ResultNo:
            return ModalResult::No;
        default:
            return ModalResult::Cancel;
        }
    }

    void errorBox(const QString& title, const QString& text) override
    {
        BoxDialog(title, text, QStyle::SP_MessageBoxCritical, {{QStringLiteral("OK"), ResultOk}},
                  ResultOk, ResultOk)
            .run();
    }

    std::optional<QString> openFile(const OpenFileRequest& request) override
    {
        // Built and destroyed here: nothing of the dialog (its completer popup in particular) may
        // outlive the call and keep a keyboard grab.
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFilter(dialog.filter() | QDir::Hidden);
        // The filter box shows the description alone; the pattern still filters.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilter(
            QStringLiteral("%1 (%2)").arg(request.filterDescription, request.filterPattern));
        dialog.setDefaultSuffix(request.defaultExt);
        keepTypedPathSelected(dialog);
        const QFileInfo prefill(request.fileName);
        if (request.fileName.isEmpty()) {
            dialog.setDirectory(workingFolder());
        } else {
            dialog.setDirectory(prefill.absolutePath());
            dialog.selectFile(prefill.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> passwordQuestion(const QString& title, const QString& prompt) override
    {
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setWindowFlags((dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                              ~Qt::WindowContextHelpButtonHint);
        auto* label = new QLabel(prompt, &dialog);
        label->setTextFormat(Qt::PlainText);
        auto* field = new QLineEdit(&dialog);
        field->setEchoMode(QLineEdit::Password);
        // What can be checked is what the add-user panel's password field takes.
        validateField(field);
        label->setBuddy(field);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(ok);
        row->addWidget(cancel);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        centreOnScreen(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return field->text();
    }

    void refusalHint(QWidget* field, const QString& text) override
    {
        // Below the text cursor, which is where the refused character would have gone.
        QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
        if (!field->rect().contains(at))
            at = QPoint(0, field->height());
        QToolTip::showText(field->mapToGlobal(at), text, field);
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

DialogSeam* installed = nullptr;

} // namespace

DialogSeam& dialogs()
{
    return installed ? *installed : qtDialogs();
}

DialogSeam* installDialogs(DialogSeam* seam)
{
    return std::exchange(installed, seam);
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

void showMessage(const QString& text)
{
    dialogs().messageBox(applicationTitle(), text);
}

ModalResult askConfirmation(const QString& text, ModalResult defaultAnswer)
{
    return dialogs().confirmationBox(QStringLiteral("Bestätigung"), text, defaultAnswer);
}

void showErrorBox(const QString& message)
{
    dialogs().errorBox(applicationTitle(), errorBoxText(message));
}

std::optional<QString> askPassword(const QString& prompt)
{
    return dialogs().passwordQuestion(applicationTitle(), prompt);
}

void showRefusalHint(QWidget* field, const QString& reason)
{
    dialogs().refusalHint(field, reason);
}

void validateField(QLineEdit* field, FieldValidator::Rule rule)
{
    auto* validator = new FieldValidator(field, std::move(rule));
    QObject::connect(validator, &FieldValidator::refused, validator, &showRefusalHint);
    field->setValidator(validator);
}

} // namespace platform
