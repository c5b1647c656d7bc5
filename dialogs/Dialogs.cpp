#include "Dialogs.h"

#include "Exceptions.h"
#include "FieldValidator.h"
#include "FileIO.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(platform)
};

QScreen* currentScreen()
{
    if (QWidget* window = QApplication::activeWindow())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

// Centred on the screen by the outer frame, the title bar included, not by the client area, and
// no larger than the screen where the dialog can shrink (Qt's file dialog wants about 620 x 410,
// more than a small screen at a scale of 2 has); one that cannot keeps its title bar on it.
void centreOnScreen(QDialog& dialog)
{
    const QWidget* owner = dialog.parentWidget();
    fitCentred(dialog, currentScreen()->availableGeometry(),
               owner ? frameMargins(*owner->window()) : QMargins());
}

// A modal dialog over `owner`, and afterwards the keyboard back with `owner`: a window manager
// may otherwise hand it to another of the program's windows, where keys would go unseen.
int execOver(QDialog& dialog)
{
    const QPointer<QWidget> owner =
        dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    // Once more after the events of the box's closing, which may activate another window.
    const auto giveBack = [owner] {
        if (owner && owner->isVisible()) {
            owner->raise();
            owner->activateWindow();
        }
    };
    giveBack();
    QTimer::singleShot(0, owner, giveBack);
    return result;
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
        // A screen reader reads the question with the box's title.
        setAccessibleDescription(text);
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
            iconLabel->setAccessibleName(
                *icon == QStyle::SP_MessageBoxCritical ? Texts::tr("Fehler") : Texts::tr("Frage"));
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
        return execOver(*this);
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

// Why a field refused a keystroke, in a tooltip-like label of the field's window: inside the
// window and clear of its controls and of the labels that name them, so that nothing the user
// reads or clicks next is hidden. It goes with the next key, click or focus change at the field.
class RefusalHint : public QLabel
{
public:
    static void show(QWidget& field, const QString& text)
    {
        QWidget* window = field.window();
        RefusalHint* hint = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>(ObjectName, Qt::FindDirectChildrenOnly))
            hint = hint ? hint : dynamic_cast<RefusalHint*>(label);
        if (!hint)
            hint = new RefusalHint(window);
        hint->showFor(field, text);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            watched->removeEventFilter(this);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr QLatin1StringView ObjectName{"refusalHint"};
    static constexpr int ShownMs = 10000;
    static constexpr int Margin = 4;

    explicit RefusalHint(QWidget* window) : QLabel(window, Qt::ToolTip)
    {
        setObjectName(ObjectName);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(2);
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    }

    void showFor(QWidget& field, const QString& text)
    {
        if (m_field)
            m_field->removeEventFilter(this);
        m_field = &field;
        setText(text);
        QWidget* window = field.window();
        const QRect area = window->rect().marginsRemoved(QMargins(Margin, 0, Margin, 0));
        const int frame = 2 * (margin() + frameWidth());
        const int width = std::min(fontMetrics().horizontalAdvance(text) + frame + 1, area.width());
        const QSize size(width, heightForWidth(width));
        const QRect at(field.mapTo(window, QPoint()), field.size());
        QRect place = hintPlace(area, at, size, keptClear(*window, field, Clear::Controls));
        // Where the window is too full for that, it may cover the other controls rather than the
        // field itself.
        if (place.intersects(at))
            place = hintPlace(area, at, size, keptClear(*window, field, Clear::FieldAndName));
        setGeometry(QRect(window->mapToGlobal(place.topLeft()), place.size()));
        field.installEventFilter(this);
        QLabel::show();
        raise();
        m_timer.start(ShownMs);
    }

    enum class Clear { Controls, FieldAndName };

    // What of the window the user can see and the hint keeps clear of: every control and the
    // labels that name one, or only the field's own label.
    static QList<QRect> keptClear(QWidget& window, const QWidget& field, Clear clear)
    {
        QList<QRect> rects;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const bool control = clear == Clear::Controls
                                     ? widget->focusPolicy() != Qt::NoFocus ||
                                           qobject_cast<QAbstractButton*>(widget) ||
                                           (label && label->buddy())
                                     : label && label->buddy() == &field;
            if (!control || widget == &field || !widget->isVisible() || widget->isWindow() ||
                widget->visibleRegion().isEmpty())
                continue;
            rects << QRect(widget->mapTo(&window, QPoint()), widget->size());
        }
        return rects;
    }

    QPointer<QWidget> m_field;
    QTimer m_timer;
};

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
        BoxDialog(title, text, std::nullopt, {{Texts::tr("OK"), ResultOk}}, ResultOk, ResultOk)
            .run();
    }

    ModalResult confirmationBox(const QString& title, const QString& text,
                                ModalResult defaultAnswer) override
    {
        BoxDialog box(title, text, QStyle::SP_MessageBoxQuestion,
                      {{Texts::tr("&Ja"), ResultYes}, {Texts::tr("&Nein"), ResultNo}}, ResultNo,
                      ResultCancel, defaultAnswer == ModalResult::No ? 1 : 0);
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
        BoxDialog(title, text, QStyle::SP_MessageBoxCritical, {{Texts::tr("OK"), ResultOk}},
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
        centreOnScreen(dialog);
        // Without a working folder (the start folder is gone) a relative name means no folder,
        // and Qt would show "/": the user's home is a folder they know they are picking in.
        const QString folder = workingFolder();
        if (request.fileName.isEmpty() ||
            (folder.isEmpty() && !QDir::isAbsolutePath(request.fileName))) {
            dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
        } else {
            const QFileInfo prefill(absoluteName(request.fileName));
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
        auto* ok = new QPushButton(Texts::tr("OK"), &dialog);
        ok->setDefault(true);
        auto* cancel = new QPushButton(Texts::tr("Abbrechen"), &dialog);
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
        if (execOver(dialog) != QDialog::Accepted)
            return std::nullopt;
        return field->text();
    }

    void refusalHint(QWidget* field, const QString& text) override
    {
        RefusalHint::show(*field, text);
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
    return dialogs().confirmationBox(Texts::tr("Bestätigung"), text, defaultAnswer);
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
