#pragma once

#include "AccessibleRole.h"
#include "TFlatMemo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace testing_support {

// The main window's controls, found by their object names as the designed layout gives them, so
// that the window keeps its insides private. A control the window does not have fails the test.
class MainControls
{
public:
    explicit MainControls(const QWidget& window) : m_window(window) {}

private:
    // Of the main window itself, not of a window it owns (the new-project dialog has names of
    // its own, some the same).
    template <typename T> T* find(const char* name) const
    {
        for (T* found : m_window.findChildren<T*>(QString::fromLatin1(name))) {
            const QObject* holder = found;
            while (holder && !holder->isWidgetType())
                holder = holder->parent();
            if (holder && static_cast<const QWidget*>(holder)->window() == &m_window)
                return found;
        }
        ADD_FAILURE() << "the main window has no " << name;
        return nullptr;
    }

    const QWidget& m_window;

public:
    // In the designed order.
    QListView* ListBox1 = find<QListView>("ListBox1");
    platform::TPanel* Panel1 = find<platform::TPanel>("Panel1");
    QToolButton* accessbutton = find<QToolButton>("accessbutton");
    platform::TFlatMemo* flatmemo = find<platform::TFlatMemo>("flatmemo");
    QGroupBox* GroupBox1 = find<QGroupBox>("GroupBox1");
    QGroupBox* GroupBox2 = find<QGroupBox>("GroupBox2");
    QGroupBox* GroupBox3 = find<QGroupBox>("GroupBox3");
    QLabel* Label1 = find<QLabel>("Label1");
    QLabel* Label2 = find<QLabel>("Label2");
    QToolButton* loschen = find<QToolButton>("loschen");
    QToolButton* neu = find<QToolButton>("neu");
    QToolButton* offnen = find<QToolButton>("offnen");
    QToolButton* refresh = find<QToolButton>("refresh");
    QToolButton* SpeedButton1 = find<QToolButton>("SpeedButton1");
    QToolButton* speichern = find<QToolButton>("speichern");
    QGroupBox* GroupBox4 = find<QGroupBox>("GroupBox4");
    QToolButton* SpeedButton2 = find<QToolButton>("SpeedButton2");
    QToolButton* SpeedButton3 = find<QToolButton>("SpeedButton3");
    QGroupBox* GroupBox5 = find<QGroupBox>("GroupBox5");
    QAction* Kopieren1 = find<QAction>("Kopieren1");
    QLabel* zwischen = find<QLabel>("zwischen");
    QLineEdit* benutzer = find<QLineEdit>("benutzer");
    QPushButton* can_button = find<QPushButton>("can_button");
    QLabel* Label3 = find<QLabel>("Label3");
    QLabel* Label4 = find<QLabel>("Label4");
    platform::TPanel* new_user = find<platform::TPanel>("new_user");
    QPushButton* ok_button = find<QPushButton>("ok_button");
    QLineEdit* passwort = find<QLineEdit>("passwort");
    QLabel* bcryptLengthHint = find<QLabel>("bcryptLengthHint");
    QLabel* desLengthHint = find<QLabel>("desLengthHint");
    QAction* Passwortprufen1 = find<QAction>("Passwortprufen1");
    QComboBox* verfahren = find<QComboBox>("verfahren");
    QLabel* verfahrenLabel = find<QLabel>("verfahrenLabel");
};

} // namespace testing_support
