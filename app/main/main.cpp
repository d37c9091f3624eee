// Program entry of Tarvo: reads the command line, builds the application object and runs the GUI passes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "app/Application.h"
#include "gui/VideoDriver.h"
#include "platform/QuitSignals.h"
#include "shared/foundation/Globals.h"

int main(int argc, char** argv)
{
    // Before any thread starts, so that every thread leaves the signals to this handler.
    InstallQuitSignals();
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    std::printf("%s started...\n", program);
    std::fflush(stdout);
    if (HasSuperuserArgument(argc, argv))
    {
        gSuperuser = 1;
    }
    std::atexit(SDL_Quit);

    std::string driver;
    if (!PinGraphicalVideoDriver(driver))
    {
        std::fprintf(stderr, "No graphical display found (DISPLAY %s); to run without one: "
                             "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy %s\n",
            std::getenv("DISPLAY") != nullptr ? "cannot be opened" : "is not set", program);
        return 1;
    }

    gApplicationObject = new CApplication(argc, argv);
    const int result = RunPasses(*gApplicationObject);
    delete gApplicationObject;
    gApplicationObject = nullptr;
    if (result != 0)
    {
        return result;
    }
    std::printf("Exited cleanly\n");
    return 0;
}
