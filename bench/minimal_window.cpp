// The start-up yardstick: a minimal Qt widgets program that ends once its window is mapped. With
// --text it holds one label, so that it loads the fonts as any window that shows text does.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(303, 337);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("Benutzer:"), &window);
        label->adjustSize();
    }
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? 0 : 1;
}
