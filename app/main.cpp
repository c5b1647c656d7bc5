#include "main.h"

#include "Clipboard.h"
#include "FieldValidator.h"
#include "Guard.h"
#include "PasswordList.h"
#include "TDESCrypt.h"
#include "TOpenDialog.h"

#include <QMenu>
#include <QTimer>

Tmain_form* main_form = nullptr;
TDESCrypt* DESCrypt = nullptr;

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
    m_passwordList = new passwords::PasswordList(this);
    ListBox1->setModel(m_passwordList);

    open_passwd = new platform::TOpenDialog(this);
    open_passwd->setObjectName(QStringLiteral("open_passwd"));
    open_passwd->setTitle(QStringLiteral("htpasswd öffnen"));
    open_passwd->setFilter(QStringLiteral("htpasswd Dateien|.htpasswd*"));
    open_passwd->setDefaultExt(QStringLiteral("htpasswd"));

    open_access = new platform::TOpenDialog(this);
    open_access->setObjectName(QStringLiteral("open_access"));
    open_access->setTitle(QStringLiteral("htaccess öffnen"));
    open_access->setFilter(QStringLiteral("htaccess Dateien|.htaccess"));
    open_access->setDefaultExt(QStringLiteral("htaccess"));

    list_menu = new QMenu(this);
    list_menu->setObjectName(QStringLiteral("list_menu"));
    list_menu->addAction(Kopieren1);
    // The shortcut belongs to the list alone; elsewhere Ctrl+C keeps its own meaning.
    ListBox1->addAction(Kopieren1);

    benutzer->setValidator(new platform::FieldValidator(benutzer));
    passwort->setValidator(new platform::FieldValidator(passwort));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    Timer1->start();
    Timer2->start();
}

void Tmain_form::applyWindowSettings()
{
    // Fixed size, system menu and close button only, at the designed place.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DesignedClientWidth, ClientHeight);
    move(DesignedPosition);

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
}

void Tmain_form::bindHandlers()
{
    using platform::guarded;
    connect(offnen, &QToolButton::clicked, this, guarded([this] { offnenClick(); }));
    connect(speichern, &QToolButton::clicked, this, guarded([this] { speichernClick(); }));
    connect(refresh, &QToolButton::clicked, this, guarded([this] { refreshClick(); }));
    connect(neu, &QToolButton::clicked, this, guarded([this] { neuClick(); }));
    connect(loschen, &QToolButton::clicked, this, guarded([this] { loschenClick(); }));
    connect(ok_button, &QPushButton::clicked, this, guarded([this] { ok_buttonClick(); }));
    connect(can_button, &QPushButton::clicked, this, guarded([this] { can_buttonClick(); }));
    connect(Kopieren1, &QAction::triggered, this, guarded([this] { Kopieren1Click(); }));
    connect(Timer2, &QTimer::timeout, this, guarded([this] { Timer2Timer(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(accessbutton, &QToolButton::clicked, this, guarded([this] { accessbuttonClick(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        list_menu->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
}

void Tmain_form::FormCreate()
{
    DESCrypt = new TDESCrypt(this);
    connect(DESCrypt, &QObject::destroyed, [](QObject* hasher) {
        if (DESCrypt == hasher)
            DESCrypt = nullptr;
    });
    m_passwordList->clear();
    platform::clipboard::clear();
    new_user->move(new_user->x(), AddUserPanelHidden.y());
    new_user->move(AddUserPanelHidden.x(), new_user->y());
}
