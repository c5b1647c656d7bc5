#include "main.h"

#include "AccessibleRole.h"
#include "CaptionFit.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Guard.h"
#include "MainTexts.h"
#include "MarkedLineDelegate.h"
#include "PasswordHasher.h"
#include "PasswordList.h"
#include "TextCodec.h"
#include "TOpenDialog.h"
#include "UserName.h"
#include "Version.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

Tmain_form* main_form = nullptr;

Tmain_form::Tmain_form(QWidget* parent) : QWidget(parent)
{
    // Before anything asks a screen reader's question about the window.
    platform::setAccessibleRole(*this, QAccessible::Window);
    setupUi(this);
    createComponents();
    applyWindowSettings();
    bindHandlers();
    // A failing FormCreate ends where it failed; the window is shown all the same.
    platform::runGuarded([this] { FormCreate(); });
    followAddUserPanel();
}

Tmain_form::~Tmain_form() = default;

void Tmain_form::createComponents()
{
    m_passwordList = &m_passwords->list();
    m_passwords->setAccess(m_fileAccess);
    m_access.setAccess(m_fileAccess);
    m_countLabelWidth = Label1->width();
    // Every row is one line high: the view need not ask each of a million rows for its size.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setModel(m_passwordList);
    // A reload ends the selection, as a load does, also where it brings back the lines as shown.
    connect(m_passwordList, &passwords::PasswordList::reloadedAsTheyAre, ListBox1,
            [this] { ListBox1->selectionModel()->clear(); });
    // A line no browser can log in with is marked, not only told to a screen reader.
    ListBox1->setItemDelegate(
        new platform::MarkedLineDelegate(passwords::PasswordList::Windows1252OnlyRole, ListBox1));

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
    // The Menu key and Shift+F10 open the menu at the current line.
    ListBox1->installEventFilter(this);

    platform::validateField(benutzer, [](const QString& text) {
        return passwords::userNameTypingProblem(platform::text::toUtf8(text));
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

    new_user->installEventFilter(this);
    followEditor();
}

bool Tmain_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == new_user && event->type() == QEvent::Move)
        followAddUserPanel();
    if (watched == ListBox1 && ListBox1->isVisible()) {
        const bool menuKey = [event] {
            if (event->type() == QEvent::ContextMenu)
                return static_cast<QContextMenuEvent*>(event)->reason() ==
                       QContextMenuEvent::Keyboard;
            if (event->type() != QEvent::KeyPress)
                return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            return (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
                   (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        }();
        if (menuKey) {
            showListMenuAtCurrentLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tmain_form::showListMenuAtCurrentLine()
{
    const QRect line = ListBox1->visualRect(ListBox1->currentIndex());
    const QRect shown = ListBox1->viewport()->rect();
    const QPoint at = line.intersects(shown) ? line.bottomLeft() : shown.topLeft();
    list_menu->popup(ListBox1->viewport()->mapToGlobal(at));
    // As from a menu bar: the arrow keys start at the first entry.
    list_menu->setActiveAction(list_menu->actions().value(0));
}

bool Tmain_form::focusNextPrevChild(bool next)
{
    QWidget* before = focusWidget();
    if (QWidget::focusNextPrevChild(next) && focusWidget() != before)
        return true;
    // Nothing else in sight takes the focus: it stays, or goes where it can be seen.
    keepFocusInSight();
    return true;
}

void Tmain_form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepFocusInSight();
}

void Tmain_form::keepFocusInSight()
{
    QWidget* focus = focusWidget();
    if (focus && focus->isVisibleTo(this) && focus->focusPolicy() != Qt::NoFocus)
        return;
    // The list, or the panel that stands over it.
    QWidget* inSight = new_user->isVisibleTo(this) ? static_cast<QWidget*>(benutzer) : ListBox1;
    inSight->setFocus(Qt::OtherFocusReason);
}

void Tmain_form::followAddUserPanel()
{
    // Out of sight is out of reach: a hidden control takes no key, no mnemonic and tells a screen
    // reader that it is not showing. The panel covers the list whole, so one of them shows.
    const bool inSight = QRect(new_user->pos(), new_user->size()).intersects(rect());
    new_user->setVisible(inSight);
    ListBox1->setVisible(!inSight);
    keepFocusInSight();
}

void Tmain_form::followEditor()
{
    flatmemo->setVisible(m_accessShown);
    GroupBox4->setVisible(m_accessShown);
    keepFocusInSight();
}

int Tmain_form::expandedWidthWithin(const QRect& area, QMargins frame)
{
    return std::clamp(area.width() - frame.left() - frame.right(), CollapsedWidth, ExpandedWidth);
}

void Tmain_form::layOutEditor(int clientWidth)
{
    // The editor gives up width on a narrow screen; its margins and its buttons' gaps stay as
    // designed (memo 329 wide and 8 from the edge, buttons 7 from the left, 6 apart and from the
    // right).
    constexpr int rightMargin = ExpandedWidth - 304 - 329;
    constexpr int buttonLeft = 7;
    constexpr int buttonGap = 6;
    const int width = clientWidth - flatmemo->x() - rightMargin;
    flatmemo->resize(width, flatmemo->height());
    GroupBox4->resize(width, GroupBox4->height());
    const int buttonWidth = (width - buttonLeft - 2 * buttonGap) / 2;
    SpeedButton2->setGeometry(buttonLeft, SpeedButton2->y(), buttonWidth, SpeedButton2->height());
    SpeedButton3->setGeometry(buttonLeft + buttonWidth + buttonGap, SpeedButton3->y(), buttonWidth,
                              SpeedButton3->height());
    for (QToolButton* button : {SpeedButton2, SpeedButton3})
        platform::fitCaption(*button);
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
    // The session ends: the close question, where the session manager lets the program ask;
    // cancelled, the session goes on. Qt sends no close event then.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        platform::runGuarded([&] {
            if (!flatmemo->Modified() || !manager.allowsInteraction())
                return;
            const bool settled = unsavedTextSettled();
            manager.release();
            if (!settled)
                manager.cancel();
        });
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
