// The yardstick of the start-up benchmark: the least a Qt 6 program does to show a window of the
// cover's size, with nothing of the program in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(509, 623);
    window.show();
    return QApplication::exec();
}
