// The empty main window with one line of text: what the first text costs a Qt Widgets program
// (fontconfig's files, Qt's font list, one font loaded), timed as the empty window is.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setCentralWidget(new QLabel(QStringLiteral("Tablas de distribución")));
    ventana.show();
    QTimer::singleShot(0, &ventana, [] {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("ventana %lld ms-epoch, memoria maxima %ld KB\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                    uso.ru_maxrss);
        QApplication::quit();
    });
    return app.exec();
}
