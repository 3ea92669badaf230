// The yardsticks of the start-up benchmark: the least a Qt 6 program does to show a window of the
// cover's size, with nothing of the program in it; and, built with VELLUMINE_CHINESE_LINE, the
// least it does to show one word of Chinese there, which already loads the fonts the cover needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(509, 623);
#ifdef VELLUMINE_CHINESE_LINE
    auto *line = new QLabel(QStringLiteral("打开"), &window);
    line->adjustSize();
#endif
    window.show();
    return QApplication::exec();
}
