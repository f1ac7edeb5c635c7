// Another program of the desktop, for the clipboard tests: plain SDL, UTF-8.
//   clipboard_peer get        prints the clipboard's text
//   clipboard_peer set TEXT   offers TEXT, prints "ready", and serves requests
//                             until its input closes (at most 20 seconds)
#include <SDL2/SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    int status = 0;
    if (std::strcmp(argv[1], "get") == 0) {
        char* text = SDL_GetClipboardText();
        std::fputs(text ? text : "", stdout);
        SDL_free(text);
    } else if (std::strcmp(argv[1], "set") == 0 && argc == 3) {
        if (SDL_SetClipboardText(argv[2]) != 0) {
            status = 1;
        } else {
            std::puts("ready");
            std::fflush(stdout);
            Uint32 start = SDL_GetTicks();
            while (SDL_GetTicks() - start < 20000) {
                SDL_PumpEvents();
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
                pollfd in{STDIN_FILENO, POLLIN, 0};
                if (poll(&in, 1, 10) > 0) {
                    char c;
                    if (read(STDIN_FILENO, &c, 1) <= 0) break;
                }
            }
        }
    } else {
        status = 2;
    }
    SDL_Quit();
    return status;
}
