#include "main.h"

#include "AnsiCodec.h"
#include "CaptionFit.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Guard.h"
#include "MainTexts.h"
#include "PasswordHasher.h"
#include "PasswordList.h"
#include "TOpenDialog.h"
#include "UserName.h"
#include "Version.h"
#include "WindowPlacement.h"

#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <initializer_list>

Tmain_form* main_form = nullptr;

Tmain_form::Tmain_form(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    createComponents();
    applyWindowSettings();
    bindHandlers();
    // A failing FormCreate ends where it failed; the window is shown all the same.
    platform::runGuarded([this] { FormCreate(); });
}

Tmain_form::~Tmain_form() = default;

void Tmain_form::createComponents()
{
    m_passwordList = &m_passwords->list();
    m_passwords->setAccess(m_fileAccess);
    m_access.setAccess(m_fileAccess);
    // Every row is one line high: the view need not ask each of a million rows for its size.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setModel(m_passwordList);

    const auto openDialog = [this](const char* name, const main_texts::OpenDialogTexts& texts) {
        auto* dialog = new platform::TOpenDialog(this);
        dialog->setObjectName(QLatin1String(name));
        dialog->setTitle(main_texts::Texts::tr(texts.title));
        dialog->setFilter(main_texts::Texts::tr(texts.filter));
        dialog->setDefaultExt(QString::fromUtf8(texts.defaultExt));
        return dialog;
    };
    open_passwd = openDialog("open_passwd", main_texts::OpenPasswd);
    open_access = openDialog("open_access", main_texts::OpenAccess);

    list_menu = new QMenu(this);
    list_menu->setObjectName(QStringLiteral("list_menu"));
    list_menu->addAction(Kopieren1);
    list_menu->addAction(Passwortprufen1);
    // The shortcut belongs to the list alone; elsewhere Ctrl+C keeps its own meaning.
    ListBox1->addAction(Kopieren1);

    platform::validateField(benutzer, [](const QString& text) {
        return passwords::userNameTypingProblem(platform::ansi::fromUnicode(text));
    });
    platform::validateField(passwort);
    bindMethodChoice();
    connect(flatmemo, &platform::TFlatMemo::inputRefused, this, &platform::showRefusalHint);

    // Both run from creation on.
    const auto timer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->start(interval);
        return t;
    };
    Timer1 = timer("Timer1", 100);
    Timer2 = timer("Timer2", 10);
}

void Tmain_form::applyWindowSettings()
{
    // Not in main.ui: the version comes from the build.
    setWindowTitle(QStringLiteral("Pfortwerk %1").arg(QLatin1String(version::product)));
    // Fixed size, system menu and close button only, at the designed place.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DesignedClientWidth, ClientHeight);
    // At the designed place where the window fits on the screen, moved in where a scale factor
    // makes it too big for that place; and moved in again when the editor widens it.
    const QRect screenArea = screen()->availableGeometry();
    platform::placeByFrame(*this, QMargins(), [screenArea](QSize frame) {
        return platform::keptWithin(screenArea, DesignedPosition, frame);
    });
    platform::keepOnScreen(*this);

    // Button face behind everything, the list and the memo included.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    QPalette list = ListBox1->palette();
    list.setColor(QPalette::Base, face.color(QPalette::Button));
    ListBox1->setPalette(list);
    flatmemo->setColorBorder(Qt::black);
    flatmemo->setColorFlat(face.color(QPalette::Button));
    flatmemo->setColorFocused(face.color(QPalette::Button));

    // These labels size themselves to their text; the count label keeps its designed size.
    for (QLabel* label : {Label2, Label3, Label4, zwischen})
        label->adjustSize();
    for (QToolButton* button : findChildren<QToolButton*>())
        platform::fitCaption(*button);

    for (QWidget* widget : findChildren<QWidget*>())
        if (widget->focusPolicy() != Qt::NoFocus)
            m_designedFocus.insert(widget, widget->focusPolicy());
    new_user->installEventFilter(this);
    keepFocusInSight();
}

bool Tmain_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == new_user && event->type() == QEvent::Move)
        keepFocusInSight();
    return QWidget::eventFilter(watched, event);
}

bool Tmain_form::focusNextPrevChild(bool next)
{
    QWidget* before = focusWidget();
    if (QWidget::focusNextPrevChild(next) && focusWidget() != before)
        return true;
    if (before)
        before->clearFocus();
    return true;
}

void Tmain_form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepFocusInSight();
}

void Tmain_form::keepFocusInSight()
{
    const QRect client = rect();
    for (auto designed = m_designedFocus.cbegin(); designed != m_designedFocus.cend(); ++designed) {
        QWidget* widget = designed.key();
        const bool inSight =
            QRect(widget->mapTo(this, QPoint()), widget->size()).intersects(client);
        widget->setFocusPolicy(inSight ? designed.value() : Qt::NoFocus);
        if (!inSight && widget->hasFocus())
            widget->clearFocus();
    }
}

void Tmain_form::bindHandlers()
{
    const auto bind = [this](auto* sender, auto signal, void (Tmain_form::*handler)()) {
        connect(sender, signal, this, platform::guarded([this, handler] { (this->*handler)(); }));
    };
    bind(offnen, &QToolButton::clicked, &Tmain_form::offnenClick);
    bind(speichern, &QToolButton::clicked, &Tmain_form::speichernClick);
    bind(refresh, &QToolButton::clicked, &Tmain_form::refreshClick);
    bind(neu, &QToolButton::clicked, &Tmain_form::neuClick);
    bind(loschen, &QToolButton::clicked, &Tmain_form::loschenClick);
    bind(ok_button, &QPushButton::clicked, &Tmain_form::ok_buttonClick);
    bind(can_button, &QPushButton::clicked, &Tmain_form::can_buttonClick);
    bind(Kopieren1, &QAction::triggered, &Tmain_form::Kopieren1Click);
    bind(Passwortprufen1, &QAction::triggered, &Tmain_form::Passwortprufen1Click);
    bind(passwort, &QLineEdit::textChanged, &Tmain_form::passwortChange);
    bind(benutzer, &QLineEdit::textChanged, &Tmain_form::benutzerChange);
    bind(verfahren, &QComboBox::currentIndexChanged, &Tmain_form::verfahrenChange);
    bind(Timer2, &QTimer::timeout, &Tmain_form::Timer2Timer);
    bind(SpeedButton1, &QToolButton::clicked, &Tmain_form::SpeedButton1Click);
    bind(accessbutton, &QToolButton::clicked, &Tmain_form::accessbuttonClick);
    bind(SpeedButton2, &QToolButton::clicked, &Tmain_form::SpeedButton2Click);
    bind(SpeedButton3, &QToolButton::clicked, &Tmain_form::SpeedButton3Click);
    bind(Timer1, &QTimer::timeout, &Tmain_form::Timer1Timer);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        list_menu->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
}

void Tmain_form::FormCreate()
{
    m_hasher = new passwords::Hasher(this);
    m_passwordList->clear();
    platform::clipboard::clear();
    // Top, then left, each on its own, as the designed sequence sets them; the panel ends where
    // one move to AddUserPanelHidden would put it.
    new_user->move(new_user->x(), AddUserPanelHidden.y());
    new_user->move(AddUserPanelHidden.x(), new_user->y());
}
