#pragma once

// The main window. Its left half, 303 pixels of client width at start, is the password side: the
// sorted password list over the password file, the count label, the clipboard label and the
// buttons. Its right half, beyond the collapsed width, is the access file editor, which comes
// into view when the window widens. The layout is data (main.ui), applied before FormCreate; the
// handlers carry the names of their controls and events and are bound in one block.

#include "AccessSession.h"
#include "HelperAccess.h"
#include "PasswordHasher.h"
#include "PasswordSession.h"
#include "PasswordSide.h"
#include "ui_main.h"

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <memory>

class QCloseEvent;
class QMenu;
class QTimer;

namespace passwords {
class PasswordList;
} // namespace passwords
namespace platform {
class TOpenDialog;
}

class Tmain_form : public QWidget, private Ui::Tmain_form, public htaccess::PasswordSide
{
    Q_OBJECT

public:
    static constexpr QPoint DesignedPosition{361, 184};
    static constexpr int DesignedClientWidth = 303;
    static constexpr int CollapsedWidth = 304;
    static constexpr int ExpandedWidth = 641;
    static constexpr int ClientHeight = 337;
    static constexpr QPoint AddUserPanelShown{8, 8};
    static constexpr QPoint AddUserPanelHidden{-500, -500};

    explicit Tmain_form(QWidget* parent = nullptr);

    // The client width of the expanded window on a screen whose available area is `area`, for
    // the window manager's `frame`: the designed one where it fits, else the screen's.
    static int expandedWidthWithin(const QRect& area, QMargins frame);
    // The editor's controls laid out for a window of `clientWidth`.
    void layOutEditor(int clientWidth);
    ~Tmain_form() override;

    // The components created beside the layout, in the designed order. The layout's own controls
    // (main.ui) belong to the generated class, a private base: they are found by their object
    // names, and setupUi() is no part of the window's interface.
    platform::TOpenDialog* open_passwd = nullptr;
    platform::TOpenDialog* open_access = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* list_menu = nullptr;
    QTimer* Timer2 = nullptr;

    // The lines that ListBox1 shows.
    passwords::PasswordList& passwordList() const { return *m_passwordList; }
    // Created by FormCreate, owned by the window; null before.
    passwords::Hasher* hasher() const { return m_hasher; }

    void loadPasswordList(const QString& fileName) override;
    void clearPasswordList() override;
    void setCurrentPasswordFile(const QString& fileName) override;
    void updateCountLabel() override;

public slots:
    void FormCreate();

    void UpdateData();
    void offnenClick();
    void speichernClick();
    void refreshClick();

    void neuClick();
    void ok_buttonClick();
    void can_buttonClick();
    void loschenClick();
    void Kopieren1Click();
    void Passwortprufen1Click();
    void passwortChange();
    void benutzerChange();
    void verfahrenChange();
    void Timer2Timer();

    void SpeedButton1Click();
    void accessbuttonClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Timer1Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab where nothing else is in sight leaves the focus where it is.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    // Unsaved text in the access file editor is saved, dropped or kept open as the user says.
    void closeEvent(QCloseEvent* event) override;

private:
    void createComponents();
    void applyWindowSettings();
    void bindHandlers();
    void loadCurrentPasswordFile();
    // The hash of the typed password by the chosen method, made off the window's thread.
    passwords::HashResult hashTypedPassword();
    passwords::HashMethod chosenMethod() const;
    // "&Verfahren:" leads to the choice while the panel is in sight.
    void bindMethodChoice();
    // The method that a newly opened file asks for.
    void preselectMethod();
    void showHints();
    // The list's selection: at most one line; -1 when none is selected.
    int selectedLine() const;
    void selectLine(int index);
    // False when nothing was written because the user said no or the file was never loaded.
    bool saveAccessFile();
    // Saves the editor's changed text; where that fails (the failure is shown) or is declined, the
    // text stays changed. True when it was saved.
    bool saveModifiedText();
    // Whether the editor's text may go: it holds no changes, or the user had them saved or said
    // to drop them.
    bool unsavedTextSettled();

    // The sessions' reads and writes: the program's own, or the helper's for the files the user
    // agreed to open or save with the administrator's rights.
    platform::HelperAccess m_helper;
    platform::PerFileAccess m_fileAccess{m_helper};
    // The commands' workflows; the window asks their questions and shows their results.
    std::unique_ptr<passwords::PasswordSession> m_passwords =
        std::make_unique<passwords::PasswordSession>();
    htaccess::AccessSession m_access;
    passwords::PasswordList* m_passwordList = nullptr; // m_passwords' list
    passwords::Hasher* m_hasher = nullptr;
    bool m_projectFormPlaced = false;
    bool m_accessShown = false; // the access file editor is in view
    // The keyboard focus rests on a control in sight: where it was, else on the list or on the
    // add-user panel over it. No key goes into what cannot be seen.
    void keepFocusInSight();
    // What lies out of sight (the add-user panel moved away, or the list under it; the editor
    // while collapsed) is hidden, and the focus moves to what is in sight.
    void followAddUserPanel();
    void followEditor();
    void showListMenuAtCurrentLine();
    quint64 m_clipboardShown = 0; // the clipboard's generation that zwischen shows
    int m_countLabelWidth = 0;    // Label1's designed width, the least it takes
};

extern Tmain_form* main_form;
