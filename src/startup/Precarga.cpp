#include "startup/Precarga.h"

#include <dlfcn.h>
#include <thread>

namespace {

// Joined on exit: a program that ends before Qt asks for the fonts does not leave the thread
// inside fontconfig.
struct Hilo {
    std::thread hilo;
    ~Hilo()
    {
        if (hilo.joinable())
            hilo.join();
    }
};

Hilo fuentes;

} // namespace

void LeerFuentesEnParalelo()
{
    if (fuentes.hilo.joinable())
        return;
    // Found in the program's libraries (Qt's own dependency); fontconfig keeps the first
    // configuration loaded, so Qt's own FcInit then finds it ready, or loads it itself if it
    // comes first.
    using Funcion = int (*)();
    const auto fcInit = reinterpret_cast<Funcion>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!fcInit)
        return;
    fuentes.hilo = std::thread(fcInit);
}

void EsperarFuentes()
{
    if (fuentes.hilo.joinable())
        fuentes.hilo.join();
}
