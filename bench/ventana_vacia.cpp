// The baseline of start-up: an empty Qt Widgets main window, shown, timed as the editor's
// --medir-arranque times its own, then the program ends. With --texto the window shows one line
// of text: what the first text costs (fontconfig's files, Qt's font list, one font loaded).
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    if (argc > 1 && std::strcmp(argv[1], "--texto") == 0)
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
