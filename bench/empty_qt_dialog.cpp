// The floor of the start-up benchmark: the least a Qt 6 program does to show
// a window, an empty dialog, built and linked as the program is.

#include <QApplication>
#include <QDialog>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("empty dialog"));
    dialog.resize(440, 250);
    dialog.show();
    return app.exec();
}
