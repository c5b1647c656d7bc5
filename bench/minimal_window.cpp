// The start-up yardstick: a minimal Qt widgets program that ends once its window is mapped.

#include <QApplication>
#include <QTest>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(303, 337);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? 0 : 1;
}
