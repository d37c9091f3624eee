// Program entry of Tarvo: reads the command line, builds the application object and runs the GUI passes.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "app/Application.h"
#include "shared/foundation/Globals.h"

int main(int argc, char** argv)
{
    std::printf("%s started...\n", argc > 0 && argv[0] != nullptr ? argv[0] : "");
    std::fflush(stdout);
    if (HasSuperuserArgument(argc, argv))
    {
        gSuperuser = 1;
    }
    std::atexit(SDL_Quit);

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
